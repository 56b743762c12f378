/* Shape buffer: one raw offset curve per point, path and ring, all noded
   together; the buffer is where they wind about once or more. A single
   point is buffered by the corridor buffer. */
#include "ops/buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "ops/corbuf.h"
#include "ops/envelope_util.h"
#include "ops/filter.h"
#include "ops/offset_curve.h"
#include "ops/point_util.h"
#include "ops/scratch_memory.h"
#include "shape/gks_verify.h"

namespace
{

using gkops::ClosedPaths;
using gkops::isSeparator;
using gkops::OffsetCurves;
using gkops::samePoint;
using gkops::ScratchVector;
using Points = ScratchVector<GkSysPoint>;

constexpr int64_t kCoordinateLimit = 2147483647;
constexpr GkSysEnvelope kEmptyEnvelope = {INT64_MAX, INT64_MAX, 0, 0};
/* The input's own filter tolerance, in system units. */
constexpr double kFilterTolerance = 4.0;

/* The 96-point circle template, built once: its entries never change. */
struct BufferTemplate {
  GkCircleTemplateEntry entries[96];
  GkCircleTemplate tmpl{};
  bool ready = false;

  BufferTemplate()
  {
    tmpl.count = 96;
    tmpl.entries = entries;
    ready = GksGenerateCircleTemplate(&tmpl) == GK_SUCCESS;
  }
};

const BufferTemplate &bufferTemplate()
{
  static const BufferTemplate built;
  return built;
}

void clearZM(GkShape &shape)
{
  if (shape.zValues)
    std::fill(shape.zValues, shape.zValues + shape.numPoints, 0);
  if (shape.mValues)
    std::fill(shape.mValues, shape.mValues + shape.numPoints, -1);
}

void makeEmpty(GkShape &shape)
{
  shape.numPoints = 0;
  shape.kind = GK_SHAPE_NIL;
  shape.envelope = kEmptyEnvelope;
  shape.area = 0;
  shape.length = 0;
}

GkSysEnvelope envelopeOf(const GkSysPoint *first, const GkSysPoint *end)
{
  GkSysEnvelope box = kEmptyEnvelope;
  bool any = false;
  for (const GkSysPoint *p = first; p < end; ++p) {
    if (isSeparator(*p))
      continue;
    if (!any)
      box = {p->x, p->y, p->x, p->y}, any = true;
    gkops::widenBox(box, *p);
  }
  return box;
}

/* A shape over its own point vector. */
struct OwnedShape {
  Points points;
  GkShape shape{};

  OwnedShape(GK_SHAPE_KIND kind, Points pts) : points(std::move(pts))
  {
    shape.kind = kind;
    refresh();
  }
  OwnedShape(const OwnedShape &) = delete;
  OwnedShape &operator=(const OwnedShape &) = delete;
  void refresh()
  {
    shape.points = points.data();
    shape.numPoints = static_cast<int32_t>(points.size());
    shape.capacity = shape.numPoints;
    shape.envelope = envelopeOf(points.data(), points.data() + points.size());
  }
};

class ShapeBuffer
{
public:
  ShapeBuffer(const GkShape &input, double d, GkShape &result, int32_t maxpts)
      : in_(input), d_(d), result_(result), maxpts_(maxpts)
  {
  }

  GK_ERROR_CODE run()
  {
    if (!bufferTemplate().ready)
      return GK_FAILURE;
    const int family = in_.kind & 0xFF;
    area_ = family == GK_SHAPE_AREA;
    if (!area_)
      d_ = std::fabs(d_);
    if (in_.kind == GK_SHAPE_POINT && in_.numPoints == 1)
      return GksBufferPart(&in_, d_, &result_, maxpts_, &tmpl_);
    const bool multipoint = in_.kind == GK_SHAPE_MULTIPOINT && in_.numPoints > 1;
    const bool line = family == GK_SHAPE_LINE || family == GK_SHAPE_SIMPLE_LINE || area_;
    if (!(multipoint || (line && (in_.kind & ~0x1FF) == 0)))
      return GK_INVALID_KIND;
    const bool ringLike = area_ || (family == GK_SHAPE_SIMPLE_LINE && in_.zValues == nullptr);

    /* A shrink by more than half the width leaves nothing. */
    const int64_t reach = static_cast<int64_t>(std::fabs(d_) + 1.0);
    const GkSysEnvelope &e = in_.envelope;
    if ((e.maxx - e.minx <= 2 * reach || e.maxy - e.miny <= 2 * reach) && d_ <= 0) {
      makeEmpty(result_);
      return GK_SUCCESS;
    }

    OffsetCurves curves(tmpl_, paths_);
    if (multipoint) {
      for (int32_t i = 0; i < in_.numPoints; ++i)
        if (!isSeparator(in_.points[i]))
          curves.addPoint(in_.points[i], d_);
    } else {
      OwnedShape copy(in_.kind, copyInput(ringLike, curves));
      if (copy.shape.numPoints > 0) {
        const int32_t kept = GksFilterFeat(&copy.shape, kFilterTolerance);
        if (kept >= 0) {
          copy.points.resize(static_cast<size_t>(kept));
          copy.refresh();
          filtered_ = true;
        } else if (kept != GK_INTEGRITY_ERROR) {
          return kept;
        }
        addCurves(copy.points, curves);
      }
    }
    const GK_ERROR_CODE status = gkops::windingRegion(paths_, result_, maxpts_);
    if (status == GK_SUCCESS)
      clearZM(result_);
    return status;
  }

private:
  /* The input's points; for a line, its parts without repeated points,
     those of one point given to `curves` as circles. */
  Points copyInput(bool ringLike, OffsetCurves &curves)
  {
    if (ringLike)
      return Points(in_.points, in_.points + in_.numPoints);
    Points copy;
    for (int32_t start = 0; start < in_.numPoints;) {
      int32_t end = start;
      while (end < in_.numPoints && !isSeparator(in_.points[end]))
        ++end;
      Points part;
      for (int32_t i = start; i < end; ++i)
        if (part.empty() || !samePoint(part.back(), in_.points[i]))
          part.push_back(in_.points[i]);
      if (part.size() == 1) {
        curves.addPoint(part.front(), d_);
      } else if (!part.empty()) {
        if (!copy.empty())
          copy.push_back({-1, 0});
        copy.insert(copy.end(), part.begin(), part.end());
      }
      start = end + 1;
    }
    return copy;
  }

  /* The run [first, end) thinned within a tolerance growing with d and
     bounded by a tenth of its extent, without repeated points. */
  void thin(const GkSysPoint *first, const GkSysPoint *end)
  {
    const GkSysEnvelope box = envelopeOf(first, end);
    const double size = static_cast<double>(std::max(box.maxx - box.minx, box.maxy - box.miny));
    const double tolerance =
        std::max(1.0, std::min(std::max(kFilterTolerance, std::fabs(d_) / 100000.0), size / 10.0));
    if (filtered_ && tolerance <= kFilterTolerance) {
      /* Filtering again within the same tolerance keeps every point. */
      run_.assign(first, end);
    } else {
      run_.resize(static_cast<size_t>(end - first));
      const int32_t kept = GksFilter(first, static_cast<int32_t>(end - first), run_.data(), tolerance);
      if (kept < 0)
        throw std::bad_alloc();
      run_.resize(static_cast<size_t>(kept));
    }
    run_.erase(std::unique(run_.begin(), run_.end(), samePoint), run_.end());
  }

  /* The offset curve of every path or ring of the filtered copy. */
  void addCurves(const Points &points, OffsetCurves &curves)
  {
    const GkSysPoint *p = points.data(), *end = p + points.size();
    while (p < end) {
      if (isSeparator(*p)) {
        ++p;
        continue;
      }
      const GkSysPoint *last = p + 1;
      if (area_) {
        while (last < end && !isSeparator(*last) && !samePoint(*last, *p))
          ++last;
        if (last == end || isSeparator(*last)) {
          p = last;
          continue;
        }
        ++last;
      } else {
        while (last < end && !isSeparator(*last))
          ++last;
      }
      thin(p, last);
      p = last;
      /* A ring thinned to a line is buffered as one when d grows it. */
      const int32_t n = static_cast<int32_t>(run_.size());
      const int32_t open = area_ ? std::max(n - 1, 1) : n;
      if (area_ && n >= 4)
        curves.addRing(run_.data(), n, d_);
      else if (d_ > 0 && open >= 2)
        curves.addPath(run_.data(), open, d_);
      else if (d_ > 0 && open == 1)
        curves.addPoint(run_.front(), d_);
    }
  }

  const GkShape &in_;
  double d_;
  GkShape &result_;
  int32_t maxpts_;
  bool area_ = false;
  bool filtered_ = false; /* the copy went through GksFilterFeat */
  const GkCircleTemplate &tmpl_ = bufferTemplate().tmpl;
  ClosedPaths paths_;
  Points run_;
};

} // namespace

GK_ERROR_CODE GksBufferPart(const GkShape *part, double d, GkShape *result, int32_t maxpts,
                            const GkCircleTemplate *tmpl)
{
  if (part == nullptr || result == nullptr || result->points == nullptr || tmpl == nullptr)
    return GK_NULL_ARGUMENT;
  if (result->capacity < maxpts)
    return GK_TOO_MANY_POINTS;
  GK_ERROR_CODE status = GK_FAILURE;
  for (int attempt = 0; attempt < 10; ++attempt, d += 50.0) {
    for (const int32_t mode : {1, 0}) {
      const int32_t count = GksCorBuf(part, d, result->points, maxpts, tmpl, mode);
      if (count < 1)
        return count;
      result->numPoints = count;
      result->kind = GK_SHAPE_AREA;
      result->flags &= static_cast<uint16_t>(~(GK_EXTENT_FLAG | GK_AREA_FLAG | GK_LENGTH_FLAG));
      clearZM(*result);
      status = GksShapeVerify(result);
      if (status == GK_SUCCESS)
        return GK_SUCCESS;
    }
  }
  return status;
}

GK_ERROR_CODE GksShapeBuffer(const GkShape *shape, double d, GkShape *result, int32_t maxpts)
{
  if (shape == nullptr || shape->points == nullptr || result == nullptr ||
      result->points == nullptr)
    return GK_NULL_ARGUMENT;
  if (result->capacity < maxpts)
    return GK_TOO_MANY_POINTS;
  const double size = std::fabs(d);
  if (!(size >= 1.0) || size + 0.5 > 9.223372036854776e18)
    return GK_CORRIDOR_OUT_OF_RANGE;
  const int64_t reach = static_cast<int64_t>(size + 1.0);
  const GkSysEnvelope &e = shape->envelope;
  if (!(e.minx > reach && e.miny > reach && e.maxx + reach < kCoordinateLimit &&
        e.maxy + reach < kCoordinateLimit))
    return GK_CORRIDOR_OUT_OF_RANGE;
  try {
    const gkops::ScratchScope scratch;
    return ShapeBuffer(*shape, d, *result, maxpts).run();
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

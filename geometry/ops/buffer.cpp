/* Shape buffer: the shape cut into points and monotone runs, each buffered
   by the corridor buffer and merged by the area union; for areas the rings
   of the merged band are then selected for the sign of d. */
#include "ops/buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "ops/corbuf.h"
#include "ops/envelope_util.h"
#include "ops/filter.h"
#include "ops/overlay.h"
#include "ops/point_util.h"
#include "shape/gks_staging.h"
#include "shape/gks_verify.h"

namespace
{

using gkops::isSeparator;
using gkops::samePoint;
using Points = std::vector<GkSysPoint>;

constexpr int64_t kCoordinateLimit = 2147483647;
constexpr GkSysEnvelope kEmptyEnvelope = {INT64_MAX, INT64_MAX, 0, 0};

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
  /* A copy of an area with its envelope and area. */
  explicit OwnedShape(const GkShape &from) : points(from.points, from.points + from.numPoints)
  {
    shape = from;
    shape.points = points.data();
    shape.capacity = from.numPoints;
    shape.zValues = nullptr;
    shape.mValues = nullptr;
  }
  OwnedShape(OwnedShape &&other) noexcept : points(std::move(other.points)), shape(other.shape)
  {
    shape.points = points.data();
  }
  OwnedShape &operator=(OwnedShape &&other) noexcept
  {
    points = std::move(other.points);
    shape = other.shape;
    shape.points = points.data();
    return *this;
  }
  void refresh()
  {
    shape.points = points.data();
    shape.numPoints = static_cast<int32_t>(points.size());
    shape.capacity = shape.numPoints;
    shape.envelope = envelopeOf(points.data(), points.data() + points.size());
  }
};

void copyArea(const GkShape &from, GkShape &to)
{
  std::copy(from.points, from.points + from.numPoints, to.points);
  to.numPoints = from.numPoints;
  to.kind = from.kind;
  to.envelope = from.envelope;
  to.area = from.area;
}

struct Staged {
  GkStagedShape form{};
  ~Staged()
  {
    std::free(form.work);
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
    tmpl_.count = 96;
    tmpl_.entries = entries_;
    if (GksGenerateCircleTemplate(&tmpl_) != GK_SUCCESS)
      return GK_FAILURE;
    const int family = in_.kind & 0xFF;
    const bool area = family == GK_SHAPE_AREA;
    if (!area)
      d_ = std::fabs(d_);
    if (in_.kind == GK_SHAPE_POINT && in_.numPoints == 1)
      return GksBufferPart(&in_, d_, &result_, maxpts_, &tmpl_);
    const bool multipoint = in_.kind == GK_SHAPE_MULTIPOINT && in_.numPoints > 1;
    const bool line = family == GK_SHAPE_LINE || family == GK_SHAPE_SIMPLE_LINE || area;
    if (!(multipoint || (line && (in_.kind & ~0x1FF) == 0)))
      return GK_INVALID_KIND;
    ringLike_ = area || (family == GK_SHAPE_SIMPLE_LINE && in_.zValues == nullptr);

    const int64_t reach = static_cast<int64_t>(std::fabs(d_) + 1.0);
    narrow_ = 2 * reach;
    const GkSysEnvelope &e = in_.envelope;
    bool small = false;
    if (e.maxx - e.minx <= narrow_ || e.maxy - e.miny <= narrow_) {
      if (d_ <= 0) {
        makeEmpty(result_);
        return GK_SUCCESS;
      }
      small = true;
    }

    GK_ERROR_CODE status = multipoint ? pointPieces() : copyInput();
    if (status != GK_SUCCESS)
      return status;
    if (copy_ && copy_->shape.numPoints > 0) {
      const int32_t kept = GksFilterFeat(&copy_->shape, 4.0);
      if (kept >= 0) {
        copy_->points.resize(static_cast<size_t>(kept));
        copy_->refresh();
      } else if (kept != GK_INTEGRITY_ERROR) {
        return kept;
      }
      staged_.form.shape = &copy_->shape;
      if ((status = GksStageShape(&staged_.form, nullptr)) != GK_SUCCESS)
        return status;
      const bool onePart = staged_.form.partCount == 1 &&
                           (family != GK_SHAPE_SIMPLE_LINE || staged_.form.ringCount == 1);
      if (small && ringLike_ && onePart) {
        OwnedShape whole(area ? GK_SHAPE_AREA : GK_SHAPE_SIMPLE_LINE, copy_->points);
        return GksBufferPart(&whole.shape, d_, &result_, maxpts_, &tmpl_);
      }
      runPieces();
    }
    if ((status = mergePieces()) != GK_SUCCESS)
      return status;
    if (area && result_.numPoints > 0)
      status = selectRings();
    if (status == GK_SUCCESS)
      clearZM(result_);
    return status;
  }

private:
  GK_ERROR_CODE pointPieces()
  {
    for (int32_t i = 0; i < in_.numPoints; ++i)
      if (!isSeparator(in_.points[i]))
        pieces_.emplace_back(GK_SHAPE_POINT, Points{in_.points[i]});
    return GK_SUCCESS;
  }

  GK_ERROR_CODE copyInput()
  {
    Points copy;
    if (ringLike_) {
      copy.assign(in_.points, in_.points + in_.numPoints);
    } else {
      /* Parts without repeated points; a part of one point is a point piece. */
      for (int32_t start = 0; start < in_.numPoints;) {
        int32_t end = start;
        while (end < in_.numPoints && !isSeparator(in_.points[end]))
          ++end;
        Points part;
        for (int32_t i = start; i < end; ++i)
          if (part.empty() || !samePoint(part.back(), in_.points[i]))
            part.push_back(in_.points[i]);
        if (part.size() == 1) {
          pieces_.emplace_back(GK_SHAPE_POINT, part);
        } else if (!part.empty()) {
          if (!copy.empty())
            copy.push_back({-1, 0});
          copy.insert(copy.end(), part.begin(), part.end());
        }
        start = end + 1;
      }
    }
    copy_ = std::make_unique<OwnedShape>(in_.kind, std::move(copy));
    return GK_SUCCESS;
  }

  /* Each narrow ring of a ring-like shape whole; otherwise runs of chains
     that never turn back in x or y. */
  void runPieces()
  {
    for (const GkStagedRing *r = staged_.form.rings; r < staged_.form.ringsEnd; ++r) {
      if (ringLike_ && (r->maxX - r->minX < narrow_ || r->maxY - r->minY < narrow_)) {
        pieces_.emplace_back(GK_SHAPE_SIMPLE_LINE, Points(r->firstPoint, r->lastPoint + 1));
        continue;
      }
      for (const GkStagedChain *c = r->chainBegin; c < r->chainEnd;) {
        if (c->chainClass > 3) {
          ++c;
          continue;
        }
        bool forbidden[4] = {false, false, false, false};
        const GkStagedChain *run = c;
        while (c < r->chainEnd && c->chainClass <= 3 && !forbidden[c->chainClass]) {
          forbidden[(c->chainClass + 2) % 4] = true;
          ++c;
        }
        pieces_.emplace_back(GK_SHAPE_SIMPLE_LINE, Points(run->firstPoint, (c - 1)->lastPoint + 1));
      }
    }
  }

  /* Buffers every piece, then unites the bands pairwise, neighbours first,
     so each point takes part in a logarithmic number of unions rather than
     in one per later piece. */
  GK_ERROR_CODE mergePieces()
  {
    if (pieces_.empty()) {
      makeEmpty(result_);
      return GK_SUCCESS;
    }
    const double d = std::fabs(d_);
    std::vector<OwnedShape> bands;
    bands.reserve(pieces_.size());
    for (OwnedShape &piece : pieces_) {
      const GK_ERROR_CODE status = GksBufferPart(&piece.shape, d, &result_, maxpts_, &tmpl_);
      if (status != GK_SUCCESS)
        return status;
      if (pieces_.size() == 1)
        return GK_SUCCESS;
      bands.emplace_back(result_);
    }
    while (bands.size() > 1) {
      std::vector<OwnedShape> next;
      next.reserve((bands.size() + 1) / 2);
      for (size_t k = 0; k + 1 < bands.size(); k += 2) {
        next.emplace_back(GK_SHAPE_AREA, Points{});
        const GK_ERROR_CODE status = unite(bands[k].shape, bands[k + 1].shape, next.back());
        if (status != GK_SUCCESS)
          return status;
      }
      if (bands.size() % 2 == 1)
        next.push_back(std::move(bands.back()));
      bands = std::move(next);
    }
    copyArea(bands.front().shape, result_);
    return GK_SUCCESS;
  }

  /* The union of two bands, worked in a scratch array with room for twice
     their points first and for the whole limit when crossings need more. */
  GK_ERROR_CODE unite(const GkShape &a, const GkShape &b, OwnedShape &to)
  {
    if (a.numPoints + b.numPoints >= maxpts_)
      return GK_TOO_MANY_POINTS;
    const int64_t guess = 2 * (int64_t{a.numPoints} + b.numPoints) + 16;
    for (const int64_t room : {std::min<int64_t>(guess, maxpts_), int64_t{maxpts_}}) {
      if (scratch_.size() < static_cast<size_t>(room))
        scratch_.resize(static_cast<size_t>(room));
      GkShape target{};
      target.points = scratch_.data();
      target.capacity = static_cast<int32_t>(room);
      const GK_ERROR_CODE status = GksUnionAreas(&a, &b, &target);
      if (status == GK_SUCCESS) {
        to = OwnedShape(target);
        return GK_SUCCESS;
      }
      if (status != GK_TOO_MANY_POINTS || room == maxpts_)
        return status;
    }
    return GK_TOO_MANY_POINTS;
  }

  struct Ring {
    GkStagedRing *ring;
    double area;
    size_t parent; /* index + 1 in the sorted list, 0 none */
  };

  GK_ERROR_CODE selectRings()
  {
    const bool grow = d_ > 0;
    if (grow && !(result_.kind & GK_SHAPE_MULTIPART) &&
        samePoint(result_.points[0], result_.points[result_.numPoints - 1]))
      return GK_SUCCESS;
    Staged band;
    band.form.shape = &result_;
    GK_ERROR_CODE status = GksStageShape(&band.form, nullptr);
    if (status != GK_SUCCESS)
      return status;
    std::vector<Ring> kept;
    const size_t total = static_cast<size_t>(band.form.ringsEnd - band.form.rings);
    for (GkStagedRing *r = band.form.rings; r < band.form.ringsEnd; ++r) {
      const bool inside = GksPointInArea(&r->firstPoint->x, &staged_.form) != 0;
      if (inside != grow)
        kept.push_back({r, r->area, 0});
    }
    if (kept.empty()) {
      makeEmpty(result_);
      return GK_SUCCESS;
    }
    if (!grow) {
      for (Ring &r : kept) {
        GksReverseShell(r.ring);
        r.area = -r.area;
      }
    }
    if (kept.size() == total)
      return GK_SUCCESS;
    nest(kept);
    rebuild(kept);
    return GK_SUCCESS;
  }

  static void nest(std::vector<Ring> &rings)
  {
    std::stable_sort(rings.begin(), rings.end(), [](const Ring &a, const Ring &b) {
      return std::fabs(a.area) < std::fabs(b.area);
    });
    for (size_t i = 0; i < rings.size(); ++i) {
      const GkStagedRing &inner = *rings[i].ring;
      for (size_t j = i + 1; j < rings.size(); ++j) {
        const GkStagedRing &outer = *rings[j].ring;
        const bool strictly = outer.minX < inner.minX && outer.minY < inner.minY &&
                              outer.maxX > inner.maxX && outer.maxY > inner.maxY;
        if (strictly && GksPointInShell(&inner.firstPoint->x, &outer)) {
          rings[i].parent = j + 1;
          break;
        }
      }
    }
  }

  /* Outer rings from the largest down, each followed by its holes. */
  void rebuild(const std::vector<Ring> &rings)
  {
    Points out;
    double area = 0;
    int parts = 0;
    for (size_t i = rings.size(); i-- > 0;) {
      if (rings[i].area <= 0)
        continue;
      if (parts++ > 0)
        out.push_back({-1, 0});
      out.insert(out.end(), rings[i].ring->firstPoint, rings[i].ring->lastPoint + 1);
      area += rings[i].area;
      for (size_t h = rings.size(); h-- > 0;) {
        if (rings[h].area >= 0 || rings[h].parent != i + 1)
          continue;
        out.insert(out.end(), rings[h].ring->firstPoint, rings[h].ring->lastPoint + 1);
        area += rings[h].area;
      }
    }
    std::copy(out.begin(), out.end(), result_.points);
    result_.numPoints = static_cast<int32_t>(out.size());
    result_.kind = parts > 1 ? GK_SHAPE_MULTIAREA : (parts == 1 ? GK_SHAPE_AREA : GK_SHAPE_NIL);
    result_.envelope = envelopeOf(out.data(), out.data() + out.size());
    result_.area = area;
  }

  const GkShape &in_;
  double d_;
  GkShape &result_;
  int32_t maxpts_;
  int64_t narrow_ = 0;
  bool ringLike_ = false;
  GkCircleTemplateEntry entries_[96];
  GkCircleTemplate tmpl_{};
  std::unique_ptr<OwnedShape> copy_;
  Staged staged_;
  std::vector<OwnedShape> pieces_;
  Points scratch_;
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
    return ShapeBuffer(*shape, d, *result, maxpts).run();
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

/* Overlay of two lines: argument checks, the sequence of steps, and the
   result shapes packed into one block. */
#include "ops/loverlay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "ops/envelope_util.h"
#include "ops/loverlay_work.h"
#include "ops/point_util.h"

using gkops::loverlay::Cut;
using gkops::loverlay::Line;
using gkops::loverlay::Vertex;

namespace
{

constexpr int kShapes = 4; /* both, firstOnly, secondOnly, crossings */

/* One result shape before packing. */
struct Output {
  std::vector<Vertex> points;
  GK_SHAPE_KIND kind = GK_SHAPE_NIL;
  bool withZ = false;
  bool withM = false;
};

size_t roundUp(size_t value, size_t step)
{
  return (value + step - 1) / step * step;
}

size_t dataSize(const Output &o)
{
  const size_t n = o.points.size();
  return n * sizeof(GkSysPoint) + (o.withZ ? n * sizeof(int64_t) : 0) +
         (o.withM ? n * sizeof(int64_t) : 0);
}

GkShape *place(char *block, size_t slot, size_t &offset, const Output &o, const GkShape &model)
{
  if (o.points.empty())
    return nullptr;
  GkShape *shape = reinterpret_cast<GkShape *>(block + slot * sizeof(GkShape));
  const int32_t n = static_cast<int32_t>(o.points.size());
  shape->kind = o.kind;
  shape->numPoints = n;
  shape->capacity = n;
  shape->coordRef = model.coordRef;
  std::memcpy(shape->tag, model.tag, sizeof shape->tag);
  shape->points = reinterpret_cast<GkSysPoint *>(block + offset);
  offset += static_cast<size_t>(n) * sizeof(GkSysPoint);
  if (o.withZ)
    shape->zValues = reinterpret_cast<int64_t *>(block + offset), offset += n * sizeof(int64_t);
  if (o.withM)
    shape->mValues = reinterpret_cast<int64_t *>(block + offset), offset += n * sizeof(int64_t);
  GkSysEnvelope box{INT64_MAX, INT64_MAX, 0, 0};
  bool first = true;
  for (int32_t i = 0; i < n; ++i) {
    const Vertex &v = o.points[i];
    shape->points[i] = v.p;
    if (shape->zValues)
      shape->zValues[i] = v.z;
    if (shape->mValues)
      shape->mValues[i] = v.m;
    if (gkops::isSeparator(v.p))
      continue;
    if (first)
      box = {v.p.x, v.p.y, v.p.x, v.p.y}, first = false;
    gkops::widenBox(box, v.p);
  }
  shape->envelope = box;
  return shape;
}

/* Packs the outputs into one block: records first, then each shape's
   points, z values and measures. */
GK_ERROR_CODE pack(const Output (&outputs)[kShapes], const GkShape &model, GksOverlayResult &result,
                   GkShape **crossings)
{
  size_t total = roundUp(kShapes * sizeof(GkShape), 16);
  for (const Output &o : outputs)
    total += dataSize(o);
  char *block = static_cast<char *>(std::calloc(1, total));
  if (block == nullptr)
    return GK_OUT_OF_MEMORY;
  size_t offset = roundUp(kShapes * sizeof(GkShape), 16);
  GkShape *shapes[kShapes];
  for (size_t k = 0; k < kShapes; ++k)
    shapes[k] = place(block, k, offset, outputs[k], model);
  result = {block, shapes[0], shapes[1], shapes[2]};
  *crossings = shapes[3];
  return GK_SUCCESS;
}

GK_SHAPE_KIND lineKind(const std::vector<Vertex> &points)
{
  for (const Vertex &v : points)
    if (gkops::isSeparator(v.p))
      return GK_SHAPE_MULTILINE;
  return GK_SHAPE_LINE;
}

std::vector<Vertex> wholeLine(const GkShape &shape)
{
  std::vector<Vertex> points(static_cast<size_t>(shape.numPoints));
  for (int32_t i = 0; i < shape.numPoints; ++i)
    points[i] = {shape.points[i], shape.zValues ? shape.zValues[i] : 0,
                 shape.mValues ? shape.mValues[i] : -1};
  return points;
}

/* The points in their order, each place (x, y and z) once. */
std::vector<Vertex> firstOfEachPlace(const std::vector<Vertex> &points)
{
  auto less = [&](size_t i, size_t j) {
    const Vertex &a = points[i], &b = points[j];
    if (a.p.x != b.p.x)
      return a.p.x < b.p.x;
    if (a.p.y != b.p.y)
      return a.p.y < b.p.y;
    if (a.z != b.z)
      return a.z < b.z;
    return i < j;
  };
  std::vector<size_t> order(points.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(), less);
  std::vector<bool> keep(points.size(), false);
  for (size_t k = 0; k < order.size(); ++k) {
    const Vertex &v = points[order[k]];
    keep[order[k]] =
        k == 0 || !gkops::samePoint(points[order[k - 1]].p, v.p) || points[order[k - 1]].z != v.z;
  }
  std::vector<Vertex> kept;
  for (size_t i = 0; i < points.size(); ++i)
    if (keep[i])
      kept.push_back(points[i]);
  return kept;
}

/* Crossing cuts on A in their order, one point for each run of cuts at one
   place unless a shared stretch starts or ends there, then the vertices of
   A that only touch B; a place A passes more than once gives one point. */
std::vector<Vertex> crossingPoints(const Line &a)
{
  std::vector<Vertex> points;
  const std::vector<Cut> &cuts = a.cuts;
  for (size_t i = 0; i < cuts.size();) {
    size_t j = i + 1;
    uint8_t kinds = static_cast<uint8_t>(1u << cuts[i].kind);
    while (j < cuts.size() && cuts[j].segment == cuts[i].segment &&
           gkops::samePoint(cuts[j].p, cuts[i].p) && cuts[j].z == cuts[i].z)
      kinds |= static_cast<uint8_t>(1u << cuts[j++].kind);
    if (kinds == 1u << gkops::loverlay::kCrossing)
      points.push_back({cuts[i].p, cuts[i].z, cuts[i].m});
    i = j;
  }
  for (int32_t i = 0; i < a.shape->numPoints; ++i)
    if (a.contact[i] == gkops::loverlay::kTouches)
      points.push_back(a.vertex(i));
  return firstOfEachPlace(points);
}

GK_ERROR_CODE stageLine(const GkShape &shape, Line &line)
{
  line.shape = &shape;
  line.staged.shape = const_cast<GkShape *>(&shape);
  const GK_ERROR_CODE status = GksStageShape(&line.staged, nullptr);
  if (status != GK_SUCCESS)
    return status;
  const size_t n = static_cast<size_t>(shape.numPoints);
  line.sharedMark.assign(n, 0);
  line.shareCount.assign(n, 0);
  line.contact.assign(n, 0);
  line.touchedPath.assign(line.staged.ringsEnd - line.staged.rings, false);
  return GK_SUCCESS;
}

GK_ERROR_CODE overlayLines(const GkShape &a, const GkShape &b, GksOverlayResult &result,
                           GkShape **crossings)
{
  Output outputs[kShapes];
  outputs[0].withZ = outputs[1].withZ = a.zValues != nullptr;
  outputs[0].withM = outputs[1].withM = a.mValues != nullptr;
  outputs[2].withZ = b.zValues != nullptr;
  outputs[2].withM = b.mValues != nullptr;
  outputs[3].withZ = outputs[0].withZ;
  outputs[3].withM = outputs[0].withM;

  bool interacting = false;
  Line lineA, lineB;
  const bool threeD = a.zValues != nullptr && b.zValues != nullptr;
  if (gkops::boxesMeet(a.envelope, b.envelope)) {
    GK_ERROR_CODE status = stageLine(a, lineA);
    if (status == GK_SUCCESS)
      status = stageLine(b, lineB);
    if (status == GK_SUCCESS)
      status = gkops::loverlay::findContacts(lineA, lineB, threeD);
    if (status != GK_SUCCESS)
      return status;
    for (const Line *line : {&lineA, &lineB})
      for (bool touched : line->touchedPath)
        interacting = interacting || touched;
    for (uint8_t mark : lineA.contact)
      interacting = interacting || mark != 0;
  }
  if (!interacting) {
    outputs[1].points = wholeLine(a);
    outputs[1].kind = a.kind & GK_SHAPE_MULTIPART ? GK_SHAPE_MULTILINE : GK_SHAPE_LINE;
    outputs[2].points = wholeLine(b);
    outputs[2].kind = b.kind & GK_SHAPE_MULTIPART ? GK_SHAPE_MULTILINE : GK_SHAPE_LINE;
    return pack(outputs, a, result, crossings);
  }
  gkops::loverlay::completeCuts(lineA, threeD);
  gkops::loverlay::completeCuts(lineB, threeD);
  for (size_t i = 0; i < lineA.contact.size(); ++i)
    if (lineA.contact[i] == gkops::loverlay::kTouches &&
        lineA.sharedMark[i] == gkops::loverlay::kStretchStart)
      lineA.contact[i] = 0;
  outputs[0].points = gkops::loverlay::linePieces(lineA, true, threeD);
  outputs[1].points = gkops::loverlay::linePieces(lineA, false, threeD);
  outputs[2].points = gkops::loverlay::linePieces(lineB, false, threeD);
  for (int k = 0; k < 3; ++k)
    outputs[k].kind = lineKind(outputs[k].points);
  outputs[3].points = crossingPoints(lineA);
  outputs[3].kind = outputs[3].points.size() > 1 ? GK_SHAPE_MULTIPOINT : GK_SHAPE_POINT;
  return pack(outputs, a, result, crossings);
}

bool isLine(const GkShape &s)
{
  return (s.kind & (GK_SHAPE_LINE | GK_SHAPE_SIMPLE_LINE)) != 0;
}

} // namespace

GK_ERROR_CODE GksLinearOverlay(const GkShape *a, const GkShape *b, GksOverlayResult *result,
                               GkShape **crossings)
{
  if (a == nullptr || b == nullptr || result == nullptr || crossings == nullptr ||
      a->points == nullptr || b->points == nullptr)
    return GK_NULL_ARGUMENT;
  if (!isLine(*a) || !isLine(*b))
    return GK_INVALID_KIND;
  *result = {nullptr, nullptr, nullptr, nullptr};
  *crossings = nullptr;
  try {
    return overlayLines(*a, *b, *result, crossings);
  } catch (const std::bad_alloc &) {
    GksFreeOverlay(result);
    *result = {nullptr, nullptr, nullptr, nullptr};
    *crossings = nullptr;
    return GK_OUT_OF_MEMORY;
  }
}

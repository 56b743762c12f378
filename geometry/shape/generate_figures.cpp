// Generating circles, ellipses, rectangles, single parts and label points.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gk_generate.h"
#include "ops/gmath.h"
#include "ops/nvelop.h"
#include "shape/gks_coordref.h"
#include "shape/gks_generate.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int32_t kLeastRingPoints = 9;

// Stores a closed ring of plane points as the target's only ring.
GK_ERROR_CODE store_ring(const std::vector<VL_POINT> &ring, GkShape *shape) {
  const auto n = static_cast<int32_t>(ring.size());
  GK_ERROR_CODE rc = GksGeneratorReset(shape, n, 0, 0);
  if (rc == GK_SUCCESS) {
    rc = GksSimplePointsToSystem(shape->coordRef, n, ring.data(), nullptr, nullptr, shape->points,
                                 nullptr, nullptr);
  }
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(shape);
    return rc;
  }
  shape->numPoints = n;
  shape->kind = GK_SHAPE_AREA;
  return GK_SUCCESS;
}

GK_ERROR_CODE generate_ring(const std::vector<VL_POINT> &ring, GkShape *shape) {
  const GK_ERROR_CODE rc = store_ring(ring, shape);
  return rc == GK_SUCCESS ? GksGeneratorVerify(shape) : rc;
}

GK_ERROR_CODE ensure_envelope(GkShape *shape) {
  if (GksShapeIsExtentFlagSet(shape)) return GK_SUCCESS;
  const GK_ERROR_CODE rc = GksNvelop(shape);
  if (rc == GK_SUCCESS) GksShapeSetExtentFlag(shape, 1);
  return rc;
}

GkSysPoint midpoint(const GkSysPoint &a, const GkSysPoint &b) {
  return GkSysPoint{a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2};
}

GK_ERROR_CODE label_point(GkShape *shape, GkSysPoint *out) {
  switch (GksKindFamily(shape->kind)) {
  case GK_SHAPE_POINT:
    if (shape->numPoints < 1) return GK_BAD_SHAPE;
    *out = midpoint(GkSysPoint{shape->envelope.minx, shape->envelope.miny},
                    GkSysPoint{shape->envelope.maxx, shape->envelope.maxy});
    return GK_SUCCESS;
  case GK_SHAPE_LINE:
  case GK_SHAPE_SIMPLE_LINE: {
    if (shape->numPoints < 2) return GK_BAD_SHAPE;
    const GkSysPoint *first = GksLongestSegment(shape);
    if (first == nullptr) return GK_BAD_SHAPE;
    *out = midpoint(first[0], first[1]);
    return GK_SUCCESS;
  }
  case GK_SHAPE_AREA: {
    if (shape->numPoints < 4) return GK_BAD_SHAPE;
    const GK_ERROR_CODE rc = GksCalcPCentroid(shape, out);
    if (rc == GK_BAD_SHAPE) *out = shape->points[0];
    return rc == GK_BAD_SHAPE ? GK_SUCCESS : rc;
  }
  default:
    return GK_INVALID_KIND;
  }
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeGenerateCircle(LFLOAT cx, LFLOAT cy, LFLOAT radius, int32_t numPoints,
                                    GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (numPoints < kLeastRingPoints || !(radius > 0)) return GK_INVALID_VALUE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  const double step = kTwoPi / (numPoints - 1);
  std::vector<VL_POINT> ring(static_cast<size_t>(numPoints));
  double angle = kTwoPi;
  for (int32_t i = 0; i + 1 < numPoints; ++i) {
    ring[static_cast<size_t>(i)] = VL_POINT{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
    angle -= step;
  }
  ring.back() = ring.front();
  return generate_ring(ring, shape);
}

GK_ERROR_CODE GkShapeGenerateEllipse(LFLOAT cx, LFLOAT cy, LFLOAT semiMajor, LFLOAT semiMinor,
                                     LFLOAT angle, int32_t numPoints, GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (numPoints < kLeastRingPoints || !(angle >= 0 && angle < 360) || !(semiMajor > 0) ||
      semiMinor > semiMajor) {
    return GK_INVALID_VALUE;
  }
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  const double step = kTwoPi / (numPoints - 1);
  const double cosStep = std::cos(step), sinStep = std::sin(step);
  std::vector<VL_POINT> ring(static_cast<size_t>(numPoints));
  double c = 1.0, s = 0.0;
  for (int32_t i = 0; i + 1 < numPoints; ++i) {
    const double px = semiMajor * c, py = semiMinor * s;
    const double theta = angle * kRadiansPerDegree - std::atan2(py, px);
    const double r = std::sqrt(px * px + py * py);
    ring[static_cast<size_t>(i)] = VL_POINT{cx + r * std::cos(theta), cy + r * std::sin(theta)};
    const double next = c * cosStep - s * sinStep;
    s = s * cosStep + c * sinStep;
    c = next;
  }
  ring.back() = ring.front();
  return generate_ring(ring, shape);
}

GK_ERROR_CODE GkSubShapeGenerateRectangle(const VL_ENVELOPE *rect, GkShape *shape) {
  const GK_ERROR_CODE rc = GksGeneratorTarget(shape);
  if (rc == GK_INVALID_SHAPE) return rc;
  if (rect == nullptr) return GK_NULL_ARGUMENT;
  if (rc != GK_SUCCESS) return rc;
  if (rect->minx > rect->maxx || rect->miny > rect->maxy) return GK_INVALID_ENVELOPE;
  const std::vector<VL_POINT> ring{{rect->minx, rect->miny},
                                   {rect->maxx, rect->miny},
                                   {rect->maxx, rect->maxy},
                                   {rect->minx, rect->maxy},
                                   {rect->minx, rect->miny}};
  return store_ring(ring, shape);
}

GK_ERROR_CODE GkShapeGenerateRectangle(const VL_ENVELOPE *rect, GkShape *shape) {
  const GK_ERROR_CODE rc = GkSubShapeGenerateRectangle(rect, shape);
  return rc == GK_SUCCESS ? GksGeneratorVerify(shape) : rc;
}

GK_ERROR_CODE GkShapeGenerateFromPart(const GkShape *source, int32_t partNum, GkShape *shape) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (partNum < 1) return GK_INVALID_PART;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  const int32_t offset = GksShapeGetPartOffset(source, partNum);
  if (offset < 0) return GK_INVALID_PART;
  const int32_t size = GksIsMultipoint(source) ? 1 : GksShapeGetPartSize(source, offset);
  if (size < 1) return GK_INTEGRITY_ERROR;
  // The part is copied out first: source and target may be one shape.
  const std::vector<GkSysPoint> points(source->points + offset, source->points + offset + size);
  std::vector<int64_t> z, m;
  if (source->zValues) z.assign(source->zValues + offset, source->zValues + offset + size);
  if (source->mValues) m.assign(source->mValues + offset, source->mValues + offset + size);
  const GK_SHAPE_KIND kind = source->kind;
  VL_COORDREF *sourceRef = source == shape ? nullptr : source->coordRef;
  GK_ERROR_CODE rc = GksGeneratorReset(shape, size, !z.empty(), !m.empty());
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(shape);
    return rc;
  }
  std::copy(points.begin(), points.end(), shape->points);
  std::copy(z.begin(), z.end(), shape->zValues);
  std::copy(m.begin(), m.end(), shape->mValues);
  shape->numPoints = size;
  shape->kind = kind;
  rc = GksGeneratorVerify(shape);
  if (rc == GK_SUCCESS && sourceRef != nullptr) GksCoordRefMemcpy(shape->coordRef, sourceRef);
  return rc;
}

GK_ERROR_CODE GkShapeGenerateLabelPoint(GkShape *shape, VL_POINT *labelPoint) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (labelPoint == nullptr) return GK_NULL_ARGUMENT;
  GK_ERROR_CODE rc = ensure_envelope(shape);
  GkSysPoint point{};
  if (rc == GK_SUCCESS) rc = label_point(shape, &point);
  if (rc != GK_SUCCESS) return rc;
  return GksSimplePointsToPlane(shape->coordRef, 1, 0, &point, nullptr, nullptr, labelPoint,
                                nullptr, nullptr);
}

}  // extern "C"

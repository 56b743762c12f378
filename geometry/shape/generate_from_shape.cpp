// Generating buffers and convex hulls of shapes.
#include <algorithm>
#include <cmath>
#include <memory>

#include "gk_generate.h"
#include "gk_shape.h"
#include "ops/buffer.h"
#include "ops/cvexhull.h"
#include "ops/nvelop.h"
#include "shape/gks_coordref.h"
#include "shape/gks_generate.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"
#include "shape/gks_verify.h"

namespace {

struct ShapeFree {
  void operator()(GkShape *shape) const { GkShapeFree(shape); }
};
using OwnedShape = std::unique_ptr<GkShape, ShapeFree>;

// The buffer engine's answer when it cannot form the buffer at a distance.
constexpr GK_ERROR_CODE kBufferRetry = -666;
constexpr int kBufferAttempts = 5;
constexpr double kBufferGrowth = 50.0;

GK_ERROR_CODE ensure_envelope(GkShape *shape) {
  if (GksShapeIsExtentFlagSet(shape)) return GK_SUCCESS;
  const GK_ERROR_CODE rc = GksNvelop(shape);
  if (rc != GK_SUCCESS) return rc == GK_FAILURE ? GK_INTEGRITY_ERROR : rc;
  GksShapeSetExtentFlag(shape, 1);
  return GK_SUCCESS;
}

// The source itself, or a copy of it when it is also the target.
GK_ERROR_CODE readable_source(const GkShape *source, const GkShape *target, OwnedShape *copy,
                              GkShape **out) {
  if (source != target) {
    *out = const_cast<GkShape *>(source);
    return GK_SUCCESS;
  }
  GkShape *raw = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(source->coordRef, &raw);
  copy->reset(raw);
  if (rc == GK_SUCCESS) rc = GksShapeDuplicate(source, raw);
  *out = raw;
  return rc;
}

// A verified area of the envelope's corners, buffered and verified.
GK_ERROR_CODE buffer_envelope(const GkShape *source, double d, int32_t maxPoints, GkShape *target) {
  GkShape *raw = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(source->coordRef, &raw);
  const OwnedShape box(raw);
  if (rc == GK_SUCCESS) rc = GksShapeAllocate(raw, 5, 0, 0);
  if (rc != GK_SUCCESS) return rc;
  const GkSysEnvelope &e = source->envelope;
  const GkSysPoint ring[5] = {{e.minx, e.miny}, {e.maxx, e.miny}, {e.maxx, e.maxy}, {e.minx, e.maxy}, {e.minx, e.miny}};
  std::copy(ring, ring + 5, raw->points);
  raw->numPoints = 5;
  raw->kind = GK_SHAPE_AREA;
  rc = GksGeneratorVerify(raw);
  if (rc == GK_SUCCESS) rc = GksShapeBuffer(raw, d, target, maxPoints);
  if (rc == GK_SUCCESS) return GksGeneratorVerify(target);
  GksShapeMakeEmpty(target);
  return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
}

GK_ERROR_CODE buffer(GkShape *source, double distance, int32_t maxPoints, GkShape *target) {
  GK_ERROR_CODE rc = GksGeneratorReset(target, maxPoints, 0, 0);
  if (rc == GK_SUCCESS) rc = ensure_envelope(source);
  if (rc != GK_SUCCESS) return rc;
  if (distance == 0) return GksShapeDuplicate(source, target);
  int64_t units = 0;
  rc = GksValueToSystem(0.0, source->coordRef->xyUnits, std::fabs(distance), &units);
  if (rc != GK_SUCCESS) return rc;
  const double d0 = distance < 0 ? -static_cast<double>(units) : static_cast<double>(units);
  double d = d0;
  for (int attempt = 0; attempt < kBufferAttempts; ++attempt, d += kBufferGrowth) {
    rc = GksShapeBuffer(source, d, target, maxPoints);
    if (rc == kBufferRetry) continue;
    if (rc != GK_SUCCESS) return rc;
    if (target->kind == GK_SHAPE_NIL) return GK_SUCCESS;
    rc = GksShapeVerify(target);
    if (rc == GK_SUCCESS) return rc;
    if (rc != GK_BAD_SHAPE && rc != GK_FAILURE) {
      GksShapeMakeEmpty(target);
      return rc;
    }
  }
  if (rc == kBufferRetry) return rc;
  GksShapeMakeEmpty(target);
  return buffer_envelope(source, d0, maxPoints, target);
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeGenerateBuffer(const GkShape *source, LFLOAT distance, int32_t maxPoints,
                                    GkShape *target) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(target)) return GK_INVALID_SHAPE;
  if (maxPoints < 1) return GK_INVALID_VALUE;
  if (GkpIsReadOnly(target)) return GK_READ_ONLY_SHAPE;
  OwnedShape copy;
  GkShape *src = nullptr;
  GK_ERROR_CODE rc = readable_source(source, target, &copy, &src);
  if (rc == GK_SUCCESS) rc = buffer(src, distance, maxPoints, target);
  if (rc == GK_SUCCESS) GksCoordRefMemcpy(target->coordRef, src->coordRef);
  return rc;
}

GK_ERROR_CODE GkShapeGenerateConvexHull(const GkShape *source, GkShape *target) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(target)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(target)) return GK_READ_ONLY_SHAPE;
  OwnedShape copy;
  GkShape *src = nullptr;
  GK_ERROR_CODE rc = readable_source(source, target, &copy, &src);
  if (rc == GK_SUCCESS) rc = ensure_envelope(src);
  if (rc == GK_SUCCESS) rc = GksGeneratorReset(target, 2 * src->numPoints + 1, 0, 0);
  if (rc == GK_SUCCESS) rc = GksCvexHull(src, target);
  if (rc == GK_SUCCESS) rc = GksShapeVerify(target);
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(target);
    return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
  }
  GksCoordRefMemcpy(target->coordRef, src->coordRef);
  return GK_SUCCESS;
}

}  // extern "C"

// Clipping a shape to a rectangle.
#include <memory>

#include "gk_generate.h"
#include "gk_relate.h"
#include "gk_shape.h"
#include "ops/lineclip.h"
#include "ops/nvelop.h"
#include "ops/overlay.h"
#include "shape/gks_coordref.h"
#include "shape/gks_engine_copy.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"

namespace {

struct ShapeFree {
  void operator()(GkShape *shape) const { GkShapeFree(shape); }
};
using OwnedShape = std::unique_ptr<GkShape, ShapeFree>;

void keep_dimensions_of(const GkShape *source, GkShape *result) {
  if (source->zValues == nullptr) {
    std::free(result->zValues);
    result->zValues = nullptr;
  }
  if (source->mValues == nullptr) {
    std::free(result->mValues);
    result->mValues = nullptr;
  }
}

bool boxes_meet(const GkSysEnvelope &a, const GkSysEnvelope &b) {
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

GK_ERROR_CODE clip_points(const GkShape *s, const GkSysEnvelope &box, GkShape *r) {
  GK_ERROR_CODE rc = GksShapeAllocate(r, s->numPoints, s->zValues != nullptr, s->mValues != nullptr);
  if (rc != GK_SUCCESS) return rc;
  keep_dimensions_of(s, r);
  int32_t kept = 0;
  for (int32_t i = 0; i < s->numPoints; ++i) {
    const GkSysPoint &p = s->points[i];
    if (p.x < box.minx || p.x > box.maxx || p.y < box.miny || p.y > box.maxy) continue;
    r->points[kept] = p;
    if (r->zValues) r->zValues[kept] = s->zValues[i];
    if (r->mValues) r->mValues[kept] = s->mValues[i];
    ++kept;
  }
  r->numPoints = kept;
  r->kind = kept == 0 ? GK_SHAPE_NIL : kept == 1 ? GK_SHAPE_POINT : GK_SHAPE_MULTIPOINT;
  return GK_SUCCESS;
}

// The clip engine hands pieces over as (context, piece); appending takes
// (piece, target). The first failed append is kept for the caller.
struct PieceSink {
  GkShape *result;
  GK_ERROR_CODE status;
};

GK_ERROR_CODE append_piece(void *context, const GkShape *piece) {
  auto *sink = static_cast<PieceSink *>(context);
  const GK_ERROR_CODE rc = GksShapeAddPart(piece, sink->result);
  if (rc != GK_SUCCESS && sink->status == GK_SUCCESS) sink->status = rc;
  return rc;
}

// Gives r (pieces cut as a line) the simple-line kind when it verifies as one.
GK_ERROR_CODE keep_simple_when_valid(GkShape *r) {
  GkShape *raw = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(r->coordRef, &raw);
  if (rc != GK_SUCCESS) return rc;
  const OwnedShape simple(raw);
  rc = GkShapeDuplicate(r, simple.get());
  if (rc != GK_SUCCESS) return rc;
  simple->kind = static_cast<GK_SHAPE_KIND>((r->kind & GK_SHAPE_MULTIPART) | GK_SHAPE_SIMPLE_LINE);
  if (GksShapeVerify(simple.get()) != GK_SUCCESS) return GK_SUCCESS;
  return GkShapeDuplicate(simple.get(), r);
}

GK_ERROR_CODE clip_lines(const GkShape *s, const GkShape *rectangle, GkShape *r) {
  GkShape *raw = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(r->coordRef, &raw);
  if (rc != GK_SUCCESS) return rc;
  const OwnedShape scratch(raw);
  keep_dimensions_of(s, r);
  const int32_t room = 2 * s->numPoints;
  const int withZ = s->zValues != nullptr, withM = s->mValues != nullptr;
  rc = GksShapeAllocate(r, room, withZ, withM);
  if (rc == GK_SUCCESS) rc = GksShapeAllocate(scratch.get(), room, withZ, withM);
  if (rc != GK_SUCCESS) return rc;
  // Cut as a line: cut points rounded to the grid can make the pieces of a
  // simple line fold back or run along one another, which a simple line
  // may not; the result is a simple line again when it verifies as one.
  GkShape asLine = *s;
  asLine.kind = static_cast<GK_SHAPE_KIND>((s->kind & GK_SHAPE_MULTIPART) | GK_SHAPE_LINE);
  PieceSink sink{r, GK_SUCCESS};
  const int32_t pieces = GksLinearFClipToArea(rectangle, &asLine, scratch.get(), append_piece, &sink);
  rc = pieces < 0 ? pieces : sink.status;
  if (rc == GK_SUCCESS && GksKindFamily(s->kind) == GK_SHAPE_SIMPLE_LINE && r->kind != GK_SHAPE_NIL)
    rc = keep_simple_when_valid(r);
  if (rc != GK_SUCCESS) GksShapeMakeEmpty(r);
  return rc;
}

GK_ERROR_CODE clip_areas(const GkShape *s, const GkShape *rectangle, GkShape *r) {
  keep_dimensions_of(s, r);
  GksOverlayResult record{};
  GK_ERROR_CODE rc = GksOverlay(s, rectangle, &record, GK_OVERLAY_MIN_AREA, GK_OVERLAY_MAX_THINNESS);
  if (rc == GK_SUCCESS && record.both != nullptr) rc = GksCopyEngineShape(record.both, r);
  GksFreeOverlay(&record);
  return rc;
}

GK_ERROR_CODE clip(GkShape *s, const VL_ENVELOPE *e, GkShape *r) {
  GksCoordRefMemcpy(r->coordRef, s->coordRef);
  GksShapeMakeEmpty(r);
  if (!GksShapeIsExtentFlagSet(s)) {
    const GK_ERROR_CODE rc = GksNvelop(s);
    if (rc != GK_SUCCESS) return rc == GK_FAILURE ? GK_INTEGRITY_ERROR : rc;
    GksShapeSetExtentFlag(s, 1);
  }
  GkShape *raw = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(s->coordRef, &raw);
  if (rc != GK_SUCCESS) return rc;
  const OwnedShape rectangle(raw);
  rc = GkShapeGenerateRectangle(e, rectangle.get());
  if (rc != GK_SUCCESS) return rc;
  if (s->kind == GK_SHAPE_NIL || !boxes_meet(s->envelope, rectangle->envelope)) return GK_SUCCESS;
  switch (s->kind) {
  case GK_SHAPE_POINT:
  case GK_SHAPE_MULTIPOINT: rc = clip_points(s, rectangle->envelope, r); break;
  case GK_SHAPE_LINE:
  case GK_SHAPE_SIMPLE_LINE:
  case GK_SHAPE_MULTILINE:
  case GK_SHAPE_MULTI_SIMPLE_LINE: rc = clip_lines(s, rectangle.get(), r); break;
  case GK_SHAPE_AREA:
  case GK_SHAPE_MULTIAREA: rc = clip_areas(s, rectangle.get(), r); break;
  default: return GK_INVALID_KIND;
  }
  if (rc != GK_SUCCESS || r->kind == GK_SHAPE_NIL) return rc;
  rc = GksShapeVerify(r);
  if (rc == GK_SUCCESS) return rc;
  GksShapeMakeEmpty(r);
  return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
}

}  // namespace

extern "C" GK_ERROR_CODE GkShapeClip(GkShape *shape, const VL_ENVELOPE *envelope, GkShape *result) {
  if (!GksShapeIsActive(shape) || !GksShapeIsActive(result)) return GK_INVALID_SHAPE;
  if (envelope == nullptr) return GK_NULL_ARGUMENT;
  if (envelope->minx > envelope->maxx || envelope->miny > envelope->maxy) return GK_INVALID_ENVELOPE;
  if (GkpIsReadOnly(result)) return GK_READ_ONLY_SHAPE;
  return clip(shape, envelope, result);
}

// Reading area records of the stored binary form that are known to be
// valid, without ring splitting or verification.
#include <algorithm>
#include <new>
#include <vector>

#include "gk_binary.h"
#include "ops/gmath.h"
#include "shape/binary_record.h"
#include "shape/gks_shape.h"
#include "shape/record_reader.h"

namespace {

// Envelope and ranges over the entries, and the layout checks.
GK_ERROR_CODE finish(GkShape *shape) {
  if (shape->numPoints < 1) return GK_TOO_FEW_POINTS;
  if (shape->points == nullptr) return GK_NULL_ARGUMENT;
  const GkSysPoint *p = shape->points;
  if (GksIsSeparator(&p[0])) return GK_MISPLACED_SEPARATOR;
  GkSysEnvelope env{p[0].x, p[0].y, p[0].x, p[0].y};
  int64_t z[2] = {0, 0}, m[2] = {GK_NO_MEASURE, GK_NO_MEASURE};
  if (shape->zValues) z[0] = z[1] = shape->zValues[0];
  int32_t partStart = 0;
  for (int32_t i = 0; i <= shape->numPoints; ++i) {
    if (i == shape->numPoints || GksIsSeparator(&p[i])) {
      if (i - partStart < 4) return GK_TOO_FEW_POINTS;
      if (i < shape->numPoints) {
        if (shape->zValues) shape->zValues[i] = 0;
        if (shape->mValues) shape->mValues[i] = 0;
      }
      partStart = i + 1;
      continue;
    }
    env.minx = std::min(env.minx, p[i].x);
    env.miny = std::min(env.miny, p[i].y);
    env.maxx = std::max(env.maxx, p[i].x);
    env.maxy = std::max(env.maxy, p[i].y);
    if (shape->zValues) {
      z[0] = std::min(z[0], shape->zValues[i]);
      z[1] = std::max(z[1], shape->zValues[i]);
    }
    if (shape->mValues && shape->mValues[i] >= 0) {
      const int64_t v = shape->mValues[i];
      m[0] = m[0] == GK_NO_MEASURE ? v : std::min(m[0], v);
      m[1] = m[1] == GK_NO_MEASURE ? v : std::max(m[1], v);
    }
  }
  if (env.minx < 0 || env.miny < 0) return GK_COORD_OUT_OF_RANGE;
  shape->envelope = env;
  std::copy(z, z + 2, shape->zRange);
  std::copy(m, m + 2, shape->mRange);
  return GK_SUCCESS;
}

GK_ERROR_CODE read_trusted(const uint8_t *record, int32_t length, GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  if (record == nullptr) return GK_NULL_ARGUMENT;
  GksShapeMakeEmpty(shape);
  shape->kind = GK_SHAPE_AREA;

  gks::RecordReader rec(record, length);
  int32_t type = 0;
  if (!rec.i32(&type)) return GK_BUFFER_TOO_SMALL;
  const gks::TypeInfo info = gks::type_info(type);
  if (info.family != gks::Family::kArea) return GK_INVALID_KIND;
  gks::PartsRecord body;
  GK_ERROR_CODE rc = gks::parse_parts(rec, info, &body);
  if (rc != GK_SUCCESS) return rc;
  const int32_t p = body.parts(), n = body.points();
  rc = gks::prepare(shape, std::max(n + p, n / 3 * 4 + 4), info);
  if (rc != GK_SUCCESS) return rc;

  int32_t at = 0, parts = 0;
  for (int32_t k = 0; k < p; ++k) {
    const int32_t first = body.starts[static_cast<size_t>(k)];
    const int32_t count = body.count(k);
    // A hole joins the part before it: it is written over the separator
    // that would have preceded it.
    const int32_t ringAt = at;
    rc = gks::convert(shape, ringAt, count, body.xy.data() + 2 * first,
                      info.z ? body.z.data() + first : nullptr,
                      info.m ? body.m.data() + first : nullptr);
    if (rc != GK_SUCCESS) return rc;
    std::reverse(shape->points + ringAt, shape->points + ringAt + count);
    if (shape->zValues) std::reverse(shape->zValues + ringAt, shape->zValues + ringAt + count);
    if (shape->mValues) std::reverse(shape->mValues + ringAt, shape->mValues + ringAt + count);
    const bool hole = GksShellArea(shape->points + ringAt, shape->points + ringAt + count - 1) < 0.0;
    if (hole && parts == 0) return GK_INTEGRITY_ERROR;  // no outer ring to join
    if (hole) {
      // Move the ring back over the separator written before it.
      std::move(shape->points + ringAt, shape->points + ringAt + count, shape->points + ringAt - 1);
      if (shape->zValues) {
        std::move(shape->zValues + ringAt, shape->zValues + ringAt + count, shape->zValues + ringAt - 1);
      }
      if (shape->mValues) {
        std::move(shape->mValues + ringAt, shape->mValues + ringAt + count, shape->mValues + ringAt - 1);
      }
      at = ringAt - 1 + count;
    } else {
      ++parts;
      at = ringAt + count;
    }
    shape->points[at] = GkSysPoint{GK_SEPARATOR_X, 0};
    if (shape->zValues) shape->zValues[at] = 0;
    if (shape->mValues) shape->mValues[at] = GK_NO_MEASURE;
    ++at;
  }
  shape->numPoints = at - 1;  // the separator after the last ring is not counted
  rc = finish(shape);
  if (rc != GK_SUCCESS) return rc;
  shape->kind = parts > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
  shape->flags |= GK_TRUSTED_FLAG;
  return GK_SUCCESS;
}

}  // namespace

extern "C" GK_ERROR_CODE GkShapePolygonFromTrustedBinary(const uint8_t *record, int32_t length,
                                                         GkShape *shape) {
  try {
    return read_trusted(record, length, shape);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

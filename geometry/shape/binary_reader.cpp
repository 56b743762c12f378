// Reading shapes from the stored binary form. Every read is bounded by the
// record's length; counts are checked against it before anything is
// allocated.
#include <algorithm>
#include <new>
#include <vector>

#include "gk_binary.h"
#include "gk_shape.h"
#include "ops/gmath.h"
#include "ops/nvelop.h"
#include "shape/binary_record.h"
#include "shape/gks_rings.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"
#include "shape/record_reader.h"

namespace
{

using gks::Family;
using gks::TypeInfo;
using Record = gks::RecordReader;

GK_ERROR_CODE read_point(Record &rec, const TypeInfo &info, GkShape *shape)
{
  double v[4] = {};
  const int32_t count = 2 + (info.z ? 1 : 0) + (info.m ? 1 : 0);
  if (!rec.f64s(v, count))
    return GK_BUFFER_TOO_SMALL;
  GK_ERROR_CODE rc = gks::prepare(shape, 1, info);
  if (rc != GK_SUCCESS)
    return rc;
  rc =
      gks::convert(shape, 0, 1, v, info.z ? &v[2] : nullptr, info.m ? &v[info.z ? 3 : 2] : nullptr);
  if (rc != GK_SUCCESS)
    return rc;
  shape->numPoints = 1;
  shape->kind = GK_SHAPE_POINT;
  const GkSysPoint p = shape->points[0];
  shape->envelope = GkSysEnvelope{p.x, p.y, p.x, p.y};
  return GK_SUCCESS;
}

GK_ERROR_CODE read_multipoint(Record &rec, const TypeInfo &info, GkShape *shape)
{
  int32_t n = 0;
  if (!rec.has(32))
    return GK_BUFFER_TOO_SMALL;
  rec.skip(32);
  if (!rec.i32(&n))
    return GK_BUFFER_TOO_SMALL;
  if (n <= 0)
    return GK_TOO_FEW_POINTS;
  if (!rec.has(16 * int64_t{n} + gks::blocks_size(info, n)))
    return GK_BUFFER_TOO_SMALL;
  std::vector<double> xy(2 * static_cast<size_t>(n)), z, m;
  if (!rec.f64s(xy.data(), 2 * n) || !gks::read_blocks(rec, info, n, z, m)) {
    return GK_BUFFER_TOO_SMALL;
  }
  GK_ERROR_CODE rc = gks::prepare(shape, n, info);
  if (rc == GK_SUCCESS) {
    rc = gks::convert(shape, 0, n, xy.data(), info.z ? z.data() : nullptr,
                      info.m ? m.data() : nullptr);
  }
  if (rc != GK_SUCCESS)
    return rc;
  shape->numPoints = n;
  shape->kind = GK_SHAPE_MULTIPOINT;
  return GK_SUCCESS;
}

// Splits one ring read into entries at..at+count-1 at repeated vertices;
// the entries it adds shift what follows. Returns the new entry count.
GK_ERROR_CODE split_ring(GkShape *shape, int32_t at, int32_t count, int32_t *written)
{
  GkShape *ring = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(nullptr, &ring);
  if (rc != GK_SUCCESS)
    return rc;
  rc = GksShapeAllocate(ring, count, shape->zValues ? 1 : 0, shape->mValues ? 1 : 0);
  if (rc == GK_SUCCESS) {
    std::copy(shape->points + at, shape->points + at + count, ring->points);
    if (shape->zValues)
      std::copy(shape->zValues + at, shape->zValues + at + count, ring->zValues);
    if (shape->mValues)
      std::copy(shape->mValues + at, shape->mValues + at + count, ring->mValues);
    ring->numPoints = count;
    ring->kind = GK_SHAPE_AREA;
    rc = GksNvelop(ring);
  }
  if (rc == GK_SUCCESS)
    rc = GksParsePolys(ring);
  if (rc == GK_SUCCESS)
    rc = GksShapeAllocate(shape, at + ring->numPoints, 0, 0);
  if (rc == GK_SUCCESS) {
    const int32_t n = ring->numPoints;
    std::copy(ring->points, ring->points + n, shape->points + at);
    if (shape->zValues)
      std::copy(ring->zValues, ring->zValues + n, shape->zValues + at);
    if (shape->mValues)
      std::copy(ring->mValues, ring->mValues + n, shape->mValues + at);
    *written = n;
  }
  GkShapeFree(ring);
  return rc;
}

// The rings of an area record as read: where each begins among the entries
// and its signed area, which carries the orientation the record gives it.
struct RecordRings {
  std::vector<int32_t> firsts;
  std::vector<double> areas;
};

GK_ERROR_CODE read_parts(Record &rec, const TypeInfo &info, GkShape *shape,
                         RecordRings *rings = nullptr)
{
  gks::PartsRecord body;
  GK_ERROR_CODE rc = gks::parse_parts(rec, info, &body);
  if (rc != GK_SUCCESS)
    return rc;
  const int32_t p = body.parts(), n = body.points();
  const bool line = info.family == Family::kLine;
  rc = gks::prepare(shape, n + p, info);
  if (rc != GK_SUCCESS)
    return rc;
  int32_t at = 0;
  for (int32_t k = 0; k < p; ++k) {
    const int32_t first = body.starts[static_cast<size_t>(k)];
    const int32_t count = body.count(k);
    rc = GksShapeAllocate(shape, at + count + 1, 0, 0);
    if (rc == GK_SUCCESS) {
      rc = gks::convert(shape, at, count, body.xy.data() + 2 * first,
                        info.z ? body.z.data() + first : nullptr,
                        info.m ? body.m.data() + first : nullptr);
    }
    if (rc != GK_SUCCESS)
      return rc;
    if (line) {
      at += count;
      shape->points[at] = GkSysPoint{GK_SEPARATOR_X, 0};
      if (shape->zValues)
        shape->zValues[at] = 0;
      if (shape->mValues)
        shape->mValues[at] = GK_NO_MEASURE;
      ++at;
    } else {
      if (rings != nullptr && count > 0) {
        rings->firsts.push_back(at);
        rings->areas.push_back(GksShellArea(&shape->points[at], &shape->points[at + count - 1]));
      }
      int32_t written = 0;
      rc = split_ring(shape, at, count, &written);
      if (rc != GK_SUCCESS)
        return rc;
      at += written;
    }
  }
  shape->numPoints = at;
  return GK_SUCCESS;
}

GK_ERROR_CODE read_binary(const uint8_t *record, int32_t length, int32_t *type, GkShape *shape,
                          int32_t keepInvalid)
{
  if (!GksShapeIsActive(shape))
    return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(shape))
    return GK_READ_ONLY_SHAPE;
  if (record == nullptr || type == nullptr)
    return GK_NULL_ARGUMENT;
  GksShapeMakeEmpty(shape);
  Record rec(record, length);
  int32_t code = 0;
  if (!rec.i32(&code))
    return GK_BUFFER_TOO_SMALL;
  if (code == GK_BINARY_NIL) {
    *type = code;
    return GK_SUCCESS;
  }
  const TypeInfo info = gks::type_info(code);
  GK_ERROR_CODE rc = GK_INVALID_KIND;
  switch (info.family) {
  case Family::kPoint:
    rc = read_point(rec, info, shape);
    break;
  case Family::kMultipoint:
    rc = read_multipoint(rec, info, shape);
    break;
  case Family::kLine: {
    const Record start = rec;
    rc = read_parts(rec, info, shape);
    if (rc == GK_SUCCESS) {
      shape->kind = GK_SHAPE_SIMPLE_LINE;
      if (GksShapeVerify(shape) != GK_SUCCESS) {
        Record again = start;
        GksShapeMakeEmpty(shape);
        rc = read_parts(again, info, shape);
        if (rc == GK_SUCCESS) {
          shape->kind = GK_SHAPE_LINE;
          rc = GksShapeVerify(shape);
        }
      }
    }
    break;
  }
  case Family::kArea: {
    RecordRings rings;
    rc = read_parts(rec, info, shape, &rings);
    if (rc == GK_SUCCESS) {
      shape->kind = GK_SHAPE_AREA;
      rc = GksOrderOrientedShells(shape, static_cast<int32_t>(rings.firsts.size()),
                                  rings.firsts.data(), rings.areas.data());
    }
    if (rc == GK_SUCCESS)
      rc = GksShapeVerify(shape);
    break;
  }
  case Family::kUnknown:
    break;
  }
  if (rc == GK_SUCCESS) {
    *type = code;
  } else if (keepInvalid && info.family != Family::kUnknown) {
    shape->kind = gks::kind_of(info.family);
  }
  return rc;
}

} // namespace

extern "C" {

GK_ERROR_CODE GkShapeFromBinary(const uint8_t *record, int32_t length, int32_t *type,
                                GkShape *shape)
{
  return GkShapeFromBinaryByteOrder(record, length, type, shape, 0);
}

GK_ERROR_CODE GkShapeFromBinaryByteOrder(const uint8_t *record, int32_t length, int32_t *type,
                                         GkShape *shape, int32_t keepInvalid)
{
  try {
    return read_binary(record, length, type, shape, keepInvalid);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

} // extern "C"

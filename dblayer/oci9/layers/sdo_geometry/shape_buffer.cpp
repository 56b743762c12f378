// Type codes of the shape buffer and the bounded reading of its records.
#include "layers/sdo_geometry/shape_buffer.h"

#include <climits>

#include "gk_binary.h"

namespace sdo
{

ShapeFamily shape_family(int32_t type)
{
  switch (type & 0xff) {
  case GK_BINARY_NIL:
    return ShapeFamily::kNil;
  case GK_BINARY_POINT:
  case GK_BINARY_POINT_Z:
  case GK_BINARY_POINT_ZM:
  case GK_BINARY_POINT_M:
  case kGeneralPoint:
    return ShapeFamily::kPoint;
  case GK_BINARY_MULTIPOINT:
  case GK_BINARY_MULTIPOINT_ZM:
  case GK_BINARY_MULTIPOINT_Z:
  case GK_BINARY_MULTIPOINT_M:
  case kGeneralMultipoint:
    return ShapeFamily::kMultipoint;
  case GK_BINARY_LINE:
  case GK_BINARY_LINE_Z:
  case GK_BINARY_LINE_ZM:
  case GK_BINARY_LINE_M:
  case kGeneralLine:
    return ShapeFamily::kLine;
  case GK_BINARY_AREA:
  case GK_BINARY_AREA_ZM:
  case GK_BINARY_AREA_Z:
  case GK_BINARY_AREA_M:
  case kGeneralArea:
    return ShapeFamily::kArea;
  default:
    return ShapeFamily::kOther;
  }
}

ShapeTypeFlags shape_type_flags(int32_t type)
{
  const auto bits = static_cast<uint32_t>(type);
  ShapeTypeFlags flags{};
  switch (type) {
  case GK_BINARY_POINT_Z:
  case GK_BINARY_MULTIPOINT_Z:
  case GK_BINARY_LINE_Z:
  case GK_BINARY_AREA_Z:
    flags.z = true;
    break;
  case GK_BINARY_POINT_M:
  case GK_BINARY_MULTIPOINT_M:
  case GK_BINARY_LINE_M:
  case GK_BINARY_AREA_M:
    flags.m = true;
    break;
  case GK_BINARY_POINT_ZM:
  case GK_BINARY_MULTIPOINT_ZM:
  case GK_BINARY_LINE_ZM:
  case GK_BINARY_AREA_ZM:
    flags.z = flags.m = true;
    break;
  default:
    break;
  }
  flags.z = flags.z || (bits & kHasZBit) != 0;
  flags.m = flags.m || (bits & kHasMBit) != 0;
  flags.ids = (bits & kIdsBit) != 0;
  flags.curves = (bits & kCurvesBit) != 0;
  return flags;
}

int32_t plain_type_code(ShapeFamily family, bool z, bool m)
{
  static const int32_t kCodes[4][4] = {
      {GK_BINARY_POINT, GK_BINARY_POINT_Z, GK_BINARY_POINT_M, GK_BINARY_POINT_ZM},
      {GK_BINARY_MULTIPOINT, GK_BINARY_MULTIPOINT_Z, GK_BINARY_MULTIPOINT_M,
       GK_BINARY_MULTIPOINT_ZM},
      {GK_BINARY_LINE, GK_BINARY_LINE_Z, GK_BINARY_LINE_M, GK_BINARY_LINE_ZM},
      {GK_BINARY_AREA, GK_BINARY_AREA_Z, GK_BINARY_AREA_M, GK_BINARY_AREA_ZM}};
  const int variant = (z ? 1 : 0) + (m ? 2 : 0);
  switch (family) {
  case ShapeFamily::kPoint:
    return kCodes[0][variant];
  case ShapeFamily::kMultipoint:
    return kCodes[1][variant];
  case ShapeFamily::kLine:
    return kCodes[2][variant];
  case ShapeFamily::kArea:
    return kCodes[3][variant];
  default:
    return GK_BINARY_NIL;
  }
}

bool ShapeBufferReader::skip(int64_t bytes)
{
  if (!has(bytes))
    return false;
  cursor_ += bytes;
  return true;
}

bool ShapeBufferReader::i32(int32_t *value)
{
  if (!has(sizeof *value))
    return false;
  std::memcpy(value, cursor_, sizeof *value);
  cursor_ += sizeof *value;
  return true;
}

bool ShapeBufferReader::i32s(std::vector<int32_t> &values, int32_t count)
{
  if (count < 0 || !has(int64_t{count} * 4))
    return false;
  values.resize(static_cast<size_t>(count));
  if (count > 0)
    std::memcpy(values.data(), cursor_, values.size() * sizeof(int32_t));
  cursor_ += int64_t{count} * 4;
  return true;
}

bool ShapeBufferReader::f64s(std::vector<double> &values, int32_t count)
{
  if (count < 0 || !has(int64_t{count} * 8))
    return false;
  values.resize(static_cast<size_t>(count));
  if (count > 0)
    std::memcpy(values.data(), cursor_, values.size() * sizeof(double));
  cursor_ += int64_t{count} * 8;
  return true;
}

namespace
{

// A value block: its range, then one value per point.
bool read_block(ShapeBufferReader &reader, int32_t points, const uint8_t **range,
                std::vector<double> &values)
{
  *range = reader.position();
  return reader.skip(kRangeSize) && reader.f64s(values, points);
}

bool starts_rise_within(const std::vector<int32_t> &starts, int32_t points)
{
  int32_t previous = 0;
  for (const int32_t start : starts) {
    if (start < previous || start > points)
      return false;
    previous = start;
  }
  return true;
}

// Curve records in start order, each arc's two points in one part.
bool read_curves(ShapeBufferReader &reader, PartsBody *body)
{
  int32_t count = 0;
  if (!reader.i32(&count))
    return false;
  if (count <= 0)
    return true;
  if (!reader.has(int64_t{count} * kCurveRecordSize))
    return false;
  body->curve_starts.reserve(static_cast<size_t>(count));
  body->curve_bodies.reserve(static_cast<size_t>(count));
  int32_t part = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t start = 0;
    reader.i32(&start);
    body->curve_bodies.push_back(reader.position());
    reader.skip(kCurveBodySize);
    if (start < 0 || (i > 0 && start <= body->curve_starts.back()))
      return false;
    while (part < body->parts() && body->part_end(part) <= start)
      ++part;
    if (part == body->parts() || start < body->starts[static_cast<size_t>(part)] ||
        start + 1 >= body->part_end(part))
      return false;
    body->curve_starts.push_back(start);
  }
  return true;
}

} // namespace

bool read_parts_body(ShapeBufferReader &reader, const ShapeTypeFlags &flags, PartsBody *body)
{
  int32_t parts = 0, points = 0;
  body->box = reader.position();
  body->z_range = body->m_range = nullptr;
  if (!reader.skip(kBoxSize) || !reader.i32(&parts) || !reader.i32(&points))
    return false;
  if (points < 0 || points > INT32_MAX / 2 || !reader.i32s(body->starts, parts) ||
      !reader.f64s(body->xy, 2 * points) || !starts_rise_within(body->starts, points))
    return false;
  if (flags.z && !read_block(reader, points, &body->z_range, body->z))
    return false;
  if (flags.m && !read_block(reader, points, &body->m_range, body->m))
    return false;
  if (flags.ids && !reader.i32s(body->ids, points))
    return false;
  return !flags.curves || read_curves(reader, body);
}

} // namespace sdo

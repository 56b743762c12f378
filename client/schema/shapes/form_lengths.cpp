// Walks of the well-known binary and stored binary headers: each count is
// checked against the bytes left before the bytes it declares are counted,
// so a reader never looks past the shape the counts describe.
#include "schema/shapes/form_lengths.h"

#include "gk_binary.h"

#include <cstring>
#include <utility>

namespace vls::shapes
{
namespace
{

// A cursor over the bytes available.
class Walk
{
public:
  Walk(const uint8_t *bytes, int64_t available) : bytes_(bytes), left_(available) {}

  bool has(int64_t n) const
  {
    return n >= 0 && n <= left_;
  }
  bool skip(int64_t n)
  {
    if (!has(n))
      return false;
    used_ += n;
    left_ -= n;
    return true;
  }
  // A 32-bit value in machine order (swap) or reversed.
  bool u32(uint32_t *value, bool reversed)
  {
    if (!has(4))
      return false;
    uint8_t b[4];
    std::memcpy(b, bytes_ + used_, 4);
    if (reversed) {
      std::swap(b[0], b[3]);
      std::swap(b[1], b[2]);
    }
    std::memcpy(value, b, 4);
    return skip(4);
  }
  bool byte(uint8_t *value)
  {
    if (!has(1))
      return false;
    *value = bytes_[used_];
    return skip(1);
  }
  int64_t used() const
  {
    return used_;
  }

private:
  const uint8_t *bytes_;
  int64_t left_;
  int64_t used_ = 0;
};

constexpr uint32_t wkb_point = 1;
constexpr uint32_t wkb_line = 2;
constexpr uint32_t wkb_polygon = 3;
constexpr uint32_t wkb_multipolygon = 6;

// Byte order and type of the next geometry.
GK_ERROR_CODE wkb_header(Walk &walk, bool *reversed, uint32_t *type)
{
  uint8_t order = 0;
  if (!walk.byte(&order))
    return GK_BUFFER_TOO_SMALL;
  if (order == 0 || order == '0')
    *reversed = true;
  else if (order == 1 || order == '1')
    *reversed = false;
  else
    return GK_INVALID_BYTE_ORDER;
  return walk.u32(type, *reversed) ? GK_SUCCESS : GK_BUFFER_TOO_SMALL;
}

// `count` items of at least `each` bytes must fit before they are walked.
bool fits(const Walk &walk, uint32_t count, int64_t each)
{
  return walk.has(int64_t{count} * each);
}

GK_ERROR_CODE wkb_points(Walk &walk, bool reversed)
{
  uint32_t n = 0;
  if (!walk.u32(&n, reversed) || !walk.skip(16 * int64_t{n}))
    return GK_BUFFER_TOO_SMALL;
  return GK_SUCCESS;
}

GK_ERROR_CODE wkb_rings(Walk &walk, bool reversed)
{
  uint32_t rings = 0;
  if (!walk.u32(&rings, reversed) || !fits(walk, rings, 4))
    return GK_BUFFER_TOO_SMALL;
  for (uint32_t i = 0; i < rings; ++i)
    if (const GK_ERROR_CODE status = wkb_points(walk, reversed); status != GK_SUCCESS)
      return status;
  return GK_SUCCESS;
}

// The body of a simple geometry after its header.
GK_ERROR_CODE wkb_body(Walk &walk, bool reversed, uint32_t type)
{
  switch (type) {
  case wkb_point:
    return walk.skip(16) ? GK_SUCCESS : GK_BUFFER_TOO_SMALL;
  case wkb_line:
    return wkb_points(walk, reversed);
  case wkb_polygon:
    return wkb_rings(walk, reversed);
  default:
    return GK_INVALID_GEOMETRY_TYPE;
  }
}

GK_ERROR_CODE wkb_walk(Walk &walk)
{
  bool reversed = false;
  uint32_t type = 0;
  if (const GK_ERROR_CODE status = wkb_header(walk, &reversed, &type); status != GK_SUCCESS)
    return status;
  if (type >= wkb_point && type <= wkb_polygon)
    return wkb_body(walk, reversed, type);
  if (type > wkb_polygon && type <= wkb_multipolygon) {
    uint32_t members = 0;
    // Every member has at least its 5-byte header.
    if (!walk.u32(&members, reversed) || !fits(walk, members, 5))
      return GK_BUFFER_TOO_SMALL;
    for (uint32_t i = 0; i < members; ++i) {
      bool member_reversed = false;
      uint32_t member_type = 0;
      GK_ERROR_CODE status = wkb_header(walk, &member_reversed, &member_type);
      if (status == GK_SUCCESS)
        status = wkb_body(walk, member_reversed, member_type);
      if (status != GK_SUCCESS)
        return status;
    }
    return GK_SUCCESS;
  }
  return GK_INVALID_GEOMETRY_TYPE;
}

bool binary_has_z(int32_t type)
{
  return type == GK_BINARY_POINT_Z || type == GK_BINARY_POINT_ZM ||
         type == GK_BINARY_MULTIPOINT_Z || type == GK_BINARY_MULTIPOINT_ZM ||
         type == GK_BINARY_LINE_Z || type == GK_BINARY_LINE_ZM || type == GK_BINARY_AREA_Z ||
         type == GK_BINARY_AREA_ZM;
}

bool binary_has_m(int32_t type)
{
  return type == GK_BINARY_POINT_M || type == GK_BINARY_POINT_ZM ||
         type == GK_BINARY_MULTIPOINT_M || type == GK_BINARY_MULTIPOINT_ZM ||
         type == GK_BINARY_LINE_M || type == GK_BINARY_LINE_ZM || type == GK_BINARY_AREA_M ||
         type == GK_BINARY_AREA_ZM;
}

// Bytes of the z and measure blocks (a range, then one value a point).
int64_t value_blocks(int32_t type, int64_t n)
{
  return ((binary_has_z(type) ? 1 : 0) + (binary_has_m(type) ? 1 : 0)) * (16 + 8 * n);
}

enum class BinaryFamily { nil, point, multipoint, parts, unknown };

BinaryFamily binary_family(int32_t type)
{
  switch (type) {
  case GK_BINARY_NIL:
    return BinaryFamily::nil;
  case GK_BINARY_POINT:
  case GK_BINARY_POINT_Z:
  case GK_BINARY_POINT_M:
  case GK_BINARY_POINT_ZM:
    return BinaryFamily::point;
  case GK_BINARY_MULTIPOINT:
  case GK_BINARY_MULTIPOINT_Z:
  case GK_BINARY_MULTIPOINT_M:
  case GK_BINARY_MULTIPOINT_ZM:
    return BinaryFamily::multipoint;
  case GK_BINARY_LINE:
  case GK_BINARY_LINE_Z:
  case GK_BINARY_LINE_M:
  case GK_BINARY_LINE_ZM:
  case GK_BINARY_AREA:
  case GK_BINARY_AREA_Z:
  case GK_BINARY_AREA_M:
  case GK_BINARY_AREA_ZM:
  case GK_BINARY_GENERAL_LINE:
  case GK_BINARY_GENERAL_AREA:
    return BinaryFamily::parts;
  default:
    return BinaryFamily::unknown;
  }
}

GK_ERROR_CODE binary_walk(Walk &walk)
{
  uint32_t code = 0;
  if (!walk.u32(&code, false))
    return GK_BUFFER_TOO_SMALL;
  const int32_t type = static_cast<int32_t>(code);
  switch (binary_family(type)) {
  case BinaryFamily::nil:
  case BinaryFamily::unknown:
    return GK_SUCCESS; // the geometry library reads the code and answers
  case BinaryFamily::point:
    // x, y, then z and the measure when the type has them; no ranges.
    return walk.skip(8 * (2 + (binary_has_z(type) ? 1 : 0) + (binary_has_m(type) ? 1 : 0)))
               ? GK_SUCCESS
               : GK_BUFFER_TOO_SMALL;
  case BinaryFamily::multipoint: {
    uint32_t n = 0;
    if (!walk.skip(32) || !walk.u32(&n, false))
      return GK_BUFFER_TOO_SMALL;
    // A negative count is left to the library, which refuses it.
    const int64_t points = static_cast<int32_t>(n) > 0 ? int64_t{n} : 0;
    return walk.skip(16 * points + value_blocks(type, points)) ? GK_SUCCESS : GK_BUFFER_TOO_SMALL;
  }
  case BinaryFamily::parts: {
    uint32_t p = 0;
    uint32_t n = 0;
    if (!walk.skip(32) || !walk.u32(&p, false) || !walk.u32(&n, false))
      return GK_BUFFER_TOO_SMALL;
    const int64_t parts = static_cast<int32_t>(p) > 0 ? int64_t{p} : 0;
    const int64_t points = static_cast<int32_t>(n) > 0 ? int64_t{n} : 0;
    return walk.skip(4 * parts + 16 * points + value_blocks(type, points)) ? GK_SUCCESS
                                                                           : GK_BUFFER_TOO_SMALL;
  }
  }
  return GK_SUCCESS;
}

template <typename Walker>
GK_ERROR_CODE walked_length(const uint8_t *bytes, int64_t available, int32_t *length, Walker walker)
{
  *length = 0;
  if (bytes == nullptr)
    return GK_SUCCESS;
  Walk walk(bytes, available < INT32_MAX ? available : INT32_MAX);
  const GK_ERROR_CODE status = walker(walk);
  *length = static_cast<int32_t>(walk.used());
  return status;
}

} // namespace

GK_ERROR_CODE wkb_length(const uint8_t *bytes, int64_t available, int32_t *length)
{
  return walked_length(bytes, available, length, wkb_walk);
}

GK_ERROR_CODE binary_length(const uint8_t *bytes, int64_t available, int32_t *length)
{
  return walked_length(bytes, available, length, binary_walk);
}

} // namespace vls::shapes

int32_t VLS_shape_wkb_trace_length(const char *bytes)
{
  int32_t length = 0;
  vls::shapes::wkb_length(reinterpret_cast<const uint8_t *>(bytes), vls::shapes::unbounded_form,
                          &length);
  return length;
}

int32_t VLS_shape_binary_trace_length(const char *bytes)
{
  int32_t length = 0;
  vls::shapes::binary_length(reinterpret_cast<const uint8_t *>(bytes), vls::shapes::unbounded_form,
                             &length);
  return length;
}

// Shape buffers between host and opposite byte order, in place.
#include <algorithm>
#include <cstring>

#include "layers/sdo_geometry/sdo_geometry.h"
#include "layers/sdo_geometry/shape_buffer.h"
#include "vlm_dbshape_byte_order.h"

namespace
{

void swap_values(uint8_t *bytes, int32_t count, int32_t width)
{
  for (int32_t i = 0; i < count; ++i, bytes += width)
    std::reverse(bytes, bytes + width);
}

// The body of a record, swapped value by value within its bytes.
class Swapper
{
public:
  Swapper(uint8_t *begin, int32_t size)
      : at_(begin), end_(begin + (size > 0 && begin != nullptr ? size : 0))
  {
  }
  bool doubles(int64_t count)
  {
    return values(count, 8);
  }
  bool ints(int64_t count)
  {
    return values(count, 4);
  }
  // A count, read before or after its swap by the direction.
  bool count(int32_t direction, int32_t *value)
  {
    if (end_ - at_ < 4)
      return false;
    if (direction == DB_SWAP_FROM_OPPOSITE_ORDER)
      SwapInt(at_, 1);
    std::memcpy(value, at_, sizeof *value);
    if (direction != DB_SWAP_FROM_OPPOSITE_ORDER)
      SwapInt(at_, 1);
    at_ += 4;
    return *value >= 0;
  }
  // A value block: its range and `count` values.
  bool block(int32_t count)
  {
    return doubles(int64_t{count} + 2);
  }
  // A curve record: its start index and body.
  bool curve()
  {
    if (end_ - at_ < sdo::kCurveRecordSize)
      return false;
    ints(1);
    SwapBytes(&at_);
    return true;
  }

private:
  bool values(int64_t count, int32_t width)
  {
    if (count < 0 || count > (end_ - at_) / width)
      return false;
    swap_values(at_, static_cast<int32_t>(count), width);
    at_ += count * width;
    return true;
  }

  uint8_t *at_;
  uint8_t *end_;
};

int32_t result(bool swapped)
{
  return swapped ? 0 : SDO_INVALID_SHAPE;
}

} // namespace

extern "C" {

void SwapShort(void *values, int32_t count)
{
  swap_values(static_cast<uint8_t *>(values), count, 2);
}

void SwapInt(void *values, int32_t count)
{
  swap_values(static_cast<uint8_t *>(values), count, 4);
}

void SwapFloat(void *values, int32_t count)
{
  SwapInt(values, count);
}

void SwapDouble(void *values, int32_t count)
{
  swap_values(static_cast<uint8_t *>(values), count, 8);
}

void SwapBytes(uint8_t **cursor)
{
  uint8_t *body = *cursor;
  SwapInt(body, 1);
  SwapDouble(body + 4, 2);
  SwapInt(body + 20, 1);
  *cursor = body + sdo::kCurveBodySize;
}

int32_t SwapPoint(uint8_t *body, int32_t size, int32_t flags)
{
  Swapper swap(body, size);
  return result(swap.doubles(2 + ((flags & DB_SWAP_HAS_Z) != 0) + ((flags & DB_SWAP_HAS_M) != 0)) &&
                ((flags & DB_SWAP_HAS_IDS) == 0 || swap.ints(1)));
}

int32_t SwapMultipoint(uint8_t *body, int32_t size, int32_t flags, int32_t direction)
{
  Swapper swap(body, size);
  int32_t points = 0;
  return result(swap.doubles(4) && swap.count(direction, &points) &&
                swap.doubles(2 * int64_t{points}) &&
                ((flags & DB_SWAP_HAS_Z) == 0 || swap.block(points)) &&
                ((flags & DB_SWAP_HAS_M) == 0 || swap.block(points)) &&
                ((flags & DB_SWAP_HAS_IDS) == 0 || swap.ints(points)));
}

int32_t SwapMultipart(uint8_t *body, int32_t size, int32_t flags, int32_t curves, int32_t direction)
{
  Swapper swap(body, size);
  int32_t parts = 0, points = 0, curve_count = 0;
  if (!swap.doubles(4) || !swap.count(direction, &parts) || !swap.count(direction, &points) ||
      !swap.ints(parts) || !swap.doubles(2 * int64_t{points}) ||
      ((flags & DB_SWAP_HAS_Z) != 0 && !swap.block(points)) ||
      ((flags & DB_SWAP_HAS_M) != 0 && !swap.block(points)) ||
      ((flags & DB_SWAP_HAS_IDS) != 0 && !swap.ints(points)))
    return SDO_INVALID_SHAPE;
  if (!curves)
    return 0;
  if (!swap.count(direction, &curve_count))
    return SDO_INVALID_SHAPE;
  for (int32_t i = 0; i < curve_count; ++i) {
    if (!swap.curve())
      return SDO_INVALID_SHAPE;
  }
  return 0;
}

int32_t SwapShapefileBuffer(uint8_t *buffer, int32_t size, int32_t direction)
{
  if (buffer == nullptr || size < 4)
    return SDO_INVALID_SHAPE;
  int32_t type = 0;
  if (direction == DB_SWAP_FROM_OPPOSITE_ORDER)
    SwapInt(buffer, 1);
  std::memcpy(&type, buffer, sizeof type);
  if (direction != DB_SWAP_FROM_OPPOSITE_ORDER)
    SwapInt(buffer, 1);
  const sdo::ShapeTypeFlags kind = sdo::shape_type_flags(type);
  const int32_t flags = (kind.m ? DB_SWAP_HAS_M : 0) | (kind.z ? DB_SWAP_HAS_Z : 0) |
                        (kind.ids ? DB_SWAP_HAS_IDS : 0);
  uint8_t *body = buffer + 4;
  const int32_t rest = size - 4;
  switch (type & 0xff) { // the families by their plain and general codes
  case 1:
  case 9:
  case 11:
  case 21:
  case 52:
    return SwapPoint(body, rest, flags);
  case 8:
  case 18:
  case 20:
  case 28:
  case 53:
    return SwapMultipoint(body, rest, flags, direction);
  case 3:
  case 5:
  case 10:
  case 13:
  case 15:
  case 19:
  case 23:
  case 25:
  case 31:
  case 32:
  case 50:
  case 51:
  case 54:
    return SwapMultipart(body, rest, flags, kind.curves, direction);
  default:
    return 0;
  }
}

} // extern "C"

#include "records/shape_codec.h"

#include "status/qran_status.h"

#include <algorithm>
#include <cstdlib>

namespace
{

[[noreturn]] void RaiseBadShape(int32_t info)
{
  RaiseQranX(1, 24, info, "Shape");
}

// The bytes of a shape being decoded, bounds-checked.
class ShapeBytes
{
public:
  ShapeBytes(const uint8_t *bytes, int32_t available) : m_bytes(bytes), m_available(available) {}

  uint8_t operator[](int32_t index) const
  {
    if (index < 0 || index >= m_available)
      RaiseBadShape(index);
    return m_bytes[index];
  }
  // Raises unless the first `size` bytes are available.
  void Require(int32_t size) const
  {
    if (size > m_available)
      RaiseBadShape(size);
  }
  int32_t I32(int32_t index) const
  {
    const uint32_t value = static_cast<uint32_t>((*this)[index]) |
                           static_cast<uint32_t>((*this)[index + 1]) << 8 |
                           static_cast<uint32_t>((*this)[index + 2]) << 16 |
                           static_cast<uint32_t>((*this)[index + 3]) << 24;
    return static_cast<int32_t>(value);
  }

private:
  const uint8_t *m_bytes;
  int32_t m_available;
};

int32_t Scaled(int32_t value, int32_t shift)
{
  return static_cast<int32_t>(static_cast<int64_t>(value) * (int64_t{1} << shift));
}

int32_t Signed9(uint8_t byte, bool negative)
{
  return negative ? byte - 256 : byte;
}

// A 13-bit offset from bytes b1..b3 (x from b1 and b2's high nibble, y from
// b3 and b2's low nibble) with their bit 12 from the flags.
_ESIPoint Absolute(const ShapeBytes &s, int32_t at, bool x_bit12, bool y_bit12,
                   const ShapeFrame &frame)
{
  const int32_t x = s[at] + (s[at + 1] >> 4) * 256 + (x_bit12 ? 4096 : 0);
  const int32_t y = s[at + 2] + (s[at + 1] & 0x0F) * 256 + (y_bit12 ? 4096 : 0);
  return {frame.origin.x + Scaled(x, frame.shift), frame.origin.y - Scaled(y, frame.shift)};
}

_ESIPoint Moved(_ESIPoint point, int32_t dx, int32_t dy, int32_t shift)
{
  return {point.x + Scaled(dx, shift), point.y + Scaled(dy, shift)};
}

void CheckCount(int32_t count, const ShapeFrame &frame)
{
  if (count > frame.max_points)
    RaiseQranX(1, 24, count, "Shape points");
}

int32_t UnpackShape00(const ShapeBytes &s, const ShapeFrame &frame, std::vector<_ESIPoint> &out)
{
  const uint8_t head = s[0];
  const bool bit1 = (head & 0x02) != 0;
  const bool bit0 = (head & 0x01) != 0;
  const _ESIPoint first = Absolute(s, 1, (head & 0x08) != 0, (head & 0x04) != 0, frame);
  _ESIPoint second;
  int32_t size = 6;
  switch ((head >> 4) & 0x03) {
  case 0:
    second = Moved(first, Signed9(s[4], bit1), Signed9(s[5], bit0), frame.shift);
    break;
  case 1: {
    const int32_t dx = s[5] + (s[4] >> 5) * 256 - (bit1 ? 2048 : 0);
    const int32_t dy = (s[4] & 0x1F) - (bit0 ? 32 : 0);
    second = Moved(first, dx, dy, frame.shift);
    break;
  }
  case 2: {
    const int32_t dx = (s[4] & 0x1F) - (bit1 ? 32 : 0);
    const int32_t dy = s[5] + (s[4] >> 5) * 256 - (bit0 ? 2048 : 0);
    second = Moved(first, dx, dy, frame.shift);
    break;
  }
  default:
    second = Absolute(s, 4, bit1, bit0, frame);
    size = 7;
    break;
  }
  CheckCount(2, frame);
  s.Require(size);
  out = {first, second};
  return size;
}

int32_t UnpackShape01(const ShapeBytes &s, const ShapeFrame &frame, std::vector<_ESIPoint> &out)
{
  const uint8_t head = s[0];
  const _ESIPoint first = Absolute(s, 1, (head & 0x20) != 0, (head & 0x10) != 0, frame);
  const _ESIPoint second = Moved(first, Signed9(s[4], (head & 0x08) != 0),
                                 Signed9(s[5], (head & 0x04) != 0), frame.shift);
  const _ESIPoint third = Moved(second, Signed9(s[6], (head & 0x02) != 0),
                                Signed9(s[7], (head & 0x01) != 0), frame.shift);
  CheckCount(3, frame);
  out = {first, second, third};
  return 8;
}

int32_t UnpackShape10(const ShapeBytes &s, const ShapeFrame &frame, std::vector<_ESIPoint> &out)
{
  const int32_t further = s[0] & 0x3F;
  const int32_t count = further + 2;
  CheckCount(count, frame);
  const int32_t flag_bytes = (3 * further + 12) / 8;
  int32_t flag = 0;
  auto next_flag = [&]() {
    const bool set = (s[1 + flag / 8] >> (flag % 8) & 1) != 0;
    ++flag;
    return set;
  };
  int32_t at = 1 + flag_bytes;
  out.clear();
  out.reserve(static_cast<size_t>(count));
  const bool x_bit12 = next_flag();
  const bool y_bit12 = next_flag();
  out.push_back(Absolute(s, at, x_bit12, y_bit12, frame));
  at += 3;
  for (int32_t i = 1; i < count; ++i) {
    const bool delta = next_flag();
    const bool x_flag = next_flag();
    const bool y_flag = next_flag();
    if (delta) {
      out.push_back(Moved(out.back(), Signed9(s[at], x_flag), Signed9(s[at + 1], y_flag),
                          frame.shift));
      at += 2;
    } else {
      out.push_back(Absolute(s, at, x_flag, y_flag, frame));
      at += 3;
    }
  }
  return at;
}

int32_t UnpackShape11(const ShapeBytes &s, const ShapeFrame &frame, std::vector<_ESIPoint> &out)
{
  const int32_t count = ((s[0] << 8) | s[1]) & 0x3FFF;
  CheckCount(count, frame);
  const int32_t size = 2 + 8 * count;
  s.Require(size);
  const int64_t half = frame.shift > 0 ? int64_t{1} << (frame.shift - 1) : 0;
  const int64_t mask = ~((int64_t{1} << frame.shift) - 1);
  auto rounded = [&](int32_t value) {
    const int64_t result = (static_cast<int64_t>(value) + half) & mask;
    return static_cast<int32_t>(std::min<int64_t>(result, int64_t{INT32_MAX} & mask));
  };
  out.clear();
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    out.push_back({rounded(s.I32(2 + 8 * i)), rounded(s.I32(6 + 8 * i))});
  return size;
}

// Version 1: a running 16-bit value, moved by a signed byte or replaced.
int16_t Step(int16_t running, const ShapeBytes &s, int32_t &at, bool relative)
{
  if (relative)
    return static_cast<int16_t>(running + static_cast<int8_t>(s[at++]));
  const int16_t value = static_cast<int16_t>(s[at] | s[at + 1] << 8);
  at += 2;
  return value;
}

} // namespace

void ShapeKindSize(const uint8_t *bytes, int32_t available, int32_t &count, int32_t &size)
{
  const ShapeBytes s(bytes, available);
  switch (s[0] >> 6) {
  case 0:
    count = 2;
    size = ((s[0] >> 4) & 0x03) == 3 ? 7 : 6;
    break;
  case 1:
    count = 3;
    size = 8;
    break;
  case 2: {
    const int32_t further = s[0] & 0x3F;
    count = further + 2;
    size = 1 + (3 * further + 12) / 8 + 3 * count;
    break;
  }
  default:
    count = ((s[0] << 8) | s[1]) & 0x3FFF;
    size = 8 * count + 2;
    break;
  }
}

int32_t UnpackShape(const uint8_t *bytes, int32_t available, const ShapeFrame &frame,
                    std::vector<_ESIPoint> &points)
{
  const ShapeBytes s(bytes, available);
  switch (s[0] >> 6) {
  case 0:
    return UnpackShape00(s, frame, points);
  case 1:
    return UnpackShape01(s, frame, points);
  case 2:
    return UnpackShape10(s, frame, points);
  default:
    return UnpackShape11(s, frame, points);
  }
}

int32_t UnpackArc(const uint8_t *bytes, int32_t available, const ShapeFrame &frame,
                  std::vector<_ESIPoint> &points)
{
  const ShapeBytes s(bytes, available);
  const uint8_t head = s[0];
  points.clear();
  if ((head & 0x80) != 0) {
    const int32_t count = ((head << 8) | s[1]) & 0x1FFF;
    CheckCount(count, frame);
    const int32_t size = 2 + 8 * count;
    s.Require(size);
    points.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
      points.push_back({s.I32(2 + 8 * i), s.I32(6 + 8 * i)});
    return size;
  }
  const bool long_form = (head & 0x40) != 0;
  const int32_t count = long_form ? head & 0x3F : head & 0x03;
  CheckCount(count, frame);
  const int32_t flag_bytes = long_form ? (count + 3) / 4 : 0;
  int32_t at = 1 + flag_bytes;
  if (count == 0)
    return at;
  // Flags: two per further point (x, then y), from bit 0 of the flag bytes
  // in the long form, from bit 2 of the first byte in the short form.
  auto flag = [&](int32_t index) {
    if (long_form)
      return (s[1 + index / 8] >> (index % 8) & 1) != 0;
    return (head >> (2 + index) & 1) != 0;
  };
  int16_t x = static_cast<int16_t>(s[at] | s[at + 1] << 8);
  int16_t y = static_cast<int16_t>(s[at + 2] | s[at + 3] << 8);
  at += 4;
  auto place = [&]() {
    return _ESIPoint{frame.origin.x + 8 * x, frame.origin.y + 8 * y};
  };
  points.push_back(place());
  for (int32_t i = 1; i < count; ++i) {
    x = Step(x, s, at, flag(2 * (i - 1)));
    y = Step(y, s, at, flag(2 * (i - 1) + 1));
    points.push_back(place());
  }
  return at;
}

bool LocOnSegment(_ESIPoint p, _ESIPoint a, _ESIPoint b, _ESIPoint t)
{
  const int64_t low_x = std::min(a.x, b.x), high_x = std::max(a.x, b.x);
  const int64_t low_y = std::min(a.y, b.y), high_y = std::max(a.y, b.y);
  if (p.x < low_x - t.x || p.x > high_x + t.x || p.y < low_y - t.y || p.y > high_y + t.y)
    return false;
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  const int64_t px = static_cast<int64_t>(p.x) - a.x;
  const int64_t py = static_cast<int64_t>(p.y) - a.y;
  if (std::llabs(dx) < std::llabs(dy))
    return dy != 0 && std::llabs(py * dx / dy - px) <= t.x;
  return dx != 0 && std::llabs(px * dy / dx - py) <= t.y;
}

// The shape buffer that the Oracle Spatial conversion reads and writes: the
// stored binary form in host byte order with the general type codes, their
// flag bits, the point ids and the curve block. Every read stays within the
// bytes given. Hidden from the library's exported symbols.
#pragma once

#include <stdint.h>

#include <cstring>
#include <vector>

#pragma GCC visibility push(hidden)

namespace sdo
{

// General type codes (low byte of the type code).
constexpr int32_t kGeneralLine = 50;
constexpr int32_t kGeneralArea = 51;
constexpr int32_t kGeneralPoint = 52;
constexpr int32_t kGeneralMultipoint = 53;

// Flag bits of a type code.
constexpr uint32_t kHasZBit = 0x80000000u;
constexpr uint32_t kHasMBit = 0x40000000u;
constexpr uint32_t kCurvesBit = 0x20000000u;
constexpr uint32_t kIdsBit = 0x10000000u;

// A curve record: start point index, segment type, centre x, centre y,
// direction bits. Arcs are read from the body behind the start index.
constexpr int32_t kCurveRecordSize = 28;
constexpr int32_t kCurveBodySize = 24;
constexpr int32_t kArcSegment = 1;

// Bytes of the type code, the bounding box, and a value block's range.
constexpr int32_t kTypeSize = 4;
constexpr int32_t kBoxSize = 32;
constexpr int32_t kRangeSize = 16;

enum class ShapeFamily { kNil, kPoint, kMultipoint, kLine, kArea, kOther };

// The family of a type code, by its low byte.
ShapeFamily shape_family(int32_t type);

// What a type code says the record carries.
struct ShapeTypeFlags {
  bool z;
  bool m;
  bool ids;
  bool curves;
};
ShapeTypeFlags shape_type_flags(int32_t type);
// The plain type code of a point, multipoint, line or area family with or
// without z values and measures.
int32_t plain_type_code(ShapeFamily family, bool z, bool m);

// Host-order values from a byte range, never past its end.
class ShapeBufferReader
{
public:
  ShapeBufferReader(const uint8_t *begin, int32_t size)
      : cursor_(begin), end_(begin + (size > 0 && begin != nullptr ? size : 0))
  {
  }
  bool has(int64_t bytes) const
  {
    return bytes >= 0 && bytes <= end_ - cursor_;
  }
  const uint8_t *position() const
  {
    return cursor_;
  }
  bool skip(int64_t bytes);
  bool i32(int32_t *value);
  bool i32s(std::vector<int32_t> &values, int32_t count);
  bool f64s(std::vector<double> &values, int32_t count);

private:
  const uint8_t *cursor_;
  const uint8_t *end_;
};

// Host-order values appended to a growing byte vector.
class ShapeBufferWriter
{
public:
  void i32(int32_t value)
  {
    put(&value, sizeof value);
  }
  void f64(double value)
  {
    put(&value, sizeof value);
  }
  void f64s(const std::vector<double> &values)
  {
    put(values.data(), values.size() * sizeof(double));
  }
  void i32s(const std::vector<int32_t> &values)
  {
    put(values.data(), values.size() * sizeof(int32_t));
  }
  void bytes(const uint8_t *data, size_t count)
  {
    put(data, count);
  }
  const std::vector<uint8_t> &data() const
  {
    return bytes_;
  }

private:
  void put(const void *data, size_t count)
  {
    const size_t at = bytes_.size();
    bytes_.resize(at + count);
    if (count > 0)
      std::memcpy(bytes_.data() + at, data, count);
  }
  std::vector<uint8_t> bytes_;
};

// The body of a line or area record behind its type code. Part starts rise
// within the points; each curve starts at a point whose next point lies in
// the same part, and curves follow each other by start index.
struct PartsBody {
  const uint8_t *box;     // the 32 bytes of the bounding box
  const uint8_t *z_range; // the 16 bytes of the z range, or null
  const uint8_t *m_range;
  std::vector<int32_t> starts;
  std::vector<double> xy;
  std::vector<double> z; // one per point when the type has z values
  std::vector<double> m;
  std::vector<int32_t> ids;
  std::vector<int32_t> curve_starts;
  std::vector<const uint8_t *> curve_bodies; // each at its segment type

  int32_t parts() const
  {
    return static_cast<int32_t>(starts.size());
  }
  int32_t points() const
  {
    return static_cast<int32_t>(xy.size() / 2);
  }
  // One past the last point of part k.
  int32_t part_end(int32_t k) const
  {
    return k + 1 < parts() ? starts[static_cast<size_t>(k) + 1] : points();
  }
  int32_t curves() const
  {
    return static_cast<int32_t>(curve_starts.size());
  }
};

// Reads the body that follows the type code; a negative curve count counts
// as none. false when a count or index does not fit the bytes or the points.
bool read_parts_body(ShapeBufferReader &reader, const ShapeTypeFlags &flags, PartsBody *body);

} // namespace sdo

#pragma GCC visibility pop

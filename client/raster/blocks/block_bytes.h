// Big-endian writing and bounded reading of band blocks.
#ifndef VLM_RASTER_BLOCK_BYTES_H
#define VLM_RASTER_BLOCK_BYTES_H

#include <bit>
#include <cstdint>
#include <cstring>

namespace band_block
{

constexpr int32_t kLengthWord = 4;

class Writer
{
public:
  explicit Writer(unsigned char *at) : start_(at), at_(at) {}
  void u32(uint32_t value)
  {
    for (int shift = 24; shift >= 0; shift -= 8)
      *at_++ = static_cast<unsigned char>(value >> shift);
  }
  void i32(int32_t value)
  {
    u32(static_cast<uint32_t>(value));
  }
  void u16(uint16_t value)
  {
    *at_++ = static_cast<unsigned char>(value >> 8);
    *at_++ = static_cast<unsigned char>(value);
  }
  void f64(double value)
  {
    const auto bits = std::bit_cast<uint64_t>(value);
    u32(static_cast<uint32_t>(bits >> 32));
    u32(static_cast<uint32_t>(bits));
  }
  void byte(unsigned char value)
  {
    *at_++ = value;
  }
  void bytes(const void *from, int64_t count)
  {
    if (count > 0)
      std::memcpy(at_, from, static_cast<size_t>(count));
    at_ += count;
  }
  int64_t written() const
  {
    return at_ - start_;
  }

private:
  unsigned char *start_;
  unsigned char *at_;
};

// Every read checks what remains; a failed read leaves its target alone
// and every later read fails too.
class Reader
{
public:
  Reader(const void *block, int32_t length)
      : at_(static_cast<const unsigned char *>(block)), left_(length < 0 ? 0 : length)
  {
  }
  bool u32(uint32_t *value)
  {
    if (!take(4))
      return false;
    *value = uint32_t{at_[-4]} << 24 | uint32_t{at_[-3]} << 16 | uint32_t{at_[-2]} << 8 |
             uint32_t{at_[-1]};
    return true;
  }
  bool i32(int32_t *value)
  {
    uint32_t raw;
    if (!u32(&raw))
      return false;
    *value = static_cast<int32_t>(raw);
    return true;
  }
  bool u16(uint16_t *value)
  {
    if (!take(2))
      return false;
    *value = static_cast<uint16_t>(at_[-2] << 8 | at_[-1]);
    return true;
  }
  bool f64(double *value)
  {
    uint32_t high, low;
    if (!u32(&high) || !u32(&low))
      return false;
    *value = std::bit_cast<double>(uint64_t{high} << 32 | low);
    return true;
  }
  bool byte(unsigned char *value)
  {
    if (!take(1))
      return false;
    *value = at_[-1];
    return true;
  }
  bool bytes(void *to, int64_t count)
  {
    const unsigned char *from = at_;
    if (!take(count))
      return false;
    if (count > 0)
      std::memcpy(to, from, static_cast<size_t>(count));
    return true;
  }
  bool skip(int64_t count)
  {
    return take(count);
  }
  int64_t left() const
  {
    return left_;
  }
  bool failed() const
  {
    return failed_;
  }

private:
  bool take(int64_t count)
  {
    if (failed_ || count < 0 || count > left_) {
      failed_ = true;
      return false;
    }
    at_ += count;
    left_ -= count;
    return true;
  }
  const unsigned char *at_;
  int64_t left_;
  bool failed_ = false;
};

} // namespace band_block

#endif

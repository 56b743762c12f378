// Export file bytes built by hand, item by item, for the header tests.
#ifndef VLM_EXPORT_TESTS_XDR_BYTES_H
#define VLM_EXPORT_TESTS_XDR_BYTES_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class XdrBytes
{
public:
  XdrBytes &raw(std::initializer_list<int> bytes)
  {
    for (int b : bytes)
      bytes_.push_back(static_cast<unsigned char>(b));
    return *this;
  }
  XdrBytes &u32(uint32_t value)
  {
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes_.push_back(static_cast<unsigned char>(value >> shift));
    return *this;
  }
  XdrBytes &i32(int32_t value)
  {
    return u32(static_cast<uint32_t>(value));
  }
  XdrBytes &f64(double value)
  {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    u32(static_cast<uint32_t>(bits >> 32));
    return u32(static_cast<uint32_t>(bits));
  }
  XdrBytes &text(const std::string &value)
  {
    u32(static_cast<uint32_t>(value.size()));
    return opaque(value, value.size());
  }
  // `count` bytes of value (zero-filled), padded to 4.
  XdrBytes &opaque(const std::string &value, size_t count)
  {
    for (size_t i = 0; i < count; ++i)
      bytes_.push_back(i < value.size() ? static_cast<unsigned char>(value[i]) : 0);
    while (bytes_.size() % 4 != 0)
      bytes_.push_back(0);
    return *this;
  }
  // The 20-byte volume header of a single-volume file.
  XdrBytes &volume_header(int major, int minor, int patch, int sub)
  {
    return raw(
        {'V', 'L', 'M', 'X', major, minor, patch, 10, 'S', 0, 0, sub, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  const std::vector<unsigned char> &bytes() const
  {
    return bytes_;
  }

private:
  std::vector<unsigned char> bytes_;
};

#endif

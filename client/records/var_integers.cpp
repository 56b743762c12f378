// varLONG and varINT64: sign and magnitude in 7-bit groups, the first
// byte carrying the sign and 6 bits.
#include "records/var_integers.h"

#include "vlm_compressed_feature.h"

namespace
{

unsigned char *encode(bool negative, uint64_t magnitude, unsigned char *out)
{
  unsigned char first = static_cast<unsigned char>(magnitude & 0x3f);
  if (negative)
    first |= 0x40;
  if (magnitude > 63)
    first |= 0x80;
  *out++ = first;
  magnitude >>= 6;
  while (magnitude != 0) {
    unsigned char next = static_cast<unsigned char>(magnitude & 0x7f);
    if (magnitude > 127)
      next |= 0x80;
    *out++ = next;
    magnitude >>= 7;
  }
  return out;
}

uint64_t magnitude_of(int64_t value)
{
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? 0 - bits : bits;
}

// Reads sign and magnitude; nullptr when the value runs past `end`, past
// `max_bytes` or above `limit` (the largest negative magnitude; positive
// values stay one below it).
const unsigned char *decode(const unsigned char *p, const unsigned char *end, int max_bytes,
                            uint64_t limit, bool *negative, uint64_t *magnitude)
{
  if (p >= end)
    return nullptr;
  unsigned char byte = *p++;
  *negative = (byte & 0x40) != 0;
  unsigned __int128 value = byte & 0x3f;
  int shift = 6;
  for (int count = 1; (byte & 0x80) != 0; ++count) {
    if (count == max_bytes || p >= end)
      return nullptr;
    byte = *p++;
    value |= static_cast<unsigned __int128>(byte & 0x7f) << shift;
    shift += 7;
  }
  if (value > limit || (!*negative && value == limit))
    return nullptr;
  *magnitude = static_cast<uint64_t>(value);
  return p;
}

int32_t size_of(uint64_t magnitude, int max_bytes)
{
  int32_t size = 1;
  for (magnitude >>= 6; magnitude != 0 && size < max_bytes; magnitude >>= 7)
    ++size;
  return size;
}

} // namespace

namespace varint
{

const unsigned char *decode32(const unsigned char *source, const unsigned char *end, int32_t *value)
{
  bool negative = false;
  uint64_t magnitude = 0;
  const unsigned char *next =
      decode(source, end, VLS_VARLONG_MAX_SIZE, uint64_t{1} << 31, &negative, &magnitude);
  if (next != nullptr)
    *value = static_cast<int32_t>(static_cast<uint32_t>(negative ? 0 - magnitude : magnitude));
  return next;
}

const unsigned char *decode64(const unsigned char *source, const unsigned char *end, int64_t *value)
{
  bool negative = false;
  uint64_t magnitude = 0;
  const unsigned char *next =
      decode(source, end, VLS_VARINT64_MAX_SIZE, uint64_t{1} << 63, &negative, &magnitude);
  if (next != nullptr)
    *value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return next;
}

} // namespace varint

extern "C" unsigned char *VLS_encode_varLONG(int32_t value, unsigned char *destination)
{
  return encode(value < 0, magnitude_of(value), destination);
}

extern "C" unsigned char *VLS_encode_varINT64(int64_t value, unsigned char *destination)
{
  return encode(value < 0, magnitude_of(value), destination);
}

extern "C" const unsigned char *VLS_decode_varLONG(const unsigned char *source, int32_t *value)
{
  const unsigned char *next = varint::decode32(source, source + VLS_VARLONG_MAX_SIZE, value);
  if (next != nullptr)
    return next;
  *value = 0;
  return source + VLS_VARLONG_MAX_SIZE;
}

extern "C" const unsigned char *VLS_decode_varINT64(const unsigned char *source, int64_t *value)
{
  const unsigned char *next = varint::decode64(source, source + VLS_VARINT64_MAX_SIZE, value);
  if (next != nullptr)
    return next;
  *value = 0;
  return source + VLS_VARINT64_MAX_SIZE;
}

extern "C" int32_t VLS_size_varLONG_array(const int32_t *values, int32_t n)
{
  int32_t size = 0;
  for (int32_t i = 0; i < n; ++i)
    size += size_of(magnitude_of(values[i]), VLS_VARLONG_MAX_SIZE);
  return size;
}

extern "C" int32_t VLS_size_varINT64_array(const int64_t *values, int32_t n)
{
  int32_t size = 0;
  for (int32_t i = 0; i < n; ++i)
    size += size_of(magnitude_of(values[i]), VLS_VARINT64_MAX_SIZE);
  return size;
}

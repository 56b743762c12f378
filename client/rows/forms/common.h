// The forms of a row image are plain stores and loads over the block,
// native (native.h) and XDR (xdr.h). Nothing in them checks room: the
// caller checks a whole row, or a whole part of one, before it stores or
// loads. What both forms share: the sizes of the fixed parts of
// identifiers and bands, the order of a date's fields, and stores, loads
// and copies.
#ifndef VLM_ROWS_FORMS_COMMON_H
#define VLM_ROWS_FORMS_COMMON_H

#include <cstdint>
#include <cstring>
#include <ctime>

namespace rowforms
{

constexpr int32_t kUuidSize = 38;
constexpr int32_t kBandNameSize = 64;
constexpr int32_t kBandWords = 10;
constexpr int32_t kBandValuesSize = kBandWords * 4 + 2 * 8 + 2 * 4 + 4 * 8;

inline int32_t padded(int32_t count)
{
  return (count + 3) & ~3;
}

// The nine date fields in their image order.
inline void date_fields(const struct tm *d, int32_t *out)
{
  out[0] = d->tm_sec;
  out[1] = d->tm_min;
  out[2] = d->tm_hour;
  out[3] = d->tm_mday;
  out[4] = d->tm_mon;
  out[5] = d->tm_year;
  out[6] = d->tm_wday;
  out[7] = d->tm_yday;
  out[8] = d->tm_isdst;
}

inline void set_date_fields(struct tm *d, const int32_t *in)
{
  std::memset(d, 0, sizeof *d);
  d->tm_sec = in[0];
  d->tm_min = in[1];
  d->tm_hour = in[2];
  d->tm_mday = in[3];
  d->tm_mon = in[4];
  d->tm_year = in[5];
  d->tm_wday = in[6];
  d->tm_yday = in[7];
  d->tm_isdst = in[8];
}

template <typename T> T load(const unsigned char *p)
{
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <typename T> void store(unsigned char *p, T value)
{
  std::memcpy(p, &value, sizeof value);
}

// Copies `count` bytes (at least 0). Values are mostly short: up to 64
// bytes go inline as a few moves that may overlap, longer ones to memcpy.
inline void copy(void *to, const void *from, int32_t count)
{
  auto *d = static_cast<unsigned char *>(to);
  const auto *s = static_cast<const unsigned char *>(from);
  using Chunk = unsigned char[16];
  if (count > 64) {
    std::memcpy(d, s, static_cast<size_t>(count));
  } else if (count > 32) {
    Chunk a, b, c, e;
    std::memcpy(a, s, 16);
    std::memcpy(b, s + 16, 16);
    std::memcpy(c, s + count - 32, 16);
    std::memcpy(e, s + count - 16, 16);
    std::memcpy(d, a, 16);
    std::memcpy(d + 16, b, 16);
    std::memcpy(d + count - 32, c, 16);
    std::memcpy(d + count - 16, e, 16);
  } else if (count > 16) {
    Chunk a, e;
    std::memcpy(a, s, 16);
    std::memcpy(e, s + count - 16, 16);
    std::memcpy(d, a, 16);
    std::memcpy(d + count - 16, e, 16);
  } else if (count >= 8) {
    const auto a = load<uint64_t>(s), b = load<uint64_t>(s + count - 8);
    store(d, a);
    store(d + count - 8, b);
  } else if (count >= 4) {
    const auto a = load<uint32_t>(s), b = load<uint32_t>(s + count - 4);
    store(d, a);
    store(d + count - 4, b);
  } else {
    for (int32_t i = 0; i < count; ++i)
      d[i] = s[i];
  }
}

} // namespace rowforms

#endif

// The two forms of a row image as plain stores and loads over the block:
// native (little-endian, packed) and XDR (RFC 4506 big-endian 4-byte
// units, opaque data padded with zeros to a multiple of 4). Nothing here
// checks room: the caller checks a whole row, or a whole part of one,
// before it stores or loads.
#ifndef VLM_ROWS_ROW_FORMS_H
#define VLM_ROWS_ROW_FORMS_H

#include "vlm_raster_records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "native images are little-endian");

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

struct Native {
  static constexpr int32_t short_size = 2;
  static constexpr int32_t date_size = 44;
  static constexpr int32_t uuid_size = kUuidSize;
  static constexpr int32_t band_name_size = 4 + kBandNameSize;
  static int32_t text_size(int32_t length)
  {
    return 4 + length + 1;
  }
  static int32_t raw_size(int32_t count)
  {
    return count;
  }
  static int32_t units_size(int32_t count)
  {
    return count * 2;
  }

  struct Writer {
    unsigned char *p;

    void i16(int16_t v)
    {
      put(v);
    }
    void i32(int32_t v)
    {
      put(v);
    }
    void u32(uint32_t v)
    {
      put(v);
    }
    void i64(int64_t v)
    {
      put(v);
    }
    void f32(float v)
    {
      put(v);
    }
    void f64(double v)
    {
      put(v);
    }
    template <typename T> void put(T v)
    {
      store(p, v);
      p += sizeof v;
    }
    void bytes(const void *from, int32_t count)
    {
      copy(p, from, count);
      p += count;
    }
    void shorts(const int16_t *values, int32_t count)
    {
      bytes(values, std::max(count, 0) * 2); // a negative count is none
    }
    void words(const int32_t *values, int32_t count)
    {
      bytes(values, std::max(count, 0) * 4);
    }
    void raw(const void *from, int32_t count)
    {
      bytes(from, count);
    }
    // The count (length + 1), the characters and the NUL.
    void text(const char *value, int32_t length)
    {
      i32(length + 1);
      bytes(value, length);
      *p++ = 0;
    }
    void date(const struct tm *d)
    {
      int32_t image[11] = {};
      date_fields(d, image);
      bytes(image, sizeof image);
    }
    void uuid(const char *value)
    {
      std::memset(p, 0, kUuidSize);
      std::memcpy(p, value, strnlen(value, kUuidSize));
      p += kUuidSize;
    }
    void units(const uint16_t *values, int32_t count)
    {
      bytes(values, count * 2);
    }
    void band_name(const char *name)
    {
      i32(kBandNameSize);
      std::memset(p, 0, kBandNameSize);
      std::memcpy(p, name, strnlen(name, kBandNameSize - 1));
      p += kBandNameSize;
    }
  };

  struct Reader {
    const unsigned char *p;

    int16_t i16()
    {
      return get<int16_t>();
    }
    int32_t i32()
    {
      return get<int32_t>();
    }
    uint32_t u32()
    {
      return get<uint32_t>();
    }
    int64_t i64()
    {
      return get<int64_t>();
    }
    float f32()
    {
      return get<float>();
    }
    double f64()
    {
      return get<double>();
    }
    template <typename T> T get()
    {
      const T value = load<T>(p);
      p += sizeof value;
      return value;
    }
    void bytes(void *to, int32_t count)
    {
      copy(to, p, count);
      p += count;
    }
    void shorts(int16_t *values, int32_t count)
    {
      bytes(values, std::max(count, 0) * 2); // a negative count is none
    }
    void words(int32_t *values, int32_t count)
    {
      bytes(values, std::max(count, 0) * 4);
    }
    void raw(void *to, int32_t count)
    {
      bytes(to, count);
    }
    void skip_raw(int32_t count)
    {
      p += count;
    }
    void date(struct tm *d)
    {
      int32_t image[11];
      bytes(image, sizeof image);
      set_date_fields(d, image);
    }
    void uuid(char *buffer)
    {
      bytes(buffer, kUuidSize);
      buffer[kUuidSize] = '\0';
    }
    void units(uint16_t *values, int32_t count)
    {
      bytes(values, count * 2);
    }
  };
};

struct Xdr {
  static constexpr int32_t short_size = 4;
  static constexpr int32_t date_size = 36;
  static constexpr int32_t uuid_size = 40;
  // An upper bound: the name travels as a string of at most 63 characters.
  static constexpr int32_t band_name_size = 4 + 4 + kBandNameSize;
  static int32_t text_size(int32_t length)
  {
    return 4 + 4 + padded(length);
  }
  static int32_t raw_size(int32_t count)
  {
    return padded(count);
  }
  static int32_t units_size(int32_t count)
  {
    return count * 4;
  }

  struct Writer {
    unsigned char *p;

    void u32(uint32_t v)
    {
      store(p, __builtin_bswap32(v));
      p += 4;
    }
    void i32(int32_t v)
    {
      u32(static_cast<uint32_t>(v));
    }
    void i16(int16_t v)
    {
      i32(v);
    }
    void u64(uint64_t v)
    {
      store(p, __builtin_bswap64(v));
      p += 8;
    }
    void i64(int64_t v)
    {
      u64(static_cast<uint64_t>(v));
    }
    void f32(float v)
    {
      u32(load<uint32_t>(reinterpret_cast<const unsigned char *>(&v)));
    }
    void f64(double v)
    {
      u64(load<uint64_t>(reinterpret_cast<const unsigned char *>(&v)));
    }
    void shorts(const int16_t *values, int32_t count)
    {
      for (int32_t i = 0; i < count; ++i)
        i16(values[i]);
    }
    void words(const int32_t *values, int32_t count)
    {
      for (int32_t i = 0; i < count; ++i)
        i32(values[i]);
    }
    // Opaque bytes: the padding is written first as one zero unit, which
    // the bytes then partly cover.
    void raw(const void *from, int32_t count)
    {
      const int32_t whole = padded(count);
      if (whole != count)
        store<uint32_t>(p + whole - 4, 0);
      copy(p, from, count);
      p += whole;
    }
    // The count (length + 1), then the XDR string.
    void text(const char *value, int32_t length)
    {
      i32(length + 1);
      i32(length);
      raw(value, length);
    }
    void date(const struct tm *d)
    {
      int32_t image[9];
      date_fields(d, image);
      words(image, 9);
    }
    void uuid(const char *value)
    {
      std::memset(p, 0, 40);
      std::memcpy(p, value, strnlen(value, kUuidSize));
      p += 40;
    }
    void units(const uint16_t *values, int32_t count)
    {
      for (int32_t i = 0; i < count; ++i)
        u32(values[i]);
    }
    void band_name(const char *name)
    {
      i32(kBandNameSize);
      const auto length = static_cast<int32_t>(strnlen(name, kBandNameSize - 1));
      i32(length);
      raw(name, length);
    }
  };

  struct Reader {
    const unsigned char *p;

    uint32_t u32()
    {
      const uint32_t v = __builtin_bswap32(load<uint32_t>(p));
      p += 4;
      return v;
    }
    int32_t i32()
    {
      return static_cast<int32_t>(u32());
    }
    int16_t i16()
    {
      return static_cast<int16_t>(i32());
    }
    uint64_t u64()
    {
      const uint64_t v = __builtin_bswap64(load<uint64_t>(p));
      p += 8;
      return v;
    }
    int64_t i64()
    {
      return static_cast<int64_t>(u64());
    }
    float f32()
    {
      const uint32_t bits = u32();
      return load<float>(reinterpret_cast<const unsigned char *>(&bits));
    }
    double f64()
    {
      const uint64_t bits = u64();
      return load<double>(reinterpret_cast<const unsigned char *>(&bits));
    }
    void shorts(int16_t *values, int32_t count)
    {
      for (int32_t i = 0; i < count; ++i)
        values[i] = i16();
    }
    void words(int32_t *values, int32_t count)
    {
      for (int32_t i = 0; i < count; ++i)
        values[i] = i32();
    }
    // Opaque bytes and their padding.
    void raw(void *to, int32_t count)
    {
      copy(to, p, count);
      p += padded(count);
    }
    void skip_raw(int32_t count)
    {
      p += padded(count);
    }
    void date(struct tm *d)
    {
      int32_t image[9];
      words(image, 9);
      set_date_fields(d, image);
    }
    void uuid(char *buffer)
    {
      std::memcpy(buffer, p, kUuidSize);
      buffer[kUuidSize] = '\0';
      p += 40;
    }
    void units(uint16_t *values, int32_t count)
    {
      for (int32_t i = 0; i < count; ++i)
        values[i] = static_cast<uint16_t>(u32());
    }
  };
};

} // namespace rowforms

#endif

// The XDR form of a row image (RFC 4506): big-endian 4-byte units, a
// short as a whole unit, opaque data padded with zeros to a multiple of 4.
#ifndef VLM_ROWS_FORMS_XDR_H
#define VLM_ROWS_FORMS_XDR_H

#include "rows/forms/common.h"

#include <cstdint>
#include <cstring>
#include <ctime>

namespace rowforms
{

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

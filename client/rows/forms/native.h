// The native form of a row image: little-endian and packed, a text with
// its count and NUL, opaque bytes as they are.
#ifndef VLM_ROWS_FORMS_NATIVE_H
#define VLM_ROWS_FORMS_NATIVE_H

#include "rows/forms/common.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "native images are little-endian");

namespace rowforms
{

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

} // namespace rowforms

#endif

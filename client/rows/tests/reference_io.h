// The reference's writers of row image values in the two forms, one value
// at a time: a native cursor over a block (little-endian, packed) and an
// XDR memory stream through the system's XDR routines. Every operation
// checks the room it needs and returns false instead of passing the end.
#ifndef VLM_ROWS_TESTS_REFERENCE_IO_H
#define VLM_ROWS_TESTS_REFERENCE_IO_H

#include "vlm_xdrmem.h"

#include <rpc/xdr.h>

#include <cstdint>
#include <cstring>
#include <ctime>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "native images are little-endian");

namespace reference
{

constexpr int32_t kDateImageSize = 44;
constexpr int32_t kUuidSize = 38;
constexpr int32_t kBandNameSize = 64;

inline int32_t padded(int32_t count)
{
  return (count + 3) & ~3;
}

// Native cursor: `at` moves from the block start towards `end`.
struct NativeIo {
  unsigned char *base;
  int32_t at;
  int32_t end;

  int32_t left() const
  {
    return end - at;
  }
  bool put(const void *bytes, int32_t count)
  {
    if (count < 0 || count > left())
      return false;
    if (count > 0)
      std::memcpy(base + at, bytes, static_cast<size_t>(count));
    at += count;
    return true;
  }
  template <typename T> bool put_value(T value)
  {
    return put(&value, sizeof value);
  }

  bool i16(int16_t v)
  {
    return put_value(v);
  }
  bool i32(int32_t v)
  {
    return put_value(v);
  }
  bool u32(uint32_t v)
  {
    return put_value(v);
  }
  bool i64(int64_t v)
  {
    return put_value(v);
  }
  bool f32(float v)
  {
    return put_value(v);
  }
  bool f64(double v)
  {
    return put_value(v);
  }

  // Raw bytes whose count the caller sends itself; no padding natively.
  bool raw(const void *bytes, int32_t count)
  {
    return put(bytes, count);
  }

  // A text of `length` characters as its count (length + 1) and the bytes
  // with the NUL.
  bool text(const char *value, int32_t length)
  {
    const char nul = '\0';
    return i32(length + 1) && put(value, length) && put(&nul, 1);
  }
  static int32_t text_size(int32_t length)
  {
    return 4 + length + 1;
  }

  bool date(const struct tm *d)
  {
    const int32_t image[11] = {d->tm_sec,   d->tm_min,  d->tm_hour, d->tm_mday,
                               d->tm_mon,   d->tm_year, d->tm_wday, d->tm_yday,
                               d->tm_isdst, 0,          0};
    return put(image, sizeof image);
  }
  static constexpr int32_t date_size = kDateImageSize;

  bool uuid(const char *value)
  {
    char image[kUuidSize] = {};
    std::memcpy(image, value, strnlen(value, kUuidSize));
    return put(image, kUuidSize);
  }
  static constexpr int32_t uuid_size = kUuidSize;

  // 16-bit units, no count.
  bool units(const uint16_t *values, int32_t count)
  {
    return put(values, count * 2);
  }
  static int32_t units_size(int32_t count)
  {
    return count * 2;
  }

  // A band name: the count 64 and the 64-byte field.
  bool band_name(const char *name)
  {
    char field[kBandNameSize] = {};
    std::memcpy(field, name, strnlen(name, kBandNameSize - 1));
    return i32(kBandNameSize) && put(field, kBandNameSize);
  }
  static constexpr int32_t band_name_size = 4 + kBandNameSize;

  static constexpr int32_t short_size = 2;
  static int32_t raw_size(int32_t count)
  {
    return count;
  }
};

// XDR memory stream over the block; the stream's direction is the buffer's.
struct XdrIo {
  XDR *xdrs;

  bool i16(int16_t v)
  {
    return xdr_int16_t(xdrs, &v);
  }
  bool i32(int32_t v)
  {
    return xdr_int32_t(xdrs, &v);
  }
  bool u32(uint32_t v)
  {
    return xdr_uint32_t(xdrs, &v);
  }
  bool i64(int64_t v)
  {
    return xdr_int64_t(xdrs, &v);
  }
  bool f32(float v)
  {
    return xdr_float(xdrs, &v);
  }
  bool f64(double v)
  {
    return xdr_double(xdrs, &v);
  }

  // Raw bytes and the zero padding to a multiple of 4.
  bool raw(const void *bytes, int32_t count)
  {
    return count >= 0 && XDRMEM_write_block(xdrs, bytes, count) == 0;
  }

  // The count (length + 1), then the XDR string.
  bool text(const char *value, int32_t length)
  {
    char *cursor = const_cast<char *>(value); // encoding never writes through it
    return i32(length + 1) && xdr_string(xdrs, &cursor, static_cast<u_int>(length));
  }
  static int32_t text_size(int32_t length)
  {
    return 4 + 4 + padded(length);
  }

  bool date(const struct tm *d)
  {
    return XDRMEM_write_date(xdrs, d) == 0;
  }
  static constexpr int32_t date_size = 36;

  bool uuid(const char *value)
  {
    return XDRMEM_write_uuid(xdrs, value) == 0;
  }
  static constexpr int32_t uuid_size = 40;

  bool units(const uint16_t *values, int32_t count)
  {
    return XDRMEM_write_nstring(xdrs, count, values) == 0;
  }
  static int32_t units_size(int32_t count)
  {
    return count * 4;
  }

  bool band_name(const char *name)
  {
    char field[kBandNameSize] = {};
    std::memcpy(field, name, strnlen(name, kBandNameSize - 1));
    char *cursor = field;
    return i32(kBandNameSize) && xdr_string(xdrs, &cursor, kBandNameSize - 1);
  }
  static constexpr int32_t band_name_size = 4 + 4 + kBandNameSize;

  static constexpr int32_t short_size = 4;
  static int32_t raw_size(int32_t count)
  {
    return padded(count);
  }

  int32_t position() const
  {
    return static_cast<int32_t>(xdr_getpos(xdrs));
  }
  bool set_position(int32_t position)
  {
    return position >= 0 && xdr_setpos(xdrs, static_cast<u_int>(position));
  }
};

} // namespace reference

#endif

// Primitive images of the row buffer in its two encodings: a native cursor
// over the block (little-endian, packed) and an XDR memory stream. Every
// operation checks the room it needs and returns false instead of passing
// the end.
#ifndef VLM_ROWS_ROW_IMAGE_H
#define VLM_ROWS_ROW_IMAGE_H

#include "vlm_xdrmem.h"

#include <rpc/xdr.h>

#include <cstdint>
#include <cstring>
#include <ctime>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "native images are little-endian");

namespace rowimage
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

  int32_t left() const { return end - at; }
  bool skip(int32_t count)
  {
    if (count < 0 || count > left())
      return false;
    at += count;
    return true;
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
  bool get(void *bytes, int32_t count)
  {
    if (count < 0 || count > left())
      return false;
    if (count > 0)
      std::memcpy(bytes, base + at, static_cast<size_t>(count));
    at += count;
    return true;
  }
  template <typename T> bool put_value(T value) { return put(&value, sizeof value); }
  template <typename T> bool get_value(T *value) { return get(value, sizeof *value); }

  bool i16(int16_t v) { return put_value(v); }
  bool i32(int32_t v) { return put_value(v); }
  bool u32(uint32_t v) { return put_value(v); }
  bool i64(int64_t v) { return put_value(v); }
  bool f32(float v) { return put_value(v); }
  bool f64(double v) { return put_value(v); }
  bool get_i16(int16_t *v) { return get_value(v); }
  bool get_i32(int32_t *v) { return get_value(v); }
  bool get_u32(uint32_t *v) { return get_value(v); }
  bool get_i64(int64_t *v) { return get_value(v); }
  bool get_f32(float *v) { return get_value(v); }
  bool get_f64(double *v) { return get_value(v); }

  // Raw bytes whose count the caller sends itself; no padding natively.
  bool raw(const void *bytes, int32_t count) { return put(bytes, count); }
  bool get_raw(void *bytes, int32_t count) { return get(bytes, count); }
  bool skip_raw(int32_t count) { return skip(count); }

  // A text of `length` characters as its count (length + 1) and the bytes
  // with the NUL.
  bool text(const char *value, int32_t length)
  {
    const char nul = '\0';
    return i32(length + 1) && put(value, length) && put(&nul, 1);
  }
  static int32_t text_size(int32_t length) { return 4 + length + 1; }

  bool date(const struct tm *d)
  {
    const int32_t image[11] = {d->tm_sec,  d->tm_min,  d->tm_hour, d->tm_mday, d->tm_mon, d->tm_year,
                               d->tm_wday, d->tm_yday, d->tm_isdst, 0,         0};
    return put(image, sizeof image);
  }
  bool get_date(struct tm *d)
  {
    int32_t image[11];
    if (!get(image, sizeof image))
      return false;
    std::memset(d, 0, sizeof *d);
    d->tm_sec = image[0];
    d->tm_min = image[1];
    d->tm_hour = image[2];
    d->tm_mday = image[3];
    d->tm_mon = image[4];
    d->tm_year = image[5];
    d->tm_wday = image[6];
    d->tm_yday = image[7];
    d->tm_isdst = image[8];
    return true;
  }
  static constexpr int32_t date_size = kDateImageSize;

  bool uuid(const char *value)
  {
    char image[kUuidSize] = {};
    std::memcpy(image, value, strnlen(value, kUuidSize));
    return put(image, kUuidSize);
  }
  bool get_uuid(char *buffer)
  {
    if (!get(buffer, kUuidSize))
      return false;
    buffer[kUuidSize] = '\0';
    return true;
  }
  static constexpr int32_t uuid_size = kUuidSize;

  // 16-bit units, no count.
  bool units(const uint16_t *values, int32_t count) { return put(values, count * 2); }
  bool get_units(uint16_t *values, int32_t count) { return get(values, count * 2); }
  static int32_t units_size(int32_t count) { return count * 2; }

  // A band name: the count 64 and the 64-byte field.
  bool band_name(const char *name)
  {
    char field[kBandNameSize] = {};
    std::memcpy(field, name, strnlen(name, kBandNameSize - 1));
    return i32(kBandNameSize) && put(field, kBandNameSize);
  }
  bool get_band_name(char *name)
  {
    int32_t count = 0;
    if (!get_i32(&count) || count != kBandNameSize || !get(name, kBandNameSize))
      return false;
    name[kBandNameSize - 1] = '\0';
    return true;
  }
  static constexpr int32_t band_name_size = 4 + kBandNameSize;

  static constexpr int32_t short_size = 2;
  static int32_t raw_size(int32_t count) { return count; }

  int32_t position() const { return at; }
};

// XDR memory stream over the block; the stream's direction is the buffer's.
struct XdrIo {
  XDR *xdrs;
  int32_t limit; // bytes of the stream

  int32_t left() const { return limit - position(); }

  bool i16(int16_t v) { return xdr_int16_t(xdrs, &v); }
  bool i32(int32_t v) { return xdr_int32_t(xdrs, &v); }
  bool u32(uint32_t v) { return xdr_uint32_t(xdrs, &v); }
  bool i64(int64_t v) { return xdr_int64_t(xdrs, &v); }
  bool f32(float v) { return xdr_float(xdrs, &v); }
  bool f64(double v) { return xdr_double(xdrs, &v); }
  bool get_i16(int16_t *v) { return xdr_int16_t(xdrs, v); }
  bool get_i32(int32_t *v) { return xdr_int32_t(xdrs, v); }
  bool get_u32(uint32_t *v) { return xdr_uint32_t(xdrs, v); }
  bool get_i64(int64_t *v) { return xdr_int64_t(xdrs, v); }
  bool get_f32(float *v) { return xdr_float(xdrs, v); }
  bool get_f64(double *v) { return xdr_double(xdrs, v); }

  // Raw bytes and the zero padding to a multiple of 4.
  bool raw(const void *bytes, int32_t count)
  {
    return count >= 0 && XDRMEM_write_block(xdrs, bytes, count) == 0;
  }
  bool get_raw(void *bytes, int32_t count)
  {
    return count >= 0 && XDRMEM_read_block(xdrs, bytes, count) == 0;
  }
  bool skip_raw(int32_t count)
  {
    if (count < 0)
      return false;
    const u_int target = xdr_getpos(xdrs) + static_cast<u_int>(padded(count));
    return target >= xdr_getpos(xdrs) && xdr_setpos(xdrs, target);
  }

  // The count (length + 1), then the XDR string.
  bool text(const char *value, int32_t length)
  {
    char *cursor = const_cast<char *>(value); // encoding never writes through it
    return i32(length + 1) && xdr_string(xdrs, &cursor, static_cast<u_int>(length));
  }
  static int32_t text_size(int32_t length) { return 4 + 4 + padded(length); }

  bool date(const struct tm *d) { return XDRMEM_write_date(xdrs, d) == 0; }
  bool get_date(struct tm *d) { return XDRMEM_read_date(xdrs, d) == 0; }
  static constexpr int32_t date_size = 36;

  bool uuid(const char *value) { return XDRMEM_write_uuid(xdrs, value) == 0; }
  bool get_uuid(char *buffer) { return XDRMEM_read_uuid(xdrs, buffer) == 0; }
  static constexpr int32_t uuid_size = 40;

  bool units(const uint16_t *values, int32_t count)
  {
    return XDRMEM_write_nstring(xdrs, count, values) == 0;
  }
  bool get_units(uint16_t *values, int32_t count)
  {
    return XDRMEM_read_nstring(xdrs, count, values) == 0;
  }
  static int32_t units_size(int32_t count) { return count * 4; }

  bool band_name(const char *name)
  {
    char field[kBandNameSize] = {};
    std::memcpy(field, name, strnlen(name, kBandNameSize - 1));
    char *cursor = field;
    return i32(kBandNameSize) && xdr_string(xdrs, &cursor, kBandNameSize - 1);
  }
  bool get_band_name(char *name)
  {
    int32_t count = 0;
    char *cursor = name;
    return get_i32(&count) && count == kBandNameSize &&
           xdr_string(xdrs, &cursor, kBandNameSize - 1);
  }
  static constexpr int32_t band_name_size = 4 + 4 + kBandNameSize;

  static constexpr int32_t short_size = 4;
  static int32_t raw_size(int32_t count) { return padded(count); }

  int32_t position() const { return static_cast<int32_t>(xdr_getpos(xdrs)); }
  bool set_position(int32_t position)
  {
    return position >= 0 && xdr_setpos(xdrs, static_cast<u_int>(position));
  }
};

} // namespace rowimage

#endif

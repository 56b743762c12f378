/* Values in native form over any transport that moves n bytes: the image a
 * value has on a 32-bit little-endian peer, with no tag and no alignment.
 * One template, instantiated for each transport by VLM_NATIVE_VALUES. */
#ifndef VLM_WIRE_NATIVE_VALUES_H
#define VLM_WIRE_NATIVE_VALUES_H

#include "vlm_native_values.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace vlm::native
{

template <typename Io, int (*Write)(Io *, const void *, int), int (*Read)(Io *, void *, int)>
struct Values {
  static int put(Io *io, const void *bytes, int32_t count)
  {
    if (count <= 0)
      return 0;
    return io && Write(io, bytes, count) == count ? 0 : -1;
  }
  static int get(Io *io, void *bytes, int32_t count)
  {
    if (count <= 0)
      return 0;
    return io && Read(io, bytes, count) == count ? 0 : -1;
  }
  template <typename T> static int put_value(Io *io, T value)
  {
    return put(io, &value, sizeof value);
  }
  template <typename T> static int get_value(Io *io, T *value)
  {
    return value ? get(io, value, sizeof *value) : -1;
  }

  /* max_length: the longest text the peer's reader takes, NUL excluded. */
  static int put_string(Io *io, const char *text, size_t max_length = VLS_NATIVE_MAX_DYNAMIC - 1)
  {
    size_t length = text ? std::strlen(text) : 0;
    if (length > max_length)
      return -1;
    int32_t n = length ? static_cast<int32_t>(length) + 1 : 0;
    return put_value(io, n) == 0 ? put(io, text, n) : -1;
  }
  /* room: bytes the destination holds, NUL included. */
  static int get_string(Io *io, char *buffer, int32_t room)
  {
    int32_t n = 0;
    if (!buffer || get_value(io, &n) != 0 || n < 0 || n > room)
      return -1;
    if (n == 0) {
      buffer[0] = '\0';
      return 0;
    }
    if (get(io, buffer, n) != 0)
      return -1;
    buffer[n - 1] = '\0';
    return 0;
  }
  static int get_dynamic_string(Io *io, char **text)
  {
    if (!text)
      return -1;
    *text = nullptr;
    int32_t n = 0;
    if (get_value(io, &n) != 0 || n < 0 || n > VLS_NATIVE_MAX_DYNAMIC)
      return -1;
    if (n == 0)
      return 0;
    std::unique_ptr<char, decltype(&std::free)> copy(static_cast<char *>(std::calloc(1, n)),
                                                    std::free);
    if (!copy)
      return -999;
    if (get(io, copy.get(), n) != 0)
      return -1;
    copy.get()[n - 1] = '\0';
    *text = copy.release();
    return 0;
  }

  /* Nine ints, then the zone offset and name words, which travel as zeros. */
  static int put_date(Io *io, const struct tm *date)
  {
    if (!date)
      return -1;
    int32_t image[11] = {date->tm_sec,  date->tm_min,  date->tm_hour, date->tm_mday,
                         date->tm_mon,  date->tm_year, date->tm_wday, date->tm_yday,
                         date->tm_isdst, 0, 0};
    return put(io, image, sizeof image);
  }
  static int get_date(Io *io, struct tm *date)
  {
    int32_t image[11];
    if (!date || get(io, image, sizeof image) != 0)
      return -1;
    std::memset(date, 0, sizeof *date);
    int *fields[] = {&date->tm_sec,  &date->tm_min,  &date->tm_hour,
                     &date->tm_mday, &date->tm_mon,  &date->tm_year,
                     &date->tm_wday, &date->tm_yday, &date->tm_isdst};
    for (int i = 0; i < 9; ++i)
      *fields[i] = image[i];
    return 0;
  }

  static int put_uuid(Io *io, const char *uuid)
  {
    if (!uuid)
      return -1;
    char text[VLS_NATIVE_UUID_LENGTH] = {};
    std::memcpy(text, uuid, strnlen(uuid, VLS_NATIVE_UUID_LENGTH));
    return put(io, text, VLS_NATIVE_UUID_LENGTH);
  }
  static int get_uuid(Io *io, char *buffer)
  {
    if (!buffer || get(io, buffer, VLS_NATIVE_UUID_LENGTH) != 0)
      return -1;
    buffer[VLS_NATIVE_UUID_LENGTH] = '\0';
    return 0;
  }

  static int put_short_array(Io *io, int16_t count, const int16_t *array)
  {
    if (count > 0 && !array)
      return -1;
    if (put_value(io, count) != 0)
      return -1;
    return count > 0 ? put(io, array, count * 2) : 0;
  }
  /* *count: the caller's room in, the received count out. */
  static int get_short_array(Io *io, int16_t *count, int16_t *array)
  {
    int16_t received = 0;
    if (!count || get_value(io, &received) != 0 || received > *count ||
        (received > 0 && !array))
      return -1;
    if (received > 0 && get(io, array, received * 2) != 0)
      return -1;
    *count = received;
    return 0;
  }

  template <typename T> static int put_array(Io *io, const T *array, int32_t count)
  {
    if (count < 0 || (count > 0 && !array) || count > INT32_MAX / static_cast<int32_t>(sizeof(T)))
      return -1;
    return put(io, array, count * static_cast<int32_t>(sizeof(T)));
  }
  template <typename T> static int get_array(Io *io, T *array, int32_t count)
  {
    if (count < 0 || (count > 0 && !array) || count > INT32_MAX / static_cast<int32_t>(sizeof(T)))
      return -1;
    return get(io, array, count * static_cast<int32_t>(sizeof(T)));
  }

  static int put_blob_seg(Io *io, const void *buffer, int32_t length, int32_t last)
  {
    if (length < 0 || (length > 0 && !buffer))
      return -1;
    int32_t header[2] = {length, last};
    return put(io, header, sizeof header) == 0 ? put(io, buffer, length) : -1;
  }
  static int get_blob_seg(Io *io, void *buffer, int32_t room, int32_t *length, int32_t *last)
  {
    int32_t header[2];
    if (!length || !last || get(io, header, sizeof header) != 0)
      return -1;
    *length = header[0];
    *last = header[1];
    if (header[0] < 0 || header[0] > room || (header[0] > 0 && !buffer))
      return -1;
    return get(io, buffer, header[0]);
  }
};

} // namespace vlm::native

/* The exported operations of one transport. */
#define VLM_NATIVE_VALUES(P, IO, WRITEN, READN)                                                     \
  using P##Native = vlm::native::Values<IO, WRITEN, READN>;                                        \
  extern "C" {                                                                                     \
  int P##write_long(IO *io, int32_t v) { return P##Native::put_value(io, v); }                     \
  int P##read_long(IO *io, int32_t *v) { return P##Native::get_value(io, v); }                     \
  int P##write_ulong(IO *io, uint32_t v) { return P##Native::put_value(io, v); }                   \
  int P##read_ulong(IO *io, uint32_t *v) { return P##Native::get_value(io, v); }                   \
  int P##write_bool(IO *io, int32_t v) { return P##Native::put_value(io, v); }                     \
  int P##read_bool(IO *io, int32_t *v) { return P##Native::get_value(io, v); }                     \
  int P##write_int64(IO *io, int64_t v) { return P##Native::put_value(io, v); }                    \
  int P##read_int64(IO *io, int64_t *v) { return P##Native::get_value(io, v); }                    \
  int P##write_float(IO *io, float v) { return P##Native::put_value(io, v); }                      \
  int P##read_float(IO *io, float *v) { return P##Native::get_value(io, v); }                      \
  int P##write_lfloat(IO *io, double v) { return P##Native::put_value(io, v); }                    \
  int P##read_lfloat(IO *io, double *v) { return P##Native::get_value(io, v); }                    \
  int P##write_short(IO *io, int16_t v) { return P##Native::put_value(io, v); }                    \
  int P##read_short(IO *io, int16_t *v) { return P##Native::get_value(io, v); }                    \
  int P##write_lfloat_array(IO *io, const double *a, int32_t n)                                    \
  {                                                                                                \
    return P##Native::put_array(io, a, n);                                                         \
  }                                                                                                \
  int P##read_lfloat_array(IO *io, double *a, int32_t n) { return P##Native::get_array(io, a, n); } \
  int P##write_fid_array(IO *io, const int32_t *a, int32_t n)                                      \
  {                                                                                                \
    return P##Native::put_array(io, a, n);                                                         \
  }                                                                                                \
  int P##read_fid_array(IO *io, int32_t *a, int32_t n) { return P##Native::get_array(io, a, n); }  \
  int P##write_short_array(IO *io, int16_t n, const int16_t *a)                                    \
  {                                                                                                \
    return P##Native::put_short_array(io, n, a);                                                   \
  }                                                                                                \
  int P##read_short_array(IO *io, int16_t *n, int16_t *a)                                          \
  {                                                                                                \
    return P##Native::get_short_array(io, n, a);                                                   \
  }                                                                                                \
  int P##write_string(IO *io, const char *t)                                                       \
  {                                                                                                \
    return P##Native::put_string(io, t, VLS_NATIVE_MAX_STRING);                                    \
  }                                                                                                \
  int P##read_string(IO *io, char *b)                                                              \
  {                                                                                                \
    return P##Native::get_string(io, b, VLS_NATIVE_MAX_STRING + 1);                                \
  }                                                                                                \
  int P##write_dynamic_string(IO *io, const char *t) { return P##Native::put_string(io, t); }      \
  int P##read_dynamic_string(IO *io, char **t) { return P##Native::get_dynamic_string(io, t); }    \
  int P##write_date(IO *io, const struct tm *d) { return P##Native::put_date(io, d); }             \
  int P##read_date(IO *io, struct tm *d) { return P##Native::get_date(io, d); }                    \
  int P##write_uuid(IO *io, const char *u) { return P##Native::put_uuid(io, u); }                  \
  int P##read_uuid(IO *io, char *b) { return P##Native::get_uuid(io, b); }                         \
  int P##write_envp(IO *io, const VL_ENVELOPE *e)                                                  \
  {                                                                                                \
    return e ? P##Native::put(io, e, 32) : -1;                                                     \
  }                                                                                                \
  int P##read_envp(IO *io, VL_ENVELOPE *e) { return e ? P##Native::get(io, e, 32) : -1; }          \
  int P##write_block(IO *io, const void *b, int32_t n) { return P##Native::put_array(io, static_cast<const char *>(b), n); } \
  int P##read_block(IO *io, void *b, int32_t n) { return P##Native::get_array(io, static_cast<char *>(b), n); } \
  int P##write_blob_seg(IO *io, const void *b, int32_t n, int32_t last)                            \
  {                                                                                                \
    return P##Native::put_blob_seg(io, b, n, last);                                                \
  }                                                                                                \
  int P##read_blob_seg(IO *io, void *b, int32_t room, int32_t *n, int32_t *last)                   \
  {                                                                                                \
    return P##Native::get_blob_seg(io, b, room, n, last);                                          \
  }                                                                                                \
  int P##write_blob_end(IO *) { return 0; }                                                        \
  int P##read_blob_end(IO *) { return 0; }                                                         \
  }

#endif

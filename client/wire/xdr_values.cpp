#include "vlm_xdr_values.h"

#include "wire/xdr_value_io.h"

#include "vlm_wire.h"
#include "vlm_xdrmem.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

using vlm::xdrio::finish_read;
using vlm::xdrio::read_record;
using vlm::xdrio::start_read;
using vlm::xdrio::start_write;
using vlm::xdrio::write_record;

template <typename T> int read_scalar(XDR *xdrs, T *value, int (*codec)(XDR *, T *))
{
  if (!value || !start_read(xdrs))
    return -1;
  return finish_read(xdrs, codec(xdrs, value) == 0);
}

template <typename T> int write_scalar(XDR *xdrs, T value, int (*codec)(XDR *, T))
{
  if (!start_write(xdrs))
    return -1;
  return codec(xdrs, value);
}

/* A counted array of exactly `count` values, as both sides know it: a peer
 * that sends more or fewer fails the read. */
template <typename T> bool exact_array(XDR *xdrs, T *array, int32_t count, xdrproc_t filter)
{
  u_int length = static_cast<u_int>(count);
  char *cells = reinterpret_cast<char *>(array);
  if (!xdr_array(xdrs, &cells, &length, static_cast<u_int>(count), sizeof(T), filter))
    return false;
  return length == static_cast<u_int>(count);
}

bool fid_chunk(XDR *xdrs, int32_t *array, int32_t count)
{
  return exact_array(xdrs, array, count, reinterpret_cast<xdrproc_t>(xdr_int32_t));
}

} // namespace

extern "C" {

int XDR_read_long(XDR *xdrs, int32_t *value)
{
  return read_scalar(xdrs, value, XDRMEM_read_long);
}

int XDR_write_long(XDR *xdrs, int32_t value)
{
  return write_scalar(xdrs, value, XDRMEM_write_long);
}

int XDR_read_ulong(XDR *xdrs, uint32_t *value)
{
  return read_scalar(xdrs, value, XDRMEM_read_ulong);
}

int XDR_write_ulong(XDR *xdrs, uint32_t value)
{
  return write_scalar(xdrs, value, XDRMEM_write_ulong);
}

int XDR_read_int64(XDR *xdrs, int64_t *value)
{
  return read_scalar(xdrs, value, XDRMEM_read_int64);
}

int XDR_write_int64(XDR *xdrs, int64_t value)
{
  return write_scalar(xdrs, value, XDRMEM_write_int64);
}

int XDR_read_float(XDR *xdrs, float *value)
{
  return read_scalar(xdrs, value, XDRMEM_read_float);
}

int XDR_write_float(XDR *xdrs, float value)
{
  return write_scalar(xdrs, value, XDRMEM_write_float);
}

int XDR_read_lfloat(XDR *xdrs, double *value)
{
  return read_scalar(xdrs, value, XDRMEM_read_lfloat);
}

int XDR_write_lfloat(XDR *xdrs, double value)
{
  return write_scalar(xdrs, value, XDRMEM_write_lfloat);
}

int XDR_read_short(XDR *xdrs, int16_t *value)
{
  return read_scalar(xdrs, value, XDRMEM_read_short);
}

int XDR_write_short(XDR *xdrs, int16_t value)
{
  return write_scalar(xdrs, value, XDRMEM_write_short);
}

int XDR_read_string(XDR *xdrs, char *buffer)
{
  if (!buffer || !start_read(xdrs))
    return -1;
  return finish_read(xdrs, XDRMEM_read_string(xdrs, buffer) == 0);
}

int XDR_write_string(XDR *xdrs, const char *text)
{
  if (!text || !start_write(xdrs))
    return -1;
  return XDRMEM_write_string(xdrs, text);
}

int XDR_read_dynamic_string(XDR *xdrs, char **text)
{
  if (!text || !start_read(xdrs))
    return -1;
  *text = nullptr;
  int32_t n = 0;
  if (!xdr_int32_t(xdrs, &n) || n < 0 || n > XDR_MAX_DYNAMIC_STRING)
    return -1;
  if (n == 0)
    return finish_read(xdrs, true);
  std::unique_ptr<char, decltype(&std::free)> copy(static_cast<char *>(std::calloc(1, n)),
                                                  std::free);
  if (!copy)
    return -999;
  char *cursor = copy.get();
  if (!xdr_string(xdrs, &cursor, static_cast<u_int>(n - 1)) || finish_read(xdrs, true) != 0)
    return -1;
  *text = copy.release();
  return 0;
}

int XDR_write_dynamic_string(XDR *xdrs, const char *text)
{
  if (!start_write(xdrs))
    return -1;
  size_t length = text ? std::strlen(text) : 0;
  if (length >= XDR_MAX_DYNAMIC_STRING)
    return -1;
  int32_t n = text ? static_cast<int32_t>(length) + 1 : 0;
  if (!xdr_int32_t(xdrs, &n))
    return -1;
  char *cursor = const_cast<char *>(text); // encoding never writes through it
  return n == 0 || xdr_string(xdrs, &cursor, static_cast<u_int>(n)) ? 0 : -1;
}

int XDR_read_date(XDR *xdrs, struct tm *date)
{
  if (!date || !start_read(xdrs))
    return -1;
  return finish_read(xdrs, XDRMEM_read_date(xdrs, date) == 0);
}

int XDR_write_date(XDR *xdrs, const struct tm *date)
{
  if (!date || !start_write(xdrs))
    return -1;
  return XDRMEM_write_date(xdrs, date);
}

int XDR_read_uuid(XDR *xdrs, char *buffer)
{
  if (!buffer || !start_read(xdrs))
    return -1;
  return finish_read(xdrs, XDRMEM_read_uuid(xdrs, buffer) == 0);
}

int XDR_write_uuid(XDR *xdrs, const char *uuid)
{
  if (!uuid || !start_write(xdrs))
    return -1;
  return XDRMEM_write_uuid(xdrs, uuid);
}

int XDR_read_block(XDR *xdrs, void *buffer, int32_t count)
{
  if (!start_read(xdrs))
    return -1;
  return finish_read(xdrs, XDRMEM_read_block(xdrs, buffer, count) == 0);
}

int XDR_write_block(XDR *xdrs, const void *buffer, int32_t count)
{
  if (!start_write(xdrs))
    return -1;
  return XDRMEM_write_block(xdrs, buffer, count);
}

int XDR_read_envp(XDR *xdrs, VL_ENVELOPE *envelope)
{
  return read_record(xdrs, envelope, xdr_VL_ENVELOPE);
}

int XDR_write_envp(XDR *xdrs, const VL_ENVELOPE *envelope)
{
  return write_record(xdrs, envelope, xdr_VL_ENVELOPE);
}

int XDR_read_release(XDR *xdrs, VL_RELEASE *release)
{
  return read_record(xdrs, release, xdr_RELEASE);
}

int XDR_write_release(XDR *xdrs, const VL_RELEASE *release)
{
  return write_record(xdrs, release, xdr_RELEASE);
}

int XDR_read_release_83(XDR *xdrs, VL_RELEASE *release)
{
  return read_record(xdrs, release, xdr_RELEASE_83);
}

int XDR_write_release_83(XDR *xdrs, const VL_RELEASE *release)
{
  return write_record(xdrs, release, xdr_RELEASE_83);
}

int XDR_read_short_array(XDR *xdrs, int16_t *count, int16_t *array)
{
  if (!count || !start_read(xdrs))
    return -1;
  int16_t room = *count;
  int16_t received = 0;
  if (!xdr_int16_t(xdrs, &received) || received > room || (received > 0 && !array))
    return -1;
  for (int16_t i = 0; i < received; ++i)
    if (!xdr_int16_t(xdrs, &array[i]))
      return -1;
  *count = received;
  return finish_read(xdrs, true);
}

int XDR_write_short_array(XDR *xdrs, int16_t count, const int16_t *array)
{
  if ((count > 0 && !array) || !start_write(xdrs) || !xdr_int16_t(xdrs, &count))
    return -1;
  for (int16_t i = 0; i < count; ++i) {
    int16_t value = array[i];
    if (!xdr_int16_t(xdrs, &value))
      return -1;
  }
  return 0;
}

int XDR_read_lfloat_array(XDR *xdrs, double *array, int32_t count)
{
  if (count < 0 || (count > 0 && !array) || !start_read(xdrs))
    return -1;
  return finish_read(xdrs, exact_array(xdrs, array, count, reinterpret_cast<xdrproc_t>(xdr_double)));
}

int XDR_write_lfloat_array(XDR *xdrs, const double *array, int32_t count)
{
  if (count < 0 || (count > 0 && !array) || !start_write(xdrs))
    return -1;
  return exact_array(xdrs, const_cast<double *>(array), count,
                     reinterpret_cast<xdrproc_t>(xdr_double))
             ? 0
             : -1;
}

int XDR_read_fid_array(XDR *xdrs, int32_t *array, int32_t count)
{
  if (count < 0 || count > XDR_MAX_FID_ARRAY || (count > 0 && !array) || !start_read(xdrs))
    return -1;
  return finish_read(xdrs, fid_chunk(xdrs, array, count));
}

int XDR_write_fid_array(XDR *xdrs, const int32_t *array, int32_t count)
{
  if (count < 0 || count > XDR_MAX_FID_ARRAY || (count > 0 && !array) || !start_write(xdrs))
    return -1;
  return fid_chunk(xdrs, const_cast<int32_t *>(array), count) ? 0 : -1;
}

int XDR_read_fid_array_90(XDR *xdrs, int32_t *array, int32_t count)
{
  if (count > 0 && !array)
    return -1;
  for (int32_t done = 0; done < count; done += XDR_MAX_FID_ARRAY) {
    int32_t chunk = count - done < XDR_MAX_FID_ARRAY ? count - done : XDR_MAX_FID_ARRAY;
    if (!start_read(xdrs) || !fid_chunk(xdrs, array + done, chunk) || finish_read(xdrs, true) != 0)
      return -1;
  }
  return 0;
}

int XDR_write_fid_array_90(XDR *xdrs, const int32_t *array, int32_t count)
{
  if (count > 0 && !array)
    return -1;
  for (int32_t done = 0; done < count; done += XDR_MAX_FID_ARRAY) {
    int32_t chunk = count - done < XDR_MAX_FID_ARRAY ? count - done : XDR_MAX_FID_ARRAY;
    if (!start_write(xdrs) || !fid_chunk(xdrs, const_cast<int32_t *>(array) + done, chunk))
      return -1;
  }
  return 0;
}

int XDR_write_blob_seg(XDR *xdrs, const void *buffer, int32_t length, int32_t last)
{
  if (length < 0 || (length > 0 && !buffer) || !start_write(xdrs) || !xdr_int32_t(xdrs, &length) ||
      !xdr_int32_t(xdrs, &last))
    return -1;
  if (length > 0 && !XDR_PUTBYTES(xdrs, static_cast<const char *>(buffer),
                                  static_cast<u_int>(length)))
    return -1;
  XDR_set_in_blob(xdrs, 1);
  return 0;
}

int XDR_write_blob_end(XDR *xdrs, int32_t total_length, int32_t flush)
{
  if (!start_write(xdrs))
    return -1;
  const char zeros[4] = {};
  u_int padding = static_cast<u_int>((4 - total_length % 4) % 4);
  if (padding > 0 && !XDR_PUTBYTES(xdrs, zeros, padding))
    return -1;
  // The object is whole: unflushed, its record stays open until the next
  // write ends it, so the next value is a record of its own.
  XDR_set_in_blob(xdrs, 0);
  return flush ? XDR_flush(xdrs) : 0;
}

int XDR_read_blob_seg(XDR *xdrs, void *buffer, int32_t room, int32_t *length, int32_t *last)
{
  if (!length)
    return 0;
  if (!last || !start_read(xdrs) || !xdr_int32_t(xdrs, length) || !xdr_int32_t(xdrs, last))
    return -1;
  if (*length < 0 || *length > room || (*length > 0 && !buffer))
    return -1;
  if (*length > 0 && !XDR_GETBYTES(xdrs, static_cast<char *>(buffer), static_cast<u_int>(*length)))
    return -1;
  return 0;
}

int XDR_read_blob_end(XDR *xdrs, int32_t total_length, int32_t skip)
{
  if (!start_read(xdrs))
    return -1;
  char pad[4];
  u_int padding = static_cast<u_int>((4 - total_length % 4) % 4);
  if (padding > 0 && !XDR_GETBYTES(xdrs, pad, padding))
    return -1;
  return skip ? finish_read(xdrs, true) : 0;
}

} // extern "C"

#include "vlm_xdrmem.h"

#include "vlm_instance_records.h"
#include "vlm_wire.h"

#include <cstring>

namespace
{

void turn(XDR *xdrs, xdr_op op)
{
  if (xdrs->x_op != XDR_FREE)
    xdrs->x_op = op;
}

int result(bool ok)
{
  return ok ? 0 : -1;
}

template <typename T> int read_value(XDR *xdrs, T *value, bool_t (*filter)(XDR *, T *))
{
  if (!xdrs || !value)
    return -1;
  turn(xdrs, XDR_DECODE);
  return result(filter(xdrs, value));
}

template <typename T> int write_value(XDR *xdrs, T value, bool_t (*filter)(XDR *, T *))
{
  if (!xdrs)
    return -1;
  turn(xdrs, XDR_ENCODE);
  return result(filter(xdrs, &value));
}

bool feature_arrays(XDR *xdrs, GkShape *shape, const VLS_SHAPE_ARRAYS &arrays, GkSysPoint *points,
                    int64_t *z, int64_t *m)
{
  int32_t count = shape->numPoints;
  if (count == 0)
    return true;
  if (!points || (xdrs->x_op == XDR_DECODE && count > shape->capacity))
    return false;
  if (!xdr_FEATURE_XYPTS(xdrs, points, count))
    return false;
  size_t bytes = static_cast<size_t>(count) * sizeof(int64_t);
  if (arrays.z) {
    if (!xdr_FEATURE_ZPTS(xdrs, z, count))
      return false;
  } else if (z) {
    std::memset(z, 0, bytes);
  }
  if (arrays.m) {
    if (!xdr_FEATURE_MVALS(xdrs, m, count))
      return false;
  } else if (m) {
    std::memset(m, 0, bytes);
  }
  return true;
}

} // namespace

extern "C" {

int XDRMEM_read_long(XDR *xdrs, int32_t *value)
{
  return read_value(xdrs, value, xdr_int32_t);
}

int XDRMEM_write_long(XDR *xdrs, int32_t value)
{
  return write_value(xdrs, value, xdr_int32_t);
}

int XDRMEM_read_ulong(XDR *xdrs, uint32_t *value)
{
  return read_value(xdrs, value, xdr_uint32_t);
}

int XDRMEM_write_ulong(XDR *xdrs, uint32_t value)
{
  return write_value(xdrs, value, xdr_uint32_t);
}

int XDRMEM_read_int64(XDR *xdrs, int64_t *value)
{
  return read_value(xdrs, value, xdr_int64_t);
}

int XDRMEM_write_int64(XDR *xdrs, int64_t value)
{
  return write_value(xdrs, value, xdr_int64_t);
}

int XDRMEM_read_float(XDR *xdrs, float *value)
{
  return read_value(xdrs, value, xdr_float);
}

int XDRMEM_write_float(XDR *xdrs, float value)
{
  return write_value(xdrs, value, xdr_float);
}

int XDRMEM_read_lfloat(XDR *xdrs, double *value)
{
  return read_value(xdrs, value, xdr_double);
}

int XDRMEM_write_lfloat(XDR *xdrs, double value)
{
  return write_value(xdrs, value, xdr_double);
}

int XDRMEM_read_short(XDR *xdrs, int16_t *value)
{
  return read_value(xdrs, value, xdr_int16_t);
}

int XDRMEM_write_short(XDR *xdrs, int16_t value)
{
  return write_value(xdrs, value, xdr_int16_t);
}

int XDRMEM_read_string(XDR *xdrs, char *buffer)
{
  if (!xdrs || !buffer)
    return -1;
  turn(xdrs, XDR_DECODE);
  return result(xdr_string(xdrs, &buffer, XDRMEM_MAX_STRING));
}

int XDRMEM_write_string(XDR *xdrs, const char *text)
{
  if (!xdrs || !text)
    return -1;
  turn(xdrs, XDR_ENCODE);
  char *cursor = const_cast<char *>(text); // encoding never writes through it
  return result(xdr_string(xdrs, &cursor, XDRMEM_MAX_STRING));
}

int XDRMEM_read_nstring(XDR *xdrs, int32_t count, uint16_t *units)
{
  if (!xdrs || count < 0 || (count > 0 && !units))
    return -1;
  turn(xdrs, XDR_DECODE);
  for (int32_t i = 0; i < count; ++i)
    if (!xdr_uint16_t(xdrs, &units[i]))
      return -1;
  return 0;
}

int XDRMEM_write_nstring(XDR *xdrs, int32_t count, const uint16_t *units)
{
  if (!xdrs || count < 0 || (count > 0 && !units))
    return -1;
  turn(xdrs, XDR_ENCODE);
  for (int32_t i = 0; i < count; ++i) {
    uint16_t unit = units[i];
    if (!xdr_uint16_t(xdrs, &unit))
      return -1;
  }
  return 0;
}

int XDRMEM_read_date(XDR *xdrs, struct tm *date)
{
  if (!xdrs || !date)
    return -1;
  std::memset(date, 0, sizeof *date);
  turn(xdrs, XDR_DECODE);
  return result(xdr_VL_DATE(xdrs, date));
}

int XDRMEM_write_date(XDR *xdrs, const struct tm *date)
{
  if (!xdrs || !date)
    return -1;
  turn(xdrs, XDR_ENCODE);
  struct tm copy = *date;
  return result(xdr_VL_DATE(xdrs, &copy));
}

int XDRMEM_read_uuid(XDR *xdrs, char *buffer)
{
  if (!xdrs || !buffer)
    return -1;
  turn(xdrs, XDR_DECODE);
  if (!xdr_opaque(xdrs, buffer, XDRMEM_UUID_LENGTH))
    return -1;
  buffer[XDRMEM_UUID_LENGTH] = '\0';
  return 0;
}

int XDRMEM_write_uuid(XDR *xdrs, const char *uuid)
{
  if (!xdrs || !uuid)
    return -1;
  char text[XDRMEM_UUID_LENGTH] = {};
  std::memcpy(text, uuid, strnlen(uuid, XDRMEM_UUID_LENGTH));
  turn(xdrs, XDR_ENCODE);
  return result(xdr_opaque(xdrs, text, XDRMEM_UUID_LENGTH));
}

int XDRMEM_read_block(XDR *xdrs, void *bytes, int32_t count)
{
  if (!xdrs || count < 0 || (count > 0 && !bytes))
    return -1;
  turn(xdrs, XDR_DECODE);
  if (count > 0 && !XDR_GETBYTES(xdrs, static_cast<char *>(bytes), static_cast<u_int>(count)))
    return -1;
  char pad[4];
  u_int padding = static_cast<u_int>((4 - count % 4) % 4);
  return result(padding == 0 || XDR_GETBYTES(xdrs, pad, padding));
}

int XDRMEM_write_block(XDR *xdrs, const void *bytes, int32_t count)
{
  if (!xdrs || count < 0 || (count > 0 && !bytes))
    return -1;
  turn(xdrs, XDR_ENCODE);
  if (count > 0 &&
      !XDR_PUTBYTES(xdrs, static_cast<const char *>(bytes), static_cast<u_int>(count)))
    return -1;
  const char zeros[4] = {};
  u_int padding = static_cast<u_int>((4 - count % 4) % 4);
  return result(padding == 0 || XDR_PUTBYTES(xdrs, zeros, padding));
}

int XDRMEM_feature(GkShape *shape, XDR *xdrs)
{
  if (!shape || !xdrs)
    return -1;
  const GkShape before = *shape;
  u_int position = xdr_getpos(xdrs);
  VLS_SHAPE_ARRAYS arrays{};
  bool ok = xdr_FEATURE_STRUCT(xdrs, shape, &arrays) &&
            feature_arrays(xdrs, shape, arrays, before.points, before.zValues, before.mValues);
  if (ok) {
    shape->points = before.points;
    shape->zValues = before.zValues;
    shape->mValues = before.mValues;
    return 0;
  }
  // A refused record stays as it was: no point count beyond its arrays.
  *shape = before;
  xdr_setpos(xdrs, position);
  return -1;
}

} // extern "C"

#include "vlm_xdr_raster_values.h"

#include "gk_coordref.h"
#include "vlm_error.h"
#include "vlm_wire.h"
#include "vlm_xdr_record_lists.h"
#include "wire/xdr_value_io.h"

#include <cstdlib>
#include <cstring>

namespace
{

/* The coordinate reference after a raster column: flag, then the record. */
int put_column_coordref(XDR *xdrs, const VL_RASCOLINFO &column, bool old)
{
  int32_t flag = column.coordref ? 1 : 0;
  if (!xdr_int32_t(xdrs, &flag))
    return -1;
  if (!flag)
    return 0;
  return (old ? xdr_COORDREF_83 : xdr_COORDREF)(xdrs, column.coordref) ? 0 : -1;
}

int get_column_coordref(XDR *xdrs, VL_RASCOLINFO &column, bool old)
{
  int32_t flag = 0;
  if (!xdr_int32_t(xdrs, &flag))
    return -1;
  if (!flag) {
    GkCoordRefFree(column.coordref);
    column.coordref = nullptr;
    return 0;
  }
  if (!column.coordref)
    if (GK_ERROR_CODE rc = GkCoordRefCreate(&column.coordref); rc != 0)
      return VLS_map_shape_error_to_vlm(rc);
  if (!(old ? xdr_COORDREF_83 : xdr_COORDREF)(xdrs, column.coordref))
    return -1;
  std::memcpy(column.coordref->tag, "CrS", 4);
  column.coordref->rangeFlags = 0;
  if (old)
    column.coordref->precisionFlags = 0;
  return 0;
}

/* The record filter keeps the coordinate reference pointer as it is. */
bool_t column_record(XDR *xdrs, VL_RASCOLINFO *column)
{
  VL_COORDREF *kept = column->coordref;
  bool_t ok = xdr_RASTERCOLUMN(xdrs, column);
  column->coordref = kept;
  return ok;
}

int write_columns(XDR *xdrs, int32_t count, const VL_RASCOLINFO *array, bool old, bool list)
{
  if (count < 0 || count > XDR_MAX_RECORD_LIST || (count > 0 && !array) ||
      !vlm::xdrio::start_write(xdrs) || (list && !xdr_int32_t(xdrs, &count)))
    return -1;
  for (int32_t i = 0; i < count; ++i) {
    VL_RASCOLINFO copy = array[i];
    if (!column_record(xdrs, &copy))
      return -1;
    if (!list && put_column_coordref(xdrs, array[i], old) != 0)
      return -1;
  }
  if (list)
    for (int32_t i = 0; i < count; ++i)
      if (put_column_coordref(xdrs, array[i], old) != 0)
        return -1;
  return 0;
}

int read_columns(XDR *xdrs, int32_t *count, VL_RASCOLINFO *array, bool old, bool list)
{
  if (!count || *count < 0 || (*count > 0 && !array) || !vlm::xdrio::start_read(xdrs))
    return -1;
  int32_t received = *count;
  if (list && (!xdr_int32_t(xdrs, &received) || received < 0 || received > *count ||
               received > XDR_MAX_RECORD_LIST))
    return -1;
  for (int32_t i = 0; i < received; ++i) {
    if (!column_record(xdrs, &array[i]))
      return -1;
    if (!list)
      if (int rc = get_column_coordref(xdrs, array[i], old); rc != 0)
        return rc;
  }
  if (list)
    for (int32_t i = 0; i < received; ++i)
      if (int rc = get_column_coordref(xdrs, array[i], old); rc != 0)
        return rc;
  *count = received;
  return vlm::xdrio::finish_read(xdrs, true);
}

} // namespace

extern "C" {

int XDR_write_rastercolumn(XDR *xdrs, const VL_RASCOLINFO *c)
{
  return c ? write_columns(xdrs, 1, c, false, false) : -1;
}
int XDR_read_rastercolumn(XDR *xdrs, VL_RASCOLINFO *c)
{
  int32_t one = 1;
  return c ? read_columns(xdrs, &one, c, false, false) : -1;
}
int XDR_write_rastercolumn_83(XDR *xdrs, const VL_RASCOLINFO *c)
{
  return c ? write_columns(xdrs, 1, c, true, false) : -1;
}
int XDR_read_rastercolumn_83(XDR *xdrs, VL_RASCOLINFO *c)
{
  int32_t one = 1;
  return c ? read_columns(xdrs, &one, c, true, false) : -1;
}
int XDR_write_rastercolumn_list(XDR *xdrs, int32_t n, const VL_RASCOLINFO *a)
{
  return write_columns(xdrs, n, a, false, true);
}
int XDR_read_rastercolumn_list(XDR *xdrs, int32_t *n, VL_RASCOLINFO *a)
{
  return read_columns(xdrs, n, a, false, true);
}
int XDR_write_rastercolumn_list_83(XDR *xdrs, int32_t n, const VL_RASCOLINFO *a)
{
  return write_columns(xdrs, n, a, true, true);
}
int XDR_read_rastercolumn_list_83(XDR *xdrs, int32_t *n, VL_RASCOLINFO *a)
{
  return read_columns(xdrs, n, a, true, true);
}

int XDR_write_rasterband(XDR *xdrs, const VL_RASBANDINFO *b)
{
  return vlm::xdrio::write_record(xdrs, b, xdr_RASTERBAND);
}
int XDR_read_rasterband(XDR *xdrs, VL_RASBANDINFO *b)
{
  return vlm::xdrio::read_record(xdrs, b, xdr_RASTERBAND);
}
int XDR_write_rasterband_83(XDR *xdrs, const VL_RASBANDINFO *b)
{
  return XDR_write_rasterband(xdrs, b);
}
int XDR_read_rasterband_83(XDR *xdrs, VL_RASBANDINFO *b)
{
  return XDR_read_rasterband(xdrs, b);
}
int XDR_write_rasterband_list(XDR *xdrs, int32_t n, const VL_RASBANDINFO *a)
{
  return vlm::xdrio::write_list(xdrs, n, a, xdr_RASTERBAND, XDR_MAX_RASTERBAND_LIST);
}
int XDR_read_rasterband_list(XDR *xdrs, int32_t *n, VL_RASBANDINFO *a)
{
  return vlm::xdrio::read_list(xdrs, n, a, xdr_RASTERBAND, XDR_MAX_RASTERBAND_LIST);
}
int XDR_write_rasterband_list_83(XDR *xdrs, int32_t n, const VL_RASBANDINFO *a)
{
  return XDR_write_rasterband_list(xdrs, n, a);
}
int XDR_read_rasterband_list_83(XDR *xdrs, int32_t *n, VL_RASBANDINFO *a)
{
  return XDR_read_rasterband_list(xdrs, n, a);
}

int XDR_write_raster(XDR *xdrs, const VL_RASTERINFO *r)
{
  return vlm::xdrio::write_record(xdrs, r, xdr_RASTER);
}
int XDR_read_raster(XDR *xdrs, VL_RASTERINFO *r)
{
  return vlm::xdrio::read_record(xdrs, r, xdr_RASTER);
}
int XDR_write_rasterattr(XDR *xdrs, const VL_RASTERATTR *a)
{
  return vlm::xdrio::write_record(xdrs, a, xdr_RASTERATTR);
}
int XDR_read_rasterattr(XDR *xdrs, VL_RASTERATTR *a)
{
  return vlm::xdrio::read_record(xdrs, a, xdr_RASTERATTR);
}
int XDR_write_rasterattr_82(XDR *xdrs, const VL_RASTERATTR *a)
{
  return vlm::xdrio::write_record(xdrs, a, xdr_RASTERATTR_82);
}
int XDR_read_rasterattr_82(XDR *xdrs, VL_RASTERATTR *a)
{
  return vlm::xdrio::read_record(xdrs, a, xdr_RASTERATTR_82);
}

int XDR_write_rasconstraint(XDR *xdrs, const VL_RASCONSTRAINT *c)
{
  if (c && c->num_bands > 0 && !c->band_list)
    return -1;
  return vlm::xdrio::write_record(xdrs, c, xdr_RASCONSTRAINT);
}

int XDR_read_rasconstraint(XDR *xdrs, VL_RASCONSTRAINT **out)
{
  if (!out)
    return -1;
  *out = nullptr;
  if (!vlm::xdrio::start_read(xdrs))
    return -1;
  auto *c = static_cast<VL_RASCONSTRAINT *>(std::calloc(1, sizeof(VL_RASCONSTRAINT)));
  if (!c)
    return -999;
  if (!xdr_RASCONSTRAINT(xdrs, c) || vlm::xdrio::finish_read(xdrs, true) != 0) {
    std::free(c->band_list);
    std::free(c);
    return -1;
  }
  *out = c;
  return 0;
}

int XDR_write_xml_tag_array(XDR *xdrs, const VL_XMLTAGINFO *array, int32_t count)
{
  if (count < 0 || (count > 0 && !array) || !vlm::xdrio::start_write(xdrs))
    return -1;
  for (int32_t i = 0; i < count; ++i) {
    VL_XMLTAGINFO copy = array[i];
    if (!xdr_VL_XMLTAGINFO_RECORD(xdrs, &copy))
      return -1;
  }
  return 0;
}

int XDR_read_xml_tag_array(XDR *xdrs, VL_XMLTAGINFO *array, int32_t count)
{
  if (count < 0 || (count > 0 && !array) || !vlm::xdrio::start_read(xdrs))
    return -1;
  for (int32_t i = 0; i < count; ++i)
    if (!xdr_VL_XMLTAGINFO_RECORD(xdrs, &array[i]))
      return -1;
  return vlm::xdrio::finish_read(xdrs, true);
}

} // extern "C"

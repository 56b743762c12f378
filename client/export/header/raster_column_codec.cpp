// The raster column block.
#include "export/header/block_coder.h"
#include "export/header/header_access.h"

#include "vlm_raster_column_api.h"

#include <cstdlib>

extern "C" bool_t VLXVOL_xdr_RASTERCOLUMN(VLXVOLINFO *state, VL_RASCOLINFO *column)
{
  XDRBUF *stream = nullptr;
  if (column == nullptr || VLXVOLINFO_get_xdrbufinfo(state, &stream) != 0)
    return FALSE;
  vlmx_header::Coder coder(stream);
  coder.long_value(column->rastercolumn_id);
  coder.text(column->description, 64);
  coder.fixed_text(column->database_name, sizeof column->database_name);
  coder.text(column->owner, 32);
  coder.text(column->table_name, 160);
  coder.text(column->raster_column, 32);
  coder.long_value(column->cdate);
  coder.long_value(column->privileges);
  coder.text(column->config_keyword, 32);
  coder.u_long_value(column->minimum_id);
  coder.long_value(column->base_rastercolumn_id);
  coder.u_long_value(column->rastercolumn_mask);
  return coder.ok();
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_write_rascolinfo(VL_VLMXINFO *handle,
                                                           VL_RASCOLINFO *column)
{
  if (vlmx_header::check_direction(handle, true) != 0)
    return -1;
  if (column == nullptr)
    return -65;
  if (handle->image.version < 810)
    return -66;
  return VLXVOL_xdr_RASTERCOLUMN(handle->volinfo, column) ? 0 : -1;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_read_rascolinfo(VL_VLMXINFO *handle)
{
  if (vlmx_header::check_direction(handle, false) != 0)
    return -1;
  if (handle->image.version < 810)
    return -66;
  if (handle->rascolinfo == nullptr) {
    auto *column = static_cast<VL_RASCOLINFO *>(std::calloc(1, sizeof(VL_RASCOLINFO)));
    if (column == nullptr)
      return -13;
    VLS_initialize_rascolinfo(column);
    handle->rascolinfo = column;
    handle->owns_rascolinfo = 1;
  }
  return VLXVOL_xdr_RASTERCOLUMN(handle->volinfo, handle->rascolinfo) ? 0 : -1;
}

// Writing the header of a 3.0.2, 8.1.2 or 9.0.0 file.
#include "export/header/header_access.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"

#include <cstring>

namespace
{

VL_ERROR_CODE write_id(VL_VLMXINFO *handle, int32_t id)
{
  return VLS_vlmxfile_XDR_wr_hdr_block_ID(handle, id);
}

VL_ERROR_CODE write_columns(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = write_id(handle, VLX_BLOCK_COLUMN_DEFS);
  return rc != 0
             ? rc
             : VLS_vlmxfile_XDR_write_columndef(handle, handle->column_count, handle->column_defs);
}

VL_ERROR_CODE write_coordref(VL_VLMXINFO *handle, const VL_COORDREF *coordref)
{
  VL_ERROR_CODE rc = write_id(handle, VLX_BLOCK_COORDREF);
  return rc != 0 ? rc : VLS_vlmxfile_XDR_write_coordref(handle, coordref);
}

VL_ERROR_CODE write_layer(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = write_id(handle, VLX_BLOCK_LAYER);
  return rc != 0 ? rc : VLS_vlmxfile_XDR_write_layerinfo(handle, &handle->layer);
}

VL_ERROR_CODE write_raster_column(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = write_id(handle, VLX_BLOCK_RASTER_COLUMN);
  return rc != 0 ? rc : VLS_vlmxfile_XDR_write_rascolinfo(handle, handle->rascolinfo);
}

// The extent of the rows the handle's where clause selects, from the
// server: the handle's qualified table name, or the layer's.
VL_ERROR_CODE selected_extent(VL_VLMXINFO *handle, VL_ENVELOPE *extent)
{
  char table[VL_VLMXINFO_TABLE_NAME_SIZE + 1] = ""; // 227: the layer call's width
  char column[sizeof(VL_LAYERINFO::spatial_column) + 1] = "";
  VL_ERROR_CODE rc = VL_layerinfo_get_spatial_column(&handle->layer, table, column);
  if (rc != 0)
    return rc;
  if (handle->table_name[0] != '\0')
    std::strcpy(table, handle->table_name);
  VL_SQL_CONSTRUCT construct = {0, nullptr, handle->where_clause};
  return VL_layer_calculate_extent(handle->connection, table, column, 0, extent, nullptr, nullptr,
                                   &construct);
}

VL_ERROR_CODE finish(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = write_id(handle, VLX_BLOCK_END);
  return rc != 0 ? rc : VLXVOL_flush(handle->volinfo);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile30_write_header(VL_VLMXINFO *handle)
{
  if (handle->image.version >= 810 || handle->image.version_major != 3)
    return -66;
  if (handle->layer.coordref == nullptr)
    return -141;
  VL_ERROR_CODE rc = VLS_vlmxfile_XDR_write_layerinfo(handle, &handle->layer);
  if (rc == 0)
    rc = VLS_vlmxfile_XDR_write_coordref(handle, handle->layer.coordref);
  if (rc == 0)
    rc = VLS_vlmxfile_XDR_write_columndef(handle, handle->column_count, handle->column_defs);
  return rc != 0 ? rc : VLXVOL_flush(handle->volinfo);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile81_write_header(VL_VLMXINFO *handle)
{
  if (handle->image.version < 810 || handle->image.version >= 900)
    return -66;
  bool layer = VL_vlmxinfo_has_spatial_col(handle);
  bool raster = VL_vlmxinfo_has_raster_col(handle);
  const VL_COORDREF *coordref = layer && handle->layer.coordref != nullptr ? handle->layer.coordref
                                : raster ? handle->rascolinfo->coordref
                                         : nullptr;
  VL_ERROR_CODE rc = write_columns(handle);
  if (rc == 0 && coordref != nullptr)
    rc = write_coordref(handle, coordref);
  if (rc == 0 && layer)
    rc = write_layer(handle);
  if (rc == 0 && raster)
    rc = write_raster_column(handle);
  return rc != 0 ? rc : finish(handle);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile90_write_header(VL_VLMXINFO *handle)
{
  if (handle->image.version < 900)
    return -66;
  VL_ERROR_CODE rc = write_columns(handle);
  if (rc == 0 && VL_vlmxinfo_has_spatial_col(handle)) {
    rc = write_layer(handle);
    if (rc == 0 && handle->layer.coordref != nullptr)
      rc = write_coordref(handle, handle->layer.coordref);
  }
  if (rc == 0 && VL_vlmxinfo_has_raster_col(handle)) {
    rc = write_raster_column(handle);
    if (rc == 0 && handle->rascolinfo->coordref != nullptr)
      rc = write_coordref(handle, handle->rascolinfo->coordref);
  }
  if (rc == 0 && VL_vlmxinfo_has_xml_col(handle)) {
    rc = write_id(handle, VLX_BLOCK_XML_COLUMN);
    if (rc == 0)
      rc = VLS_vlmxfile_XDR_write_xmlcolinfo(handle, handle->xmlcolinfo);
  }
  return rc != 0 ? rc : finish(handle);
}

extern "C" VL_ERROR_CODE VL_vlmxfile_write_header(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (vlmx_header::check_direction(handle, true) != 0)
    return -1;
  VLS_vlmxinfo_fail(handle, 0);
  // The header of selected rows carries their extent in place of the
  // layer's, which is put back whatever the write gives.
  const bool selected = handle->where_clause != nullptr && VL_vlmxinfo_has_spatial_col(handle);
  const VL_ENVELOPE layer_envelope = handle->layer.envelope;
  if (selected) {
    VL_ENVELOPE extent{};
    rc = selected_extent(handle, &extent);
    if (rc != 0) {
      VLS_vlmxinfo_fail(handle, rc);
      return -1010;
    }
    handle->layer.envelope = extent;
  }
  if (handle->image.version >= 900)
    rc = VLS_vlmxfile90_write_header(handle);
  else if (handle->image.version >= 810)
    rc = VLS_vlmxfile81_write_header(handle);
  else
    rc = VLS_vlmxfile30_write_header(handle);
  if (selected)
    handle->layer.envelope = layer_envelope;
  return rc;
}

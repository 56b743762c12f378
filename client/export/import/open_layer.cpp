// Pointing a handle at an existing layer: to export its rows, or to
// append the file's records to it or replace its rows with them.
#include "export/handle/schema_records.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/import/open_steps.h"
#include "export/import/vlmx_import.h"

#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_table_api.h"

#include <cstdio>

namespace
{

using namespace vlmx_open;

// Export: the layer and its table's columns from the server.
VL_ERROR_CODE open_for_export(VL_VLMXINFO *handle, const char *table, const char *column,
                              int32_t *load_only)
{
  LayerRecord layer;
  VL_ERROR_CODE rc = VL_layerinfo_create(nullptr, &layer.record);
  if (rc == 0)
    rc = VLS_layer_get_info(handle->connection, table, column, layer.record);
  if (rc == 0)
    rc = vlmx_records::copy_layer(*layer.record, &handle->layer);
  if (rc != 0)
    return rc;
  if ((handle->layer.privileges & kSelect) == 0)
    return kNotPermitted;
  *load_only = (handle->layer.eflags & VL_LAYER_LOAD_ONLY) != 0;
  return take_table_columns(handle, table);
}

// Append and replace: the file's layer compared with the target's, its
// columns mapped onto the target table's. A difference that does not stop
// the import is kept as the result.
VL_ERROR_CODE open_for_import(VL_VLMXINFO *handle, const char *table, const char *column,
                              int32_t opcode, int32_t *load_only, VL_ERROR_CODE *kept)
{
  LayerRecord target;
  VL_ERROR_CODE rc = VL_layerinfo_create(nullptr, &target.record);
  if (rc == 0)
    rc = VLS_layer_get_info(handle->connection, table, column, target.record);
  if (rc != 0)
    return rc;
  if (opcode == VLX_OPCODE_REPLACE ? check_rights(handle, opcode, target.record->privileges) != 0
                                   : (target.record->privileges & kInsert) == 0)
    return kNotPermitted;
  if ((rc = compare_layers(handle, *target.record, kept)) != 0)
    return rc;
  *load_only = (target.record->eflags & VL_LAYER_LOAD_ONLY) != 0;
  if (opcode == VLX_OPCODE_REPLACE &&
      (rc = load_only_for_replace(handle, target.record, load_only)) != 0)
    return rc;
  // The file's spatial column is known by the file layer's name.
  if (handle->spatial_column_index < 0 && VL_vlmxinfo_has_spatial_col(handle))
    handle->spatial_column_index = static_cast<int16_t>(VLS_get_coldefs_id(
        handle->layer.spatial_column, handle->column_count, handle->column_defs));
  rc = vlmx_records::copy_layer(*target.record, &handle->layer);
  if (rc != 0)
    return rc;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  rc = describe_target(handle, table, opcode, handle->layer.layer_config, &count, &columns);
  if (rc != 0)
    return rc;
  rc = map_and_rebind(handle, opcode, {column, nullptr, nullptr}, count, columns);
  if (columns != nullptr)
    VL_table_free_descriptions(columns);
  if (rc != 0 || opcode != VLX_OPCODE_REPLACE)
    return rc;
  return lock_and_empty(handle, table, column);
}

} // namespace

extern "C" VL_ERROR_CODE VL_vlmxfile_open_layer(VL_VLMXINFO *handle, const char *table,
                                                const char *spatial_column, int32_t opcode,
                                                int32_t *load_only)
{
  if (load_only != nullptr)
    *load_only = 0;
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (table == nullptr || spatial_column == nullptr || load_only == nullptr)
    return -65;
  if (opcode != VLX_OPCODE_REPLACE && opcode != VLX_OPCODE_APPEND && opcode != VLX_OPCODE_INIT)
    return -66;
  VL_ERROR_CODE kept = 0;
  rc = opcode == VLX_OPCODE_INIT
           ? open_for_export(handle, table, spatial_column, load_only)
           : open_for_import(handle, table, spatial_column, opcode, load_only, &kept);
  if (rc != 0)
    return rc;
  std::snprintf(handle->table_name, sizeof handle->table_name, "%s", table);
  handle->has_layer = 1;
  rc = VL_vlmxfile_alloc_feature(handle);
  return rc != 0 ? rc : kept;
}

// The key columns of an update or merge: each one among the file's and
// the target's ordinary columns, of the same type, not a BLOB; and its
// name qualified with the target table.
#include "export/helpers/column_types.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/import/vlmx_import.h"

#include "vlm_list.h"
#include "vlm_table_api.h"

#include <cstdio>

namespace
{

// Stores the failure with its extended code and text; returns it.
VL_ERROR_CODE key_failure(VL_VLMXINFO *handle, VL_ERROR_CODE status, int32_t ext_code,
                          const char *format, const char *name, const char *type = nullptr)
{
  VLS_vlmxinfo_fail(handle, status);
  handle->ext_error_code = ext_code;
  std::snprintf(handle->error_text, sizeof handle->error_text, format, name, type);
  return status;
}

int32_t position(const char *name, int32_t count, const VL_COLUMN_DEF *columns)
{
  return name != nullptr && name[0] != '\0' && columns != nullptr
             ? VLS_get_coldefs_id(name, count, columns)
             : -1;
}

} // namespace

extern "C" VL_ERROR_CODE
VLS_vlmxfile_check_key_columns(VL_VLMXINFO *handle, const char *target_spatial,
                               const char *target_raster, const char *target_xml,
                               int32_t target_count, const VL_COLUMN_DEF *target)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0 || handle->key_count < 1)
    return rc;
  const int32_t count = handle->column_count;
  const VL_COLUMN_DEF *file = handle->column_defs;
  if (handle->spatial_column_index < 0 && VL_vlmxinfo_has_spatial_col(handle))
    handle->spatial_column_index =
        static_cast<int16_t>(position(handle->layer.spatial_column, count, file));
  if (handle->raster_column_index < 0 && VL_vlmxinfo_has_raster_col(handle))
    handle->raster_column_index =
        static_cast<int16_t>(position(handle->rascolinfo->raster_column, count, file));
  if (handle->xml_column_index < 0 && VL_vlmxinfo_has_xml_col(handle))
    handle->xml_column_index =
        static_cast<int16_t>(position(handle->xmlcolinfo->column, count, file));
  const int32_t target_spatial_index = position(target_spatial, target_count, target);
  const int32_t target_raster_index = position(target_raster, target_count, target);
  (void)target_xml;

  char database[VL_QUALIFIED_PART_SIZE] = "", owner[VL_QUALIFIED_PART_SIZE] = "";
  char table[VL_QUALIFIED_TABLE_SIZE] = "";
  rc = VL_table_parse_qualified_name(handle->connection, handle->table_name, database, owner, table,
                                     nullptr, 0);
  if (rc != 0)
    return VLS_vlmxinfo_fail(handle, rc);
  for (int16_t k = 0; k < handle->key_count; ++k) {
    const char *name = handle->key_names[k];
    const int32_t in_file = position(name, count, file);
    if (in_file < 0)
      return key_failure(handle, -38, -9, "Key column \"%s\" not found in VLMX export.", name);
    if (in_file == handle->spatial_column_index)
      return key_failure(handle, -1, -10, "Cannot specify Spatial column \"%s\" on VLMX as key.",
                         name);
    if (in_file == handle->raster_column_index)
      return key_failure(handle, -1, -10, "Cannot specify Raster column \"%s\" on VLMX as key.",
                         name);
    if (in_file == handle->xml_column_index)
      return key_failure(handle, -1, -10, "Cannot specify XML column \"%s\" on VLMX as key.", name);
    const int32_t in_target = position(name, target_count, target);
    if (in_target < 0)
      return key_failure(handle, -38, -9, "Key column \"%s\" not found in target table.", name);
    if (in_target == target_spatial_index)
      return key_failure(handle, -1, -10, "Cannot specify Spatial column \"%s\" on target as key.",
                         name);
    if (in_target == target_raster_index)
      return key_failure(handle, -1, -10, "Cannot specify Raster column \"%s\" on target as key.",
                         name);
    handle->key_file_columns[k] = static_cast<int16_t>(in_file);
    handle->key_target_columns[k] = static_cast<int16_t>(in_target);
    const int32_t type = file[in_file].vlm_type;
    if (type != target[in_target].vlm_type)
      return key_failure(handle, -206, -8, "Column type mismatch on key column \"%s\".", name);
    if (type == vlmx_type::kBlob)
      return key_failure(handle, -1, -10, "Key column \"%s\" with column type %s not allowed.",
                         name, VLS_get_col_type_str(type));
    rc = VL_table_make_qualified_name(handle->connection, database, owner, table, name,
                                      handle->key_qualified_names[k]);
    if (rc != 0)
      return VLS_vlmxinfo_fail(handle, rc);
  }
  return 0;
}

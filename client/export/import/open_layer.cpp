// Pointing a handle at an existing layer: to export its rows, or to
// append the file's records to it.
#include "export/handle/schema_records.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/import/vlmx_import.h"

#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_table_access_api.h"
#include "vlm_table_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE kNotBuilt = -83;
constexpr VL_ERROR_CODE kNoTable = -37;
constexpr VL_ERROR_CODE kNotPermitted = -25;
constexpr int32_t kSelect = 0x2, kInsert = 0x8;
constexpr int32_t kSqlStorage = 0x4000000;
constexpr int32_t kWholeLayerLock = 1;

struct LayerRecord {
  VL_LAYERINFO *record = nullptr;
  ~LayerRecord()
  {
    VL_layerinfo_free(record);
  }
};

// The table's columns become the handle's, its older record buffers
// released first.
void take_columns(VL_VLMXINFO *handle, int16_t count, VL_COLUMN_DEF *columns)
{
  if (handle->values != nullptr)
    VLS_vlmxfile_unbind_all(handle->column_count, handle->column_defs, handle->values);
  std::free(handle->values);
  std::free(handle->indicators);
  std::free(handle->column_defs);
  handle->values = nullptr;
  handle->indicators = nullptr;
  handle->column_defs = columns;
  handle->column_count = count;
  handle->date_columns_known = 0;
}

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
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  rc = VLS_table_describe(handle->connection, table, &count, &columns);
  if (rc == kNoTable)
    return 0;
  if (rc != 0)
    return rc;
  // The description is read with the client's allocator: the handle
  // keeps a copy of its own.
  auto *copy =
      static_cast<VL_COLUMN_DEF *>(std::malloc(sizeof(VL_COLUMN_DEF) * (count > 0 ? count : 1)));
  if (copy == nullptr) {
    VL_table_free_descriptions(columns);
    return -13;
  }
  if (count > 0)
    std::memcpy(copy, columns, sizeof(VL_COLUMN_DEF) * static_cast<size_t>(count));
  VL_table_free_descriptions(columns);
  take_columns(handle, count, copy);
  return 0;
}

// A replaced layer that stores its shapes as an SQL type goes into
// load-only mode first.
VL_ERROR_CODE load_only_for_replace(VL_VLMXINFO *handle, VL_LAYERINFO *target, int32_t *load_only)
{
  if ((target->eflags & kSqlStorage) == 0 || *load_only != 0)
    return 0;
  VL_ERROR_CODE rc = VL_layerinfo_set_load_mode(target, 1);
  if (rc == 0)
    rc = VL_layer_alter(handle->connection, target);
  if (rc == 0)
    *load_only = 1;
  return rc;
}

// A replace holds the layer and the table locked, then empties the table.
VL_ERROR_CODE lock_and_empty(VL_VLMXINFO *handle, const char *table, const char *column)
{
  VL_ERROR_CODE rc = VL_layer_lock(handle->connection, table, column, kWholeLayerLock);
  if (rc != 0) {
    std::fprintf(handle->message_stream, "Unable to create layer lock.\n");
    return rc;
  }
  rc = VL_table_lock(handle->connection, table, VL_TABLE_EXCLUSIVE_SCHEMA_LOCK);
  if (rc != 0) {
    std::fprintf(handle->message_stream, "Unable to create table lock.\n");
    return rc;
  }
  return VL_table_truncate(handle->connection, table);
}

// The target table's columns; a replace makes a missing table from the
// file's columns with the layer's keyword.
VL_ERROR_CODE describe_target(VL_VLMXINFO *handle, const char *table, int32_t opcode,
                              int16_t *count, VL_COLUMN_DEF **columns)
{
  VL_ERROR_CODE rc = VLS_table_describe(handle->connection, table, count, columns);
  if (rc != kNoTable)
    return rc;
  if (opcode != VLX_OPCODE_REPLACE || handle->column_count < 1)
    return -55;
  // Shape and raster values are kept by the layer and the raster column:
  // the table holds integer columns of their names.
  std::vector<VL_COLUMN_DEF> made(handle->column_defs, handle->column_defs + handle->column_count);
  for (VL_COLUMN_DEF &column : made) {
    if (column.vlm_type != VL_COLUMN_SHAPE && column.vlm_type != VL_COLUMN_RASTER)
      continue;
    column.vlm_type = VL_COLUMN_INT32;
    column.size = 0;
    column.decimal_digits = 0;
    column.nulls_allowed = 1;
  }
  rc = VL_table_create(handle->connection, table, handle->column_count, made.data(),
                       handle->layer.layer_config);
  if (rc != 0)
    return rc;
  rc = VLS_table_describe(handle->connection, table, count, columns);
  return rc == kNoTable ? 0 : rc;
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
  char missing[VLMX_ACCESS_TEXT_SIZE] = "";
  if (opcode == VLX_OPCODE_REPLACE
          ? VLS_opcode_verify_access(opcode, target.record->privileges, missing) != 0
          : (target.record->privileges & kInsert) == 0)
    return kNotPermitted;
  int32_t ext_code = 0;
  char text[VLMX_COMPAT_TEXT_SIZE] = "";
  const VL_ERROR_CODE differs =
      VLS_vlmxfile_check_layer_compat(target.record, &handle->layer, &ext_code, text);
  if (differs != 0) {
    VLS_vlmxinfo_fail(handle, differs);
    handle->ext_error_code = ext_code;
    std::snprintf(handle->error_text, sizeof handle->error_text, "%s", text);
    if (differs == -24 || differs == -29 || differs == -65)
      return differs;
    *kept = differs;
  }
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
  rc = describe_target(handle, table, opcode, &count, &columns);
  if (rc != 0)
    return rc;
  int32_t exact = 1;
  if (columns != nullptr) {
    rc = VLS_vlmxfile_map_columns(handle, opcode, column, nullptr, nullptr, count, columns, &exact);
    VL_table_free_descriptions(columns);
  }
  if (rc == 0 && !exact && handle->values != nullptr) {
    // Conversions read into buffers of the file's types, made afresh.
    rc = VLS_vlmxfile_unbind_values(handle->column_count, handle->column_defs, handle->values, 1);
    if (rc == 0)
      rc = VLS_vlmxfile_bind_values(handle->column_count, handle->column_defs, handle->values,
                                    handle->shape, nullptr, handle->xmldoc);
    if (rc == -6)
      rc = 0;
  }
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

extern "C" VL_ERROR_CODE
VL_vlmxfile_open_table(VL_VLMXINFO *handle, const char *table, const char *spatial_column,
                       VL_LAYERINFO *layer, const char *raster_column, VL_RASCOLINFO *raster_record,
                       const char *xml_column, VL_XMLCOLUMNINFO *xml_record, int32_t opcode,
                       int32_t *load_only)
{
  (void)table, (void)spatial_column, (void)layer, (void)raster_column, (void)raster_record;
  (void)xml_column, (void)xml_record;
  if (load_only != nullptr)
    *load_only = 0;
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  VLS_vlmxinfo_fail(handle, 0);
  if (opcode < VLX_OPCODE_REPLACE || opcode > VLX_OPCODE_MERGE)
    return -66;
  // A table is opened through its registration, which the client's
  // registration requests read; they are not built yet.
  return kNotBuilt;
}

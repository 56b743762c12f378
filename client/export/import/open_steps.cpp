// The steps that opening a layer and opening a table share: the target's
// columns, rights, layer comparison, load-only mode, the column map, and
// the locks and emptying of a replace.
#include "export/import/open_steps.h"

#include "export/helpers/vlmx_helpers.h"
#include "export/import/vlmx_import.h"

#include "vlm_layer_api.h"
#include "vlm_table_access_api.h"
#include "vlm_table_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr int32_t kSqlStorage = 0x4000000;
constexpr int32_t kWholeLayerLock = 1;

// The columns replace the handle's, its older record buffers released.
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

} // namespace

VL_ERROR_CODE vlmx_open::take_table_columns(VL_VLMXINFO *handle, const char *table)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  VL_ERROR_CODE rc = VLS_table_describe(handle->connection, table, &count, &columns);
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

VL_ERROR_CODE vlmx_open::check_rights(VL_VLMXINFO *handle, int32_t opcode, int32_t privileges)
{
  char missing[VLMX_ACCESS_TEXT_SIZE] = "";
  const VL_ERROR_CODE rc =
      VLS_opcode_verify_access(opcode, static_cast<uint32_t>(privileges), missing);
  if (rc != 0) {
    VLS_vlmxinfo_fail(handle, rc);
    std::snprintf(handle->error_text, sizeof handle->error_text, "%s", missing);
  }
  return rc;
}

VL_ERROR_CODE vlmx_open::compare_layers(VL_VLMXINFO *handle, const VL_LAYERINFO &target,
                                        VL_ERROR_CODE *kept)
{
  int32_t ext_code = 0;
  char text[VLMX_COMPAT_TEXT_SIZE] = "";
  const VL_ERROR_CODE differs =
      VLS_vlmxfile_check_layer_compat(&target, &handle->layer, &ext_code, text);
  if (differs == 0)
    return 0;
  VLS_vlmxinfo_fail(handle, differs);
  handle->ext_error_code = ext_code;
  std::snprintf(handle->error_text, sizeof handle->error_text, "%s", text);
  if (differs == -24 || differs == -29 || differs == -65)
    return differs;
  *kept = differs;
  return 0;
}

VL_ERROR_CODE vlmx_open::load_only_for_replace(VL_VLMXINFO *handle, VL_LAYERINFO *target,
                                               int32_t *load_only)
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

VL_ERROR_CODE vlmx_open::describe_target(VL_VLMXINFO *handle, const char *table, int32_t opcode,
                                         const char *keyword, int16_t *count,
                                         VL_COLUMN_DEF **columns)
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
    // Names from the file reach the new table only as plain identifiers.
    if ((rc = VLS_vlmxfile_legal_column_name(&column, handle->message_stream)) != 0)
      return rc;
    if (column.vlm_type != VL_SHAPE_TYPE && column.vlm_type != VL_RASTER_TYPE)
      continue;
    column.vlm_type = VL_INT32_TYPE;
    column.size = 0;
    column.decimal_digits = 0;
    column.nulls_allowed = 1;
  }
  rc = VL_table_create(handle->connection, table, handle->column_count, made.data(), keyword);
  if (rc != 0)
    return rc;
  rc = VLS_table_describe(handle->connection, table, count, columns);
  return rc == kNoTable ? 0 : rc;
}

VL_ERROR_CODE vlmx_open::map_and_rebind(VL_VLMXINFO *handle, int32_t opcode,
                                        const TargetColumns &names, int16_t count,
                                        const VL_COLUMN_DEF *columns)
{
  if (columns == nullptr)
    return 0;
  int32_t exact = 1;
  VL_ERROR_CODE rc = VLS_vlmxfile_map_columns(handle, opcode, names.spatial, names.raster,
                                              names.xml, count, columns, &exact);
  if (rc != 0 || exact || handle->values == nullptr)
    return rc;
  // Conversions read into buffers of the file's types, made afresh.
  rc = VLS_vlmxfile_unbind_values(handle->column_count, handle->column_defs, handle->values, 1);
  if (rc == 0)
    rc = VLS_vlmxfile_bind_values(handle->column_count, handle->column_defs, handle->values,
                                  handle->shape, nullptr, handle->xmldoc);
  return rc == -6 ? 0 : rc;
}

VL_ERROR_CODE vlmx_open::lock_and_empty(VL_VLMXINFO *handle, const char *table,
                                        const char *spatial_column)
{
  VL_ERROR_CODE rc = 0;
  if (spatial_column != nullptr && spatial_column[0] != '\0') {
    rc = VL_layer_lock(handle->connection, table, spatial_column, kWholeLayerLock);
    if (rc != 0) {
      std::fprintf(handle->message_stream, "Unable to create layer lock.\n");
      return rc;
    }
  }
  rc = VL_table_lock(handle->connection, table, VL_TABLE_EXCLUSIVE_SCHEMA_LOCK);
  if (rc != 0) {
    std::fprintf(handle->message_stream, "Unable to create table lock.\n");
    return rc;
  }
  return VL_table_truncate(handle->connection, table);
}

// Setters and getters of the export-file handle.
#include "export/handle/vlmx_handle.h"

#include "export/handle/schema_records.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/rasters/vlmx_rasters.h"

#include "vlm_connection_api.h"
#include "vlm_dbms_names.h"
#include "vlm_raster_column_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE kNull = -65;
constexpr VL_ERROR_CODE kBad = -66;

bool empty(const char *text)
{
  return text == nullptr || text[0] == '\0';
}

// A name into a fixed field: -66 when it does not fit.
VL_ERROR_CODE copy_name(char *field, size_t size, const char *name)
{
  if (empty(name))
    return kBad;
  if (std::strlen(name) >= size)
    return kBad;
  std::strcpy(field, name);
  return 0;
}

// Every definition names its column within the field, has a size of 0 or
// more and a type the export files know (1 to 15).
VL_ERROR_CODE check_columns(int32_t count, const VL_COLUMN_DEF *columns)
{
  for (int32_t i = 0; i < count; ++i) {
    const VL_COLUMN_DEF &column = columns[i];
    size_t length = strnlen(column.column_name, sizeof column.column_name);
    if (length == 0 || length == sizeof column.column_name || column.size < 0)
      return -56;
    if (column.vlm_type < 1 || column.vlm_type > 15)
      return -53;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_column_def(VL_VLMXINFO *handle, int32_t count,
                                                    const VL_COLUMN_DEF *columns)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (count < 1 || count > INT16_MAX)
    return kBad;
  if (columns == nullptr)
    return kNull;
  rc = check_columns(count, columns);
  if (rc != 0)
    return rc;
  auto *copy = static_cast<VL_COLUMN_DEF *>(std::malloc(sizeof(VL_COLUMN_DEF) * count));
  if (copy == nullptr)
    return -13;
  std::memcpy(copy, columns, sizeof(VL_COLUMN_DEF) * count);
  if (handle->values != nullptr) {
    VLS_vlmxfile_unbind_all(handle->column_count, handle->column_defs, handle->values);
    std::free(handle->values);
    handle->values = nullptr;
    std::free(handle->indicators);
    handle->indicators = nullptr;
  }
  std::free(handle->column_defs);
  handle->column_defs = copy;
  handle->column_count = static_cast<int16_t>(count);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_column_def(VL_VLMXINFO *handle, int32_t *count,
                                                    VL_COLUMN_DEF **columns)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (count == nullptr || columns == nullptr)
    return kNull;
  if (handle->column_count < 1 || handle->column_defs == nullptr)
    return -38;
  size_t bytes = sizeof(VL_COLUMN_DEF) * static_cast<size_t>(handle->column_count);
  auto *copy = static_cast<VL_COLUMN_DEF *>(std::malloc(bytes));
  if (copy == nullptr)
    return -13;
  std::memcpy(copy, handle->column_defs, bytes);
  *count = handle->column_count;
  *columns = copy;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_layerinfo(VL_VLMXINFO *handle, const VL_LAYERINFO *layer)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (layer == nullptr)
    return kNull;
  return vlmx_records::copy_layer(*layer, &handle->layer);
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_layerinfo(VL_VLMXINFO *handle, VL_LAYERINFO *layer)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (layer == nullptr)
    return kNull;
  vlmx_records::reset_layer(layer);
  return vlmx_records::copy_layer(handle->layer, layer);
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_rascolinfo(VL_VLMXINFO *handle, VL_RASCOLINFO *column)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (column == nullptr)
    return kNull;
  if (handle->owns_rascolinfo)
    VL_rascolinfo_free(handle->rascolinfo);
  handle->rascolinfo = column;
  handle->owns_rascolinfo = 0;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_xmlcolinfo(VL_VLMXINFO *handle, VL_XMLCOLUMNINFO *column)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (column == nullptr)
    return kNull;
  if (handle->owns_xmlcolinfo)
    vlmx_records::free_xml_column(handle->xmlcolinfo);
  handle->xmlcolinfo = column;
  handle->owns_xmlcolinfo = 0;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_rascolinfo(VL_VLMXINFO *handle,
                                                    const VL_RASCOLINFO **column)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (column == nullptr)
    return kNull;
  *column = handle->rascolinfo;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_xmlcolinfo(VL_VLMXINFO *handle,
                                                    const VL_XMLCOLUMNINFO **column)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (column == nullptr)
    return kNull;
  *column = handle->xmlcolinfo;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_vlm_connection(VL_VLMXINFO *handle,
                                                        VL_CONNECTION *connection)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0 || connection == nullptr)
    return rc;
  handle->connection = connection;
  return VLS_get_dbms_id(connection, &handle->dbms_id) == 0 ? 0 : -1;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_spatial_idxord(VL_VLMXINFO *handle, int32_t flag)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  handle->spatial_index_order = flag != 0;
  if (flag != 0)
    handle->image.volume_flags |= VLX_VOLUME_SPATIAL_INDEX_ORDER;
  else
    handle->image.volume_flags &= ~VLX_VOLUME_SPATIAL_INDEX_ORDER;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_volume_size(VL_VLMXINFO *handle, int64_t size)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (size < 4096 - 3 || size > INT64_MAX - 3)
    return kBad;
  handle->volume_size = (size + 3) & ~int64_t{3};
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_verbose(VL_VLMXINFO *handle, int32_t flag)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc == 0)
    handle->verbose = flag;
  return rc;
}

extern "C" VL_ERROR_CODE VLS_vlmxinfo_set_debug(VL_VLMXINFO *handle, int32_t flag)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc == 0)
    handle->debug = flag;
  return rc;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_version_name(VL_VLMXINFO *handle, const char *name)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  rc = copy_name(handle->version_name, sizeof handle->version_name, name);
  if (rc == 0)
    std::strcpy(handle->version_full_name, name);
  return rc;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_where_clause(VL_VLMXINFO *handle, const char *clause)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (clause == nullptr)
    return kNull;
  char *copy = strdup(clause);
  if (copy == nullptr)
    return -13;
  std::free(handle->where_clause);
  handle->where_clause = copy;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_user_name(VL_VLMXINFO *handle, const char *name)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  return copy_name(handle->user_name, sizeof handle->user_name, name);
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_filename(VL_VLMXINFO *handle, const char *name)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (empty(name) || std::strlen(name) > VL_VLMXFILE_NAME_MAX)
    return kBad;
  char *copy = strdup(name);
  if (copy == nullptr)
    return -13;
  std::free(handle->file_name);
  handle->file_name = copy;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_message_stream(VL_VLMXINFO *handle, FILE *stream)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (stream == nullptr)
    return kNull;
  handle->message_stream = stream;
  VL_vlmxfile_set_message_stream(stream);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_message_stream(VL_VLMXINFO *handle, FILE **stream)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (stream == nullptr || handle->message_stream == nullptr)
    return kNull;
  *stream = handle->message_stream;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_error(VL_VLMXINFO *handle, VL_ERROR_CODE code,
                                               int32_t ext_code, const char *text,
                                               const char *ext_text)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  handle->error_code = code;
  handle->ext_error_code = ext_code;
  std::snprintf(handle->error_text, sizeof handle->error_text, "%s", text ? text : "");
  std::snprintf(handle->ext_error_text, sizeof handle->ext_error_text, "%s",
                ext_text ? ext_text : "");
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_error(VL_VLMXINFO *handle, VL_ERROR_CODE *code,
                                               int32_t *ext_code, char *text, char *ext_text)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (code != nullptr)
    *code = handle->error_code;
  if (ext_code != nullptr)
    *ext_code = handle->ext_error_code;
  if (text != nullptr)
    std::strcpy(text, handle->error_text);
  if (ext_text != nullptr)
    std::strcpy(ext_text, handle->ext_error_text);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_table_name(VL_VLMXINFO *handle, char *buffer)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (buffer == nullptr)
    return kNull;
  std::strcpy(buffer, handle->table_name);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_server_release(VL_VLMXINFO *handle,
                                                        const VL_RELEASE **release)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (release == nullptr)
    return kNull;
  *release = nullptr;
  if (handle->connection == nullptr)
    return 0;
  if (handle->server_release.release == 0) {
    rc = VL_connection_get_release(handle->connection, &handle->server_release);
    if (rc != 0)
      return rc;
  }
  *release = &handle->server_release;
  return 0;
}

extern "C" int32_t VL_vlmxinfo_has_spatial_col(VL_VLMXINFO *handle)
{
  return VLS_vlmxinfo_ok(handle) == 0 && std::memcmp(handle->layer.tag, "LaY", 4) == 0 &&
         handle->layer.spatial_column[0] != '\0' && handle->layer.table[0] != '\0';
}

extern "C" int32_t VL_vlmxinfo_has_raster_col(VL_VLMXINFO *handle)
{
  return VLS_vlmxinfo_ok(handle) == 0 && handle->rascolinfo != nullptr &&
         handle->rascolinfo->raster_column[0] != '\0' && handle->rascolinfo->table_name[0] != '\0';
}

extern "C" int32_t VL_vlmxinfo_has_xml_col(VL_VLMXINFO *handle)
{
  return VLS_vlmxinfo_ok(handle) == 0 && handle->xmlcolinfo != nullptr &&
         handle->xmlcolinfo->column[0] != '\0' && handle->xmlcolinfo->table[0] != '\0';
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_key_columns(VL_VLMXINFO *handle, int32_t count,
                                                     const char *const *names)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (count < 1 || count > INT16_MAX)
    return kBad;
  if (names == nullptr)
    return kNull;
  for (int32_t i = 0; i < count; ++i)
    if (empty(names[i]) || std::strlen(names[i]) >= VLMX_KEY_NAME_WIDTH)
      return kBad;
  handle->key_count = 0;
  rc = VLS_alloc_colnames(count, VLMX_KEY_NAME_WIDTH, &handle->key_names);
  if (rc == 0)
    rc = VLS_alloc_colnames(count, VLMX_QUALIFIED_NAME_WIDTH, &handle->key_qualified_names);
  if (rc != 0)
    return rc;
  auto *positions = static_cast<int16_t *>(std::malloc(sizeof(int16_t) * 2 * count));
  if (positions == nullptr)
    return -13;
  std::free(handle->key_file_columns);
  handle->key_file_columns = positions;
  handle->key_target_columns = positions + count;
  for (int32_t i = 0; i < count; ++i) {
    std::strcpy(handle->key_names[i], names[i]);
    handle->key_file_columns[i] = -1;
    handle->key_target_columns[i] = -1;
  }
  handle->key_count = static_cast<int16_t>(count);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_get_blocks_read(VL_VLMXINFO *handle, uint32_t *blocks)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (blocks == nullptr)
    return kNull;
  *blocks = handle->blocks_read;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_raster_query_stream(VL_VLMXINFO *handle, VL_STREAM *stream)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  handle->raster_query_stream = stream;
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxinfo_set_tile_callback_mode(VL_VLMXINFO *handle, int32_t on)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  return VLS_vlmxfile_set_tile_callback_mode(handle, on);
}

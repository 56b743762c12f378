// Look-ups of layers, tables, their system columns and version states on
// the server.
#include "export/helpers/vlmx_helpers.h"

#include "export/helpers/column_types.h"
#include "vlm_layer_api.h"
#include "vlm_table_api.h"
#include "vlm_version_api.h"

#include <cstring>
#include <strings.h>

namespace
{

constexpr char kRowIdColumn[] = "VL_ROW_ID";

// A name kept behind a blank (the form of some servers) loses the blank.
void drop_leading_blank(char *name, size_t size)
{
  if (name[0] != ' ')
    return;
  const size_t length = strnlen(name + 1, size - 1);
  std::memmove(name, name + 1, length);
  name[length] = '\0';
}

} // namespace

extern "C" VL_ERROR_CODE VLS_layer_get_info(VL_CONNECTION *connection, const char *table,
                                            const char *spatial_column, VL_LAYERINFO *layer)
{
  if (connection == nullptr)
    return -92;
  if (table == nullptr || spatial_column == nullptr || layer == nullptr)
    return -65;
  const VL_ERROR_CODE rc = VL_layer_get_info(connection, table, spatial_column, layer);
  if (rc == 0) {
    drop_leading_blank(layer->owner, sizeof layer->owner);
    drop_leading_blank(layer->database, sizeof layer->database);
  }
  return rc;
}

extern "C" VL_ERROR_CODE VLS_table_describe(VL_CONNECTION *connection, const char *table,
                                            int16_t *count, VL_COLUMN_DEF **columns)
{
  if (connection == nullptr)
    return -92;
  if (table == nullptr || count == nullptr || columns == nullptr)
    return -65;
  const VL_ERROR_CODE rc = VL_table_describe(connection, table, count, columns);
  if (rc != 0)
    return rc;
  // The row-id column the system adds is not one of the table's own.
  VL_COLUMN_DEF *list = *columns;
  for (int16_t i = 0; i < *count; ++i) {
    if (strncasecmp(list[i].column_name, kRowIdColumn, sizeof list[i].column_name) == 0) {
      std::memmove(list + i, list + i + 1, sizeof *list * static_cast<size_t>(*count - i - 1));
      --*count;
      break;
    }
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_table_find_vlm_objects(VL_CONNECTION *connection, const char *table,
                                                    char *spatial_column, char *raster_column,
                                                    char *xml_column)
{
  if (connection == nullptr)
    return -92;
  if (table == nullptr || table[0] == '\0')
    return -66;
  if (spatial_column == nullptr || raster_column == nullptr || xml_column == nullptr)
    return -65;
  spatial_column[0] = raster_column[0] = xml_column[0] = '\0';
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (const VL_ERROR_CODE rc = VLS_table_describe(connection, table, &count, &columns); rc != 0)
    return rc;
  int32_t shapes = 0, rasters = 0, documents = 0;
  for (int16_t i = 0; i < count; ++i) {
    const VL_COLUMN_DEF &column = columns[i];
    char *name = nullptr;
    if (column.vlm_type == vlmx_type::kShape) {
      name = spatial_column;
      ++shapes;
    } else if (column.vlm_type == vlmx_type::kRaster) {
      name = raster_column;
      ++rasters;
    } else if (column.vlm_type == vlmx_type::kXml) {
      name = xml_column;
      ++documents;
    }
    if (name != nullptr) {
      std::memcpy(name, column.column_name, sizeof column.column_name);
      name[sizeof column.column_name - 1] = '\0';
    }
  }
  VL_table_free_descriptions(columns);
  if (shapes > 1)
    return -133;
  if (rasters > 1)
    return -247;
  if (documents > 1)
    return -338;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_version_get_state_id(VL_CONNECTION *connection, const char *version,
                                                  int32_t *state_id)
{
  if (state_id == nullptr)
    return -65;
  VL_VERSIONINFO *record = nullptr;
  VL_ERROR_CODE rc = VL_versioninfo_create(&record);
  if (rc != 0)
    return rc;
  rc = VL_version_get_info(connection, version, record);
  if (rc == 0)
    rc = VL_versioninfo_get_state_id(record, state_id);
  VL_versioninfo_free(record);
  return rc;
}

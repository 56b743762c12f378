// Look-ups of layers, tables, their system columns and version states on
// the server.
#include "export/helpers/vlmx_helpers.h"

#include "vlm_version_api.h"

namespace
{

// Layer and table descriptions come from the client schema operations,
// which the client does not carry yet.
constexpr VL_ERROR_CODE kSchemaNotBuilt = -83;

} // namespace

extern "C" VL_ERROR_CODE VLS_layer_get_info(VL_CONNECTION *connection, const char *table,
                                            const char *spatial_column, VL_LAYERINFO *layer)
{
  if (connection == nullptr)
    return -92;
  if (table == nullptr || spatial_column == nullptr || layer == nullptr)
    return -65;
  return kSchemaNotBuilt;
}

extern "C" VL_ERROR_CODE VLS_table_describe(VL_CONNECTION *connection, const char *table,
                                            int16_t *count, VL_COLUMN_DEF **columns)
{
  if (connection == nullptr)
    return -92;
  if (table == nullptr || count == nullptr || columns == nullptr)
    return -65;
  return kSchemaNotBuilt;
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
  return VLS_table_describe(connection, table, &count, &columns);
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

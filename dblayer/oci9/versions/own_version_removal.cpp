// Removal of a version of a row that the editing state wrote itself, with
// the shape, raster and XML documents no other row carries any more.
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "tables/raster_columns.h"
#include "versions/row_state_tables.h"
#include "vlm_dbversions.h"
#include "xml/maintenance/row_version_documents.h"

namespace
{

int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_DEFAULT) == 0 ? 0 : -51;
}

// True in *carried when a base or adds row holds `id` in `column`.
int32_t still_carried(DB_INSTANCE *instance, const RowStateTables &tables,
                      const std::string &column, int32_t id, bool *carried)
{
  const std::string value = std::to_string(id);
  const std::string sql = "SELECT COUNT(*) FROM (SELECT " + tables.row_id + ",0 FROM " +
                          tables.business + " WHERE " + column + " = " + value +
                          " UNION ALL SELECT " + tables.row_id + ",VLM_STATE_ID FROM " +
                          tables.adds + " WHERE " + column + " = " + value + ")";
  uint32_t count = 0;
  if (int32_t status = db_select_uint32(instance, sql.c_str(), &count, nullptr, nullptr);
      status != 0) {
    return status;
  }
  *carried = count > 0;
  return 0;
}

int32_t remove_shape(DB_INSTANCE *instance, const RowStateTables &tables, int32_t shape_id)
{
  bool carried = true;
  if (int32_t status = still_carried(instance, tables, tables.shape_column, shape_id, &carried);
      status != 0 || carried) {
    return status;
  }
  // Shapes of an SDO_GEOMETRY column go with their row.
  if (db_layer_storage_kind_of(tables.layer.eflags) == DB_LAYER_STORAGE_SDO)
    return 0;
  char features[DB_QUALIFIED_NAME_SIZE];
  char spatial_index[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, tables.layer.layer_id, features);
  db_make_spix_table_name(instance, tables.layer.layer_id, spatial_index);
  const std::string id = std::to_string(shape_id);
  if (int32_t status = run(instance, std::string("DELETE FROM ") + features + " WHERE fid = " + id);
      status != 0) {
    return status;
  }
  return run(instance, std::string("DELETE FROM ") + spatial_index + " WHERE sp_fid = " + id);
}

int32_t remove_raster(DB_INSTANCE *instance, const RowStateTables &tables, int32_t raster_id)
{
  bool carried = true;
  if (int32_t status = still_carried(instance, tables, tables.raster_column, raster_id, &carried);
      status != 0 || carried) {
    return status;
  }
  return DB_raster_def_delete(instance, tables.raster_column_id, raster_id);
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_delete_adds_row(
    DB_INSTANCE *instance, DB_STREAM *, const VL_REGINFO *registration, int32_t, int32_t row_id,
    int32_t state_id, int32_t shape_id, const int32_t *xml_doc_ids, int32_t raster_id)
{
  RowStateTables tables;
  if (int32_t status = db_row_state_tables(instance, registration, &tables); status != 0)
    return status;
  if (int32_t status = run(instance, std::string("DELETE FROM ") + tables.adds + " WHERE " +
                                         tables.row_id + " = " + std::to_string(row_id) +
                                         " AND VLM_STATE_ID = " + std::to_string(state_id));
      status != 0) {
    return status;
  }
  if (!tables.shape_column.empty() && shape_id != -1) {
    if (int32_t status = remove_shape(instance, tables, shape_id); status != 0)
      return status;
  }
  if (!tables.raster_column.empty() && raster_id > 0) {
    if (int32_t status = remove_raster(instance, tables, raster_id); status != 0)
      return status;
  }
  if (registration->flags & VL_REG_XML)
    return db_xml_delete_released_documents(instance, registration, xml_doc_ids);
  return 0;
}

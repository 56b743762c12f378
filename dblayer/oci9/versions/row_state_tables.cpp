#include "versions/row_state_tables.h"

#include <cstdlib>
#include <cstring>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "vlm_dblayers.h"
#include "vlm_dbraster_columns.h"

int32_t db_row_state_tables(DB_INSTANCE *instance, const VL_REGINFO *registration,
                            RowStateTables *tables)
{
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE) ||
      !db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  db_make_user_table_name(registration, tables->business);
  db_make_adds_table_name(registration->reg_id, registration->owner, tables->adds);
  db_make_deletes_table_name(registration->reg_id, registration->owner, tables->deletes);
  tables->row_id = registration->rowid_column;
  if (registration->flags & DB_REG_LAYER) {
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, tables->business,
                                                         nullptr, instance->user_name, &layer);
        status != 0) {
      return status;
    }
    tables->layer = *layer;
    tables->shape_column = db_layer_storage_kind_of(layer->eflags) == DB_LAYER_STORAGE_SDO
                               ? tables->row_id
                               : std::string(layer->spatial_column);
  }
  if (registration->flags & DB_REG_RASTER) {
    VL_RASCOLINFO raster{};
    if (int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, tables->business,
                                                          nullptr, instance->user_name, &raster);
        status != 0) {
      return status;
    }
    tables->raster_column = raster.raster_column;
    tables->raster_column_id = raster.rastercolumn_id;
  }
  return 0;
}

std::string db_deleted_versions(const RowStateTables &tables, const char *lineage)
{
  return std::string("(SELECT VLM_DELETES_ROW_ID,VLM_STATE_ID FROM ") + tables.deletes +
         " WHERE DELETED_AT IN (" + lineage + ")) d";
}

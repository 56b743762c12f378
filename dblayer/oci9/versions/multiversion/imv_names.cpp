#include "versions/multiversion/imv_names.h"

#include "core/names/object_names.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_dbnames.h"

int32_t db_imv_names(DB_INSTANCE *instance, const VL_REGINFO *registration,
                     const VL_LAYERINFO *layer, char **columns, int16_t column_count,
                     ImvNames *names)
{
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE) ||
      !db_is_plain_identifier(registration->imv_view_name, DB_TABLE_NAME_SIZE) ||
      !db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE) ||
      column_count < 1 || !columns) {
    return -66;
  }
  for (int16_t i = 0; i < column_count; ++i) {
    if (!db_is_plain_identifier(columns[i], DB_COLUMN_NAME_SIZE))
      return -66;
  }
  char name[DB_QUALIFIED_NAME_SIZE];
  names->owner = registration->owner;
  names->view = names->owner + "." + registration->imv_view_name;
  DB_table_make_name(registration->owner, registration->table_name, name);
  names->business = name;
  db_make_adds_table_name(registration->reg_id, registration->owner, name);
  names->adds = name;
  db_make_deletes_table_name(registration->reg_id, registration->owner, name);
  names->deletes = name;
  db_make_lock_table_name(registration->reg_id, registration->owner, name);
  names->locks = name;
  names->row_id = registration->rowid_column;
  if (layer && !db_layer_shapes_in_sdo_column(layer)) {
    if (!db_is_plain_identifier(layer->spatial_column, DB_COLUMN_NAME_SIZE))
      return -66;
    names->spatial_column = layer->spatial_column;
    db_make_feature_table_name(instance, layer->layer_id, name);
    names->features = name;
    db_make_spix_table_name(instance, layer->layer_id, name);
    names->spatial_index = name;
  }
  return 0;
}

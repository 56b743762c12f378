// Layers of the cache by id and by table, read and cached when missing.
#include "vlm_dblayers.h"

#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/cache/layer_access.h"
#include "layers/cache/layers_cache.h"
#include "layers/records/layer_read.h"
#include "layers/records/layer_record_copy.h"

namespace
{

// The layer of an id read from the database: into the cache (*layer then
// points to its slot), or into the caller's record `copy` with the user's
// privileges on it.
int32_t read_by_id(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                   VL_LAYERINFO **layer, VL_LAYERINFO *copy)
{
  LayerNameBinds binds{};
  binds.bind_layer_id = 1;
  binds.layer_id = layer_id;
  const std::string sql = std::string(db_layer_read_head()) + " AND ly.layer_id = :layer_id";
  if (!copy) {
    return db_layer_get_info(instance, stream, sql.c_str(), layer, &binds, DB_LAYER_CACHE_INSERT,
                             1);
  }
  if (int32_t status = db_layer_get_info(instance, stream, sql.c_str(), &copy, &binds,
                                         DB_LAYER_CACHE_INSERT, 0);
      status != 0) {
    return status;
  }
  return db_access_info_get(instance, stream, &copy);
}

// The common body of the look-ups by id: *layer points to the slot, or
// (with `copy`) the caller's record receives it.
int32_t db_layer_get_info_by_id(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                VL_LAYERINFO **layer, VL_LAYERINFO *copy)
{
  db_clear_vlm_error(instance);
  VL_LAYERINFO *slot = nullptr;
  if (db_layer_cache_find_by_id(instance, stream, layer_id, &slot) == DB_LAYER_CACHED) {
    if (copy)
      return DB_layer_info_copy(copy, slot);
    *layer = slot;
    return 0;
  }
  return read_by_id(instance, stream, layer_id, layer, copy);
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_layer_info_copy(VL_LAYERINFO *to, const VL_LAYERINFO *from)
{
  if (int32_t status = db_layer_record_ensure_coordref(to); status != 0)
    return status;
  db_layer_record_copy(to, from);
  to->privileges = from->privileges;
  return 0;
}

VL_ERROR_CODE DB_layer_get_info(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                VL_LAYERINFO **layer)
{
  *layer = nullptr;
  return db_layer_get_info_by_id(instance, stream, layer_id, layer, nullptr);
}

VL_ERROR_CODE DB_layer_view_get_info(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                     VL_LAYERINFO *layer)
{
  return db_layer_get_info_by_id(instance, stream, layer_id, nullptr, layer);
}

VL_ERROR_CODE DB_layer_get_info_by_table_name(DB_INSTANCE *instance, DB_STREAM *stream,
                                              const char *table, const char *spatial_column,
                                              const char *default_owner, VL_LAYERINFO **layer)
{
  db_clear_vlm_error(instance);
  *layer = nullptr;
  LayerNameBinds binds{};
  if (spatial_column && spatial_column[0] != '\0') {
    char owner[DB_OWNER_NAME_SIZE], parsed_table[DB_TABLE_NAME_SIZE];
    db_parse_column_name(instance, spatial_column, default_owner, nullptr, owner, parsed_table,
                         binds.column);
    binds.bind_column = 1;
  }
  db_parse_table_name(instance, table, default_owner, binds.database, binds.owner, binds.table);
  const int32_t found = db_layer_cache_find_by_name(instance, stream, binds.database, binds.owner,
                                                    binds.table, binds.column, layer);
  if (found == DB_LAYER_CACHED)
    return 0;
  if (found != DB_LAYER_NOT_CACHED)
    return found;

  std::string sql = db_layer_read_head();
  if (binds.database[0] != '\0') {
    sql += " AND ly.database_name = :database_name";
    binds.bind_database = 1;
  }
  sql += " AND ly.table_name = :table_name";
  binds.bind_table = 1;
  if (binds.bind_column)
    sql += " AND spatial_column = :column_name";
  if (binds.owner[0] != '\0') {
    sql += " AND ly.owner = :owner_name";
    binds.bind_owner = 1;
  }
  return db_layer_get_info(instance, stream, sql.c_str(), layer, &binds, DB_LAYER_CACHE_INSERT, 1);
}

} // extern "C"

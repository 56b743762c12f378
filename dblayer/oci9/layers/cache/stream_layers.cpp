#include "layers/cache/stream_layers.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/stream/stream.h"
#include "core/table_equality.h"
#include "layers/cache/layers_cache.h"
#include "layers/records/layer_fill_state.h"
#include "layers/records/layers_cache_fill.h"
#include "layers/table_aliases.h"
#include "runtime/registrations/registration_callback.h"

namespace
{

constexpr int32_t kMoreThanOneSpatialColumn = -133;

enum class ColumnUse { None, Names, RefersTo };

// What a column name of the statement is to a layer: its spatial column
// ("SHAPE", "T.SHAPE", "*"), a reference to it ("SHAPE.AREA", "VL_ROW_ID"),
// or neither.
ColumnUse use_of(DB_STREAM *stream, const char *name, const VL_LAYERINFO &layer)
{
  DB_INSTANCE *instance = stream->instance;
  const char *owner = db_stream_get_username(stream);
  std::string upper = name ? name : "";
  UPPERCASE(instance, upper.data(), static_cast<int32_t>(upper.size() + 1));
  const std::size_t length = std::char_traits<char>::length(layer.spatial_column);
  if (length > 0 && upper.compare(0, length, layer.spatial_column) == 0) {
    if (upper.size() == length)
      return ColumnUse::Names;
    if (upper[length] == '.')
      return ColumnUse::RefersTo;
  }
  if (db_equal_column_names(instance, name, owner, layer.database, layer.owner, layer.table,
                            layer.spatial_column) ||
      db_equal_column_names(instance, name, owner, layer.database, layer.owner, layer.table, "*")) {
    return ColumnUse::Names;
  }
  char parsed_owner[DB_OWNER_NAME_SIZE], parsed_table[DB_TABLE_NAME_SIZE],
      column[DB_COLUMN_NAME_SIZE];
  db_parse_column_name(instance, name, owner, nullptr, parsed_owner, parsed_table, column);
  return std::string(column) == "VL_ROW_ID" ? ColumnUse::RefersTo : ColumnUse::None;
}

// Takes a cached layer of one of the tables as the stream's layer when the
// column names name or refer to it; -133 when another layer was taken.
int32_t take_if_used(DB_STREAM *stream, VL_LAYERINFO *layer, int32_t table_position,
                     int32_t column_count, const char *const *column_names, int32_t *named)
{
  bool names = false, refers = false;
  for (int32_t c = 0; c < column_count; ++c) {
    const ColumnUse use = use_of(stream, column_names[c], *layer);
    names = names || use == ColumnUse::Names;
    refers = refers || use == ColumnUse::RefersTo;
  }
  if (names && ++*named > 1)
    return kMoreThanOneSpatialColumn;
  if (!names && !refers)
    return 0;
  if (stream->layer && stream->layer != layer) {
    db_stream_set_layer(stream, nullptr);
    return kMoreThanOneSpatialColumn;
  }
  db_stream_set_layer(stream, layer);
  db_state_select_set_spatial_pos(stream, table_position);
  return 0;
}

// The layer tables among the statement's tables, as the filter of one read
// with a bind record each.
std::string layer_tables_condition(DB_STREAM *stream, int32_t table_count,
                                   const char *const *table_names,
                                   std::vector<LayerNameBinds> &binds)
{
  DB_INSTANCE *instance = stream->instance;
  std::string condition;
  for (int32_t t = 0; t < table_count; ++t) {
    VL_REGINFO registration{};
    if (db_registration_get_by_name(instance, table_names[t], &registration) != 0 ||
        !(registration.flags & VL_REG_LAYER)) {
      continue;
    }
    LayerNameBinds names{};
    db_parse_table_name(instance, table_names[t], db_stream_get_username(stream), nullptr,
                        names.owner, names.table);
    names.bind_table = 1;
    const std::string number = std::to_string(binds.size());
    condition += condition.empty() ? "(" : " OR (";
    condition += "table_name = :table_name" + number;
    if (names.owner[0] != '\0') {
      names.bind_owner = 1;
      condition += " AND owner = :owner_name" + number;
    }
    condition += ")";
    binds.push_back(names);
  }
  return condition;
}

} // namespace

int32_t db_find_cached_tables(DB_STREAM *stream, int32_t column_count,
                              const char *const *column_names, int32_t table_count,
                              const char *const *table_names, int32_t *missing)
{
  DB_INSTANCE *instance = stream->instance;
  const LayersCache &cache = instance->layers_cache;
  db_stream_set_layer(stream, nullptr);
  std::vector<bool> found(static_cast<std::size_t>(table_count), false);
  int32_t named = 0;
  for (int32_t i = 0; i < cache.count; ++i) {
    VL_LAYERINFO *layer = cache.slots[i];
    for (int32_t t = 0; t < table_count && layer->layer_id != DB_LAYER_SLOT_HOLE; ++t) {
      char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
      db_parse_table_name(instance, table_names[t], db_stream_get_username(stream), nullptr, owner,
                          table);
      if (!db_are_tables_equal(owner, table, "", layer->owner, layer->table, layer->database))
        continue;
      if (int32_t status = db_layer_cache_check_by_name(instance, stream, i); status != 0)
        return status;
      if (int32_t status = take_if_used(stream, layer, t, column_count, column_names, &named);
          status != 0) {
        return status;
      }
      found[t] = true;
    }
  }
  *missing = static_cast<int32_t>(std::count(found.begin(), found.end(), false));
  return 0;
}

int32_t db_construct_layers_cache(DB_STREAM *stream, int32_t column_count,
                                  const char *const *given_columns, int32_t table_count,
                                  const char *const *table_names)
{
  try {
    // A column qualified by a table's alias names that table's column.
    std::vector<std::string> unaliased;
    for (int32_t c = 0; c < column_count; ++c)
      unaliased.push_back(given_columns[c] ? db_unaliased_column(stream, given_columns[c]) : "");
    std::vector<const char *> names;
    for (int32_t c = 0; c < column_count; ++c)
      names.push_back(given_columns[c] ? unaliased[static_cast<size_t>(c)].c_str() : nullptr);
    const char *const *column_names = names.data();
    int32_t missing = 0;
    if (int32_t status = db_find_cached_tables(stream, column_count, column_names, table_count,
                                               table_names, &missing);
        status != 0 || missing == 0) {
      return status;
    }
    std::vector<LayerNameBinds> binds;
    const std::string condition = layer_tables_condition(stream, table_count, table_names, binds);
    if (binds.empty())
      return 0;
    const std::string sql = std::string(db_layer_read_head()) + " AND (" + condition + ")";
    return _db_construct_layers_cache(stream->instance, stream, binds.data(), column_count,
                                      column_names, table_count, table_names, sql.c_str(),
                                      static_cast<int32_t>(binds.size()));
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

// The items of a layer query's select list.
#include <strings.h>

#include <cstring>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "query/layer_query/select_list.h"

namespace
{

// A column that begins one of these is read from the feature table and
// qualified by its table.
constexpr const char *kQualifiedColumns[] = {"FID",      "AREA",   "LEN", "ENTITY", "POINTS",
                                             "NUMOFPTS", "SP_FID", "GX",  "GY"};
constexpr const char *kFeatureColumns[] = {
    "FID",   "NUMOFPTS", "ENTITY",      "EMINX",       "EMINY", "EMAXX", "EMAXY",
    "EMINZ", "EMAXZ",    "MIN_MEASURE", "MAX_MEASURE", "AREA",  "LEN",   "POINTS"};

bool begins_one_of(const char *column, const char *const *names, size_t count)
{
  const size_t length = std::strlen(column);
  for (size_t i = 0; i < count; ++i)
    if (length > 0 && strncasecmp(names[i], column, length) == 0)
      return true;
  return false;
}

} // namespace

void db_add_table_select_item(DB_INSTANCE *instance, const char *table, const char *column,
                              const char *user, const char *alias, std::string &select)
{
  std::string qualifier;
  if (alias && alias[0]) {
    qualifier = alias;
  } else {
    char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
    db_parse_table_name(instance, table, user, nullptr, owner, name);
    qualifier = std::string(owner) + "." + name;
  }
  if (begins_one_of(column, kQualifiedColumns, std::size(kQualifiedColumns)))
    select += " " + qualifier + "." + column + ", ";
  else if (std::strcmp(column, "*") == 0)
    select += " " + qualifier + ".*, ";
  else
    select += std::string(" ") + column + ", ";
}

void db_add_object_select_item(const DB_STREAM *stream, const char *column, std::string &select)
{
  if (strcasecmp(column, stream->spatial_column) == 0)
    select += std::string(" tg.") + column + ".get_geometry(), ";
  else if (std::strcmp(column, "*") == 0)
    select += " tg.*, ";
  else if (std::strcmp(column, "0") == 0)
    select += " 0, ";
  else
    select += std::string(" tg.") + column + ", ";
}

std::string db_qualify_versioned_column(DB_INSTANCE *instance, const char *owner, const char *table,
                                        const char *column, const char *user,
                                        const StateFilter *filter, int32_t table_count,
                                        const VL_LAYERINFO *layer, const VL_REGINFO *registration)
{
  const bool row_id = std::strcmp(column, "VL_ROW_ID") == 0;
  for (int32_t i = 0; filter && i < filter->table_count; ++i) {
    const StateFilterTable &entry = filter->tables[i];
    if (entry.registration_id <= 0)
      continue;
    if (row_id) {
      const bool external = layer && (layer->eflags & DB_LAYER_STORAGE_SDO) && registration;
      return std::string(entry.alias) + "." +
             (external ? registration->rowid_column
              : layer  ? layer->spatial_column
                       : column);
    }
    char entry_owner[DB_OWNER_NAME_SIZE], entry_table[DB_TABLE_NAME_SIZE];
    db_parse_table_name(instance, entry.table_name, user, nullptr, entry_owner, entry_table);
    const bool same_table = table[0] && strcasecmp(table, entry_table) == 0;
    // A column qualified by the table's name alone names the query's table
    // of that name, whoever owns it.
    const bool same_owner = !owner[0] || strcasecmp(owner, entry_owner) == 0;
    if (same_table && (same_owner || table_count == 1)) {
      return std::string(entry.alias) + "." + column;
    }
  }
  return table[0] ? std::string(table) + "." + column : std::string(column);
}

int32_t db_is_layer_spatial_column(const DB_STREAM *stream, const char *table, const char *column)
{
  const size_t table_length = std::strlen(stream->layer_table);
  const size_t column_length = std::strlen(stream->spatial_column);
  return table_length > 0 && column_length > 0 &&
         strncasecmp(table, stream->layer_table, table_length) == 0 &&
         strncasecmp(column, stream->spatial_column, column_length) == 0;
}

int32_t db_mark_feature_column_item(DB_STREAM *stream, char *const *columns, int32_t count)
{
  int32_t marked = -1;
  if (!stream->spatial_column[0])
    return marked;
  for (int32_t i = 0; i < count; ++i) {
    char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE], column[DB_COLUMN_NAME_SIZE];
    db_parse_column_name(stream->instance, columns[i], "", nullptr, owner, table, column);
    if (table[0] && strcasecmp(table, stream->spatial_column) == 0)
      for (const char *name : kFeatureColumns)
        if (strcasecmp(column, name) == 0)
          marked = i;
  }
  return marked;
}

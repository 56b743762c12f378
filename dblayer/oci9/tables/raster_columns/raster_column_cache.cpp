#include "tables/raster_columns/raster_column_cache.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/table_equality.h"

namespace
{

bool same_column(DB_INSTANCE *instance, const VL_RASCOLINFO &entry, const char *database,
                 const char *owner, const char *table, const char *column)
{
  return db_are_tables_equal(entry.owner, entry.table_name, entry.database_name, owner, table,
                             database ? database : "") &&
         (!column ||
          db_equal_column_names(instance, column, instance->user_name, entry.database_name,
                                entry.owner, entry.table_name, entry.raster_column));
}

// The link that points at the first entry the test accepts, or null.
template <typename Test> RasterColumnCacheEntry **find(DB_INSTANCE *instance, Test accepts)
{
  for (RasterColumnCacheEntry **link = &instance->raster_column_cache; *link;
       link = &(*link)->next) {
    if (accepts((*link)->record))
      return link;
  }
  return nullptr;
}

} // namespace

uint32_t db_rastercolumn_get_TLM(DB_INSTANCE *instance)
{
  const DB_INSTANCE_INIT &init = instance->init;
  if (init.rastercolumn_get_time_of_last_DDL)
    return static_cast<uint32_t>(init.rastercolumn_get_time_of_last_DDL(init.server_context));
  return static_cast<uint32_t>(std::time(nullptr));
}

int32_t db_rastercolumn_cache_check(DB_INSTANCE *instance, int32_t id, const char *database,
                                    const char *owner, const char *table, const char *column,
                                    VL_RASCOLINFO *record, uint32_t *change_time)
{
  *change_time = db_rastercolumn_get_TLM(instance);
  RasterColumnCacheEntry **link = find(instance, [&](const VL_RASCOLINFO &entry) {
    return id >= 1 ? entry.rastercolumn_id == id
                   : same_column(instance, entry, database, owner, table, column);
  });
  if (!link)
    return -1;
  RasterColumnCacheEntry *entry = *link;
  if (entry->change_time != *change_time) {
    *link = entry->next;
    std::memset(entry, 0, sizeof *entry);
    entry->next = instance->raster_column_free;
    instance->raster_column_free = entry;
    return -1;
  }
  db_raster_column_record_copy(entry->record, record);
  return 0;
}

int32_t db_rastercolumn_cache_add(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                  uint32_t change_time)
{
  RasterColumnCacheEntry *entry = instance->raster_column_free;
  if (entry) {
    instance->raster_column_free = entry->next;
  } else {
    entry = static_cast<RasterColumnCacheEntry *>(std::calloc(1, sizeof *entry));
    if (!entry)
      return -12;
  }
  entry->record = *record;
  entry->record.coordref = nullptr;
  if (const VL_COORDREF *coordref = record->coordref) {
    entry->coordref = *coordref;
    entry->coordref.coordSys = nullptr;
    entry->coordref.text = entry->text;
    std::memset(entry->text, 0, sizeof entry->text);
    if (coordref->text)
      std::strncpy(entry->text, coordref->text, sizeof entry->text - 1);
    entry->record.coordref = &entry->coordref;
  }
  entry->change_time = change_time;
  entry->next = instance->raster_column_cache;
  instance->raster_column_cache = entry;
  db_instance_keep_release(instance, DB_PART_RASTER_COLUMN_CACHE, db_rastercolumn_cache_free);
  return 0;
}

void db_rastercolumn_cache_delete(DB_INSTANCE *instance, const VL_RASCOLINFO *record, int32_t id)
{
  RasterColumnCacheEntry **link = nullptr;
  if (record) {
    char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
    db_parse_table_name(instance, record->table_name, instance->user_name, nullptr, owner, table);
    link = find(instance, [&](const VL_RASCOLINFO &entry) {
      return same_column(instance, entry, record->database_name, owner, table,
                         record->raster_column);
    });
  } else {
    link = find(instance, [&](const VL_RASCOLINFO &entry) { return entry.rastercolumn_id == id; });
  }
  if (!link)
    return;
  RasterColumnCacheEntry *entry = *link;
  *link = entry->next;
  std::free(entry);
}

void db_rastercolumn_cache_free(DB_INSTANCE *instance)
{
  for (RasterColumnCacheEntry **head :
       {&instance->raster_column_cache, &instance->raster_column_free}) {
    while (RasterColumnCacheEntry *entry = *head) {
      *head = entry->next;
      std::free(entry);
    }
  }
}

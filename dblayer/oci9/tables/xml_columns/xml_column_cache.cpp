// The entries of the XML column cache: put, added, deleted and freed.
#include "tables/xml_columns/xml_column_cache.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "tables/xml_columns/xml_index_read.h"
#include "vlm_dbxml.h"

namespace
{

void free_entry(XmlColumnCacheEntry *entry)
{
  DB_xmlindex_free_tags(&entry->index);
  delete entry;
}

bool same_column(const XmlColumnCacheEntry &entry, const char *database, const char *owner,
                 const char *table, const char *column)
{
  return std::strcmp(entry.owner, owner) == 0 && std::strcmp(entry.table, table) == 0 &&
         std::strcmp(entry.column, column) == 0 &&
         (database[0] == '\0' || std::strcmp(entry.database, database) == 0);
}

void copy_field(char *field, size_t size, const char *value)
{
  std::snprintf(field, size, "%s", value);
}

} // namespace

int32_t db_xml_get_TLM(DB_INSTANCE *instance)
{
  const DB_INSTANCE_INIT &init = instance->init;
  if (init.xml_get_time_of_last_DDL)
    return init.xml_get_time_of_last_DDL(init.server_context);
  return static_cast<int32_t>(std::time(nullptr));
}

void db_get_xml_cache_handle(DB_INSTANCE *instance, XmlColumnCacheEntry ***head)
{
  *head = &instance->xml_column_cache;
}

int32_t S_xml_cache_put(DB_INSTANCE *instance, const XmlColumnRow &row, XmlColumnCacheEntry **out)
{
  *out = nullptr;
  XmlColumnCacheEntry *entry = instance->xml_column_cache;
  while (entry && !same_column(*entry, row.database, row.owner, row.table, row.column))
    entry = entry->next;
  const bool added = entry == nullptr;
  if (added) {
    entry = new (std::nothrow) XmlColumnCacheEntry{};
    if (!entry)
      return -12;
    copy_field(entry->database, sizeof entry->database, row.database);
    copy_field(entry->owner, sizeof entry->owner, row.owner);
    copy_field(entry->table, sizeof entry->table, row.table);
    copy_field(entry->column, sizeof entry->column, row.column);
  }
  entry->column_id = row.column_id;
  entry->registration_id = row.registration_id;
  entry->minimum_id = row.minimum_id;
  copy_field(entry->config_keyword, sizeof entry->config_keyword, row.config_keyword);
  entry->flags = row.flags;
  DB_xmlindex_free_tags(&entry->index);
  entry->index = VL_XMLINDEXINFO{};
  if (row.index_id > 0) {
    if (int32_t status = db_xmlindex_get_info_by_id(instance, row.index_id, &entry->index);
        status != 0) {
      if (added)
        free_entry(entry);
      return status;
    }
  }
  if (added) {
    entry->next = instance->xml_column_cache;
    instance->xml_column_cache = entry;
    db_instance_keep_release(instance, DB_PART_XML_COLUMN_CACHE, db_xml_cache_free);
  }
  *out = entry;
  return 0;
}

int32_t db_xml_cache_add(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column,
                         int32_t registration_id)
{
  XmlColumnRow row{};
  db_parse_table_name(instance, column->table, instance->user_name, nullptr, row.owner, row.table);
  copy_field(row.column, sizeof row.column, column->column);
  copy_field(row.config_keyword, sizeof row.config_keyword, column->config_keyword);
  row.column_id = column->column_id;
  row.index_id = column->index ? column->index->index_id : 0;
  row.registration_id = registration_id;
  row.minimum_id = column->minimum_id;
  row.flags = column->flags;
  XmlColumnCacheEntry *entry = nullptr;
  return S_xml_cache_put(instance, row, &entry);
}

void db_xml_cache_delete(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column)
{
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, column->table, instance->user_name, nullptr, owner, table);
  for (XmlColumnCacheEntry **link = &instance->xml_column_cache; *link; link = &(*link)->next) {
    XmlColumnCacheEntry *entry = *link;
    if (same_column(*entry, "", owner, table, column->column)) {
      *link = entry->next;
      free_entry(entry);
      return;
    }
  }
}

void db_xml_cache_free(DB_INSTANCE *instance)
{
  while (XmlColumnCacheEntry *entry = instance->xml_column_cache) {
    instance->xml_column_cache = entry->next;
    free_entry(entry);
  }
}

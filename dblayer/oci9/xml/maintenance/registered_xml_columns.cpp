#include "xml/maintenance/registered_xml_columns.h"

#include <cstdlib>
#include <memory>

#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "tables/xml_columns/xml_column_cache.h"

int32_t db_registered_xml_columns(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                  std::vector<RegisteredXmlColumn> *columns)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, table);
  const char *all = "*";
  const char *tables[] = {table};
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  int32_t status = db_construct_xml_cache(instance, nullptr, 1, &all, 1, tables, &count, &entries);
  const std::unique_ptr<XmlColumnCacheEntry *, decltype(&std::free)> owned(entries, &std::free);
  for (int32_t e = 0; status == 0 && e < count; ++e) {
    if (!entries[e]->column[0])
      continue;
    if (!db_is_plain_identifier(entries[e]->column, DB_COLUMN_NAME_SIZE))
      status = -66;
    else
      columns->push_back({entries[e]->column_id, entries[e]->column});
  }
  return status;
}

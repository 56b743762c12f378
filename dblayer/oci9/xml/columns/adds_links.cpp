// The adds table of a table made multiversioned, linked to the document
// tables of its XML columns.
#include "xml/columns/adds_links.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "xml/columns/column_links.h"

int32_t db_xml_link_adds_table(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  char table[DB_QUALIFIED_NAME_SIZE], adds[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, table);
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  const char *all = "*";
  const char *tables[] = {table};
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  int32_t status = db_construct_xml_cache(instance, nullptr, 1, &all, 1, tables, &count, &entries);
  const std::unique_ptr<XmlColumnCacheEntry *, decltype(&std::free)> owned(entries, &std::free);
  struct Made {
    XmlColumnLink link;
    std::string column;
  };
  std::vector<Made> made;
  try {
    for (int32_t e = 0; status == 0 && e < count; ++e) {
      const XmlColumnCacheEntry &entry = *entries[e];
      if (!entry.column[0])
        continue;
      if (!db_is_plain_identifier(entry.column, DB_COLUMN_NAME_SIZE)) {
        status = -66;
        break;
      }
      const std::string n = std::to_string(entry.column_id);
      char documents[DB_QUALIFIED_NAME_SIZE];
      db_make_xmldoc_table_name(entry.column_id, entry.owner, documents);
      Made link;
      link.link.table = adds;
      link.link.index = "vlm_xmlid_aix" + n;
      link.link.foreign_key = "vlm_xmlid_afk" + n;
      link.column = entry.column;
      status = db_xml_link_table(instance, link.link, entry.column, documents);
      if (status == 0)
        made.push_back(std::move(link));
    }
  } catch (const std::bad_alloc &) {
    status = -12;
  }
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    for (const Made &link : made)
      db_xml_unlink_table(instance, link.link, link.column.c_str());
    instance->error = kept;
  }
  return status;
}

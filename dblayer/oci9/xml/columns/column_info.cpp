// An XML column's definition: changes of its minimum id and keyword, and
// its read from the connection's column cache.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbxml.h"
#include "xml/xml_column_rows.h"
#include "xml/xml_index_defs.h"

extern "C" VL_ERROR_CODE DB_xmlcolumn_alter(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *current,
                                            const VL_XMLCOLUMNINFO *requested)
{
  if (!instance || !current || !requested)
    return -65;
  // Load-only mode travels in the flags, which change nothing here.
  if (requested->minimum_id == current->minimum_id &&
      std::strncmp(requested->config_keyword, current->config_keyword,
                   sizeof current->config_keyword) == 0) {
    return 0;
  }
  const int32_t index_id = current->index ? current->index->index_id : 0;
  return S_xml_columns_def_update(instance, requested->column_id, index_id, requested->minimum_id,
                                  requested->config_keyword, requested->flags);
}

extern "C" VL_ERROR_CODE DB_xmlcolumn_get_info(DB_INSTANCE *instance, const char *table,
                                               const char *column, VL_XMLCOLUMNINFO *info)
{
  if (!instance || !table || !column || !info)
    return -65;
  *info = VL_XMLCOLUMNINFO{};
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  if (int32_t status =
          db_construct_xml_cache(instance, nullptr, 1, &column, 1, &table, &count, &entries);
      status != 0) {
    return status;
  }
  int32_t status = count > 0 ? 0 : -343;
  if (status == 0) {
    const XmlColumnCacheEntry &entry = *entries[0];
    info->column_id = entry.column_id;
    std::snprintf(info->column, sizeof info->column, "%s", entry.column);
    std::snprintf(info->table, sizeof info->table, "%s.%s", entry.owner, entry.table);
    std::snprintf(info->config_keyword, sizeof info->config_keyword, "%s",
                  entry.config_keyword);
    info->minimum_id = entry.minimum_id;
    info->flags = entry.flags;
    if (entry.index.index_id > 0) {
      auto *index = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
      if (!index || S_xmlindex_copy(&entry.index, index) != 0) {
        std::free(index);
        status = -12;
      } else {
        info->index = index;
      }
    }
  }
  std::free(entries);
  return status;
}

extern "C" void DB_xmlcolumn_free_index(VL_XMLCOLUMNINFO *info)
{
  if (!info || !info->index)
    return;
  DB_xmlindex_free_tags(info->index);
  std::free(info->index);
  info->index = nullptr;
}

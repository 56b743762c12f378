#include "tables/maintenance/table_parts.h"

#include <cctype>
#include <cstdlib>

#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dblayers.h"
#include "vlm_dbraster_columns.h"

std::string db_upper_name(const char *name)
{
  std::string upper(name);
  for (char &c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

int32_t db_table_layer(DB_INSTANCE *instance, const std::string &owner, const std::string &table,
                       VL_LAYERINFO **layer)
{
  *layer = nullptr;
  const int32_t status =
      DB_layer_get_info_by_table_name(instance, nullptr, table.c_str(), nullptr, owner.c_str(), layer);
  if (status != 0)
    return status;
  return *layer ? 0 : -20;
}

int32_t db_table_raster_column_id(DB_INSTANCE *instance, const std::string &owner,
                                  const std::string &table, int32_t *id)
{
  VL_RASCOLINFO record{};
  const int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, table.c_str(), nullptr,
                                                          owner.c_str(), &record);
  *id = record.rastercolumn_id;
  return status == -25 ? 0 : status;
}

DB_RASTER_TABLE_NAMES db_raster_bare_names(int32_t rastercolumn_id)
{
  VL_RASCOLINFO record{};
  record.rastercolumn_id = rastercolumn_id;
  return db_raster_table_names(record);
}

int32_t db_table_xml_column_ids(DB_INSTANCE *instance, const std::string &owner,
                                const std::string &table, std::vector<int32_t> *ids)
{
  const std::string name = owner + "." + table;
  const char *columns[] = {"*"};
  const char *tables[] = {name.c_str()};
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  const int32_t status =
      db_construct_xml_cache(instance, nullptr, 1, columns, 1, tables, &count, &entries);
  for (int32_t i = 0; status == 0 && i < count; ++i)
    ids->push_back(entries[i]->column_id);
  std::free(entries);
  return status;
}

#include "tables/ddl/view_columns.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "vlm_dblayers.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kNotFinal = -226; // try the next table

struct Classifier {
  DB_INSTANCE *instance;
  DB_VIEW_SPECIAL_COLUMNS *found;

  // The column of owner.table under `name` (the view's name for it).
  int32_t classify(const char *owner, const char *table, const char *column, const char *name)
  {
    char qualified[DB_QUALIFIED_NAME_SIZE];
    std::snprintf(qualified, sizeof qualified, "%s.%s", owner, table);
    VL_LAYERINFO *layer = nullptr;
    const int32_t status =
        DB_layer_get_info_by_table_name(instance, nullptr, qualified, column, nullptr, &layer);
    if (status == 0) {
      if (found->layer_id != 0)
        return -133;
      found->layer_id = layer->layer_id;
      std::snprintf(found->spatial_column, sizeof found->spatial_column, "%s", name);
      UPPERCASE(instance, found->spatial_column, sizeof found->spatial_column);
      return 0;
    }
    if (status != -20)
      return 0; // this column stays unmarked
    VL_RASCOLINFO raster{};
    const int32_t raster_status =
        DB_rastercolumn_get_info_by_name(instance, nullptr, table, column, owner, &raster);
    if (raster_status != 0 && raster_status != -25)
      return raster_status;
    if (found->raster_id != 0)
      return -247;
    found->raster_id = raster.rastercolumn_id;
    std::snprintf(found->raster_column, sizeof found->raster_column, "%s", name);
    UPPERCASE(instance, found->raster_column, sizeof found->raster_column);
    return 0;
  }

  // Each column of owner.table in turn, named by the view names from
  // *view_index on; stops at the first final classification.
  int32_t expand_star(const char *owner, const char *table, int16_t view_count,
                      const char *const *view_names, int32_t *view_index)
  {
    char qualified[DB_QUALIFIED_NAME_SIZE];
    std::snprintf(qualified, sizeof qualified, "%s.%s", owner, table);
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    int32_t status = DB_table_describe(instance, qualified, nullptr, &count, &columns);
    if (status != 0)
      return status;
    status = kNotFinal;
    for (int16_t c = 0; c < count && status == kNotFinal; ++c) {
      const int32_t v = (*view_index)++;
      const char *name = view_names && v < view_count ? view_names[v] : columns[c].column_name;
      status = classify(owner, table, columns[c].column_name, name);
    }
    std::free(columns);
    return status;
  }
};

} // namespace

DB_VIEW_TABLE db_view_split_table(DB_INSTANCE *instance, const char *text, const char *user)
{
  DB_VIEW_TABLE split;
  std::string name = text;
  if (const std::size_t blank = name.find(' '); blank != std::string::npos) {
    const std::size_t last = name.find_last_of(' ');
    std::snprintf(split.alias, sizeof split.alias, "%s", name.substr(last + 1).c_str());
    name = name.substr(0, blank);
  }
  db_parse_table_name(instance, name.c_str(), user, nullptr, split.owner, split.table);
  return split;
}

int32_t db_view_find_special_columns(DB_INSTANCE *instance, int16_t view_count,
                                     const char *const *view_names, int16_t source_count,
                                     const char *const *source_names,
                                     const VL_SQL_CONSTRUCT &construct,
                                     DB_VIEW_SPECIAL_COLUMNS *found)
{
  char user[DB_OWNER_NAME_SIZE + 2] = {};
  if (int32_t status = DB_instance_get_current_user(instance, user); status != 0)
    return status;
  Classifier classifier{instance, found};
  int32_t view_index = 0;
  for (int16_t i = 0; i < source_count; ++i) {
    char owner[DB_OWNER_NAME_SIZE] = {}, table[DB_TABLE_NAME_SIZE] = {},
         column[DB_COLUMN_NAME_SIZE] = {};
    db_parse_column_name(instance, source_names[i], user, nullptr, owner, table, column);
    const char *first_dot = std::strchr(source_names[i], '.');
    const bool names_owner = first_dot && std::strchr(first_dot + 1, '.');
    const bool star = std::strcmp(column, "*") == 0;
    const int32_t own_index = view_index;
    if (!star)
      ++view_index;
    for (int32_t t = 0; t < construct.num_tables; ++t) {
      const DB_VIEW_TABLE split = db_view_split_table(instance, construct.tables[t], user);
      if (names_owner && strcasecmp(owner, split.owner) != 0)
        continue;
      if (table[0] && strcasecmp(table, split.alias[0] ? split.alias : split.table) != 0)
        continue;
      int32_t status;
      if (star) {
        status =
            classifier.expand_star(split.owner, split.table, view_count, view_names, &view_index);
      } else {
        const char *name = view_names && own_index < view_count ? view_names[own_index] : column;
        status = classifier.classify(split.owner, split.table, column, name);
      }
      if (status == 0)
        break;
      if (status != kNotFinal)
        return status;
    }
  }
  return 0;
}

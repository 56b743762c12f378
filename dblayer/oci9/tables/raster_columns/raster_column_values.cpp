#include "tables/raster_columns/raster_column_values.h"

#include <cstdio>
#include <cstring>

RasterColumnValues::RasterColumnValues(const VL_RASCOLINFO &record, int32_t creation_date,
                                       int32_t reference_id)
    : id(record.rastercolumn_id), cdate(creation_date),
      minimum_id(static_cast<int32_t>(record.minimum_id)), base_id(record.base_rastercolumn_id),
      mask(static_cast<int32_t>(record.rastercolumn_mask)), srid(reference_id)
{
  std::snprintf(description, sizeof description, "%.*s",
                static_cast<int>(sizeof record.description), record.description);
  std::snprintf(owner, sizeof owner, "%.*s", static_cast<int>(sizeof record.owner), record.owner);
  std::snprintf(table, sizeof table, "%.*s", static_cast<int>(sizeof record.table_name),
                record.table_name);
  std::snprintf(column, sizeof column, "%.*s", static_cast<int>(sizeof record.raster_column),
                record.raster_column);
  std::snprintf(keyword, sizeof keyword, "%.*s", static_cast<int>(sizeof record.config_keyword),
                record.config_keyword);
  description_null = description[0] == '\0' ? -1 : 0;
  keyword_null = keyword[0] == '\0' ? -1 : 0;
  srid_null = srid == 0 ? -1 : 0;
}

std::vector<DB_PACKAGE_BIND> RasterColumnValues::insert_binds()
{
  return {db_package_integer(":rastercolumn_id", &id),
          db_package_text(":description", description, &description_null),
          db_package_text(":database_name", database, &database_null),
          db_package_text(":owner", owner),
          db_package_text(":table_name", table),
          db_package_text(":raster_column", column),
          db_package_integer(":cdate", &cdate),
          db_package_text(":config_keyword", keyword, &keyword_null),
          db_package_integer(":minimum_id", &minimum_id),
          db_package_integer(":base_rastercolumn_id", &base_id),
          db_package_integer(":rastercolumn_mask", &mask),
          db_package_integer(":srid", &srid, &srid_null)};
}

std::vector<DB_PACKAGE_BIND> RasterColumnValues::update_binds()
{
  return {db_package_integer(":rastercolumn_id", &id),
          db_package_text(":description", description, &description_null),
          db_package_text(":config_keyword", keyword, &keyword_null),
          db_package_integer(":minimum_id", &minimum_id),
          db_package_integer(":rastercolumn_mask", &mask)};
}

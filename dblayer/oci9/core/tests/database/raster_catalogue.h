// The raster catalogue of a test database without the system schema:
// VLM.RASTER_COLUMNS made anew and VLM.SPATIAL_REFERENCES unless the
// layers' tables have it, with the columns the set-up gives them, readable
// by every login, as the statements that the cluster's superuser runs to
// make them and to add a raster column.
#pragma once

#include <stdint.h>

#include <string>

namespace vlmdb::test
{

inline std::string raster_catalogue_sql()
{
  return "DROP TABLE IF EXISTS vlm.raster_columns; "
         "CREATE TABLE IF NOT EXISTS vlm.spatial_references (srid integer, falsex float8, falsey float8, "
         "xyunits float8, falsez float8, zunits float8, falsem float8, munits float8, "
         "srtext varchar(1024)); "
         "CREATE TABLE vlm.raster_columns (rastercolumn_id integer, description varchar(65), "
         "database_name varchar(32), owner varchar(32), table_name varchar(160), raster_column "
         "varchar(32), cdate integer, config_keyword varchar(32), minimum_id integer, "
         "base_rastercolumn_id integer, rastercolumn_mask integer, srid integer); "
         "GRANT SELECT ON vlm.raster_columns, vlm.spatial_references TO PUBLIC; "
         "GRANT USAGE ON SCHEMA vlm TO PUBLIC";
}

// A raster column of owner.table without a spatial reference.
inline std::string raster_column_row_sql(int32_t id, const std::string &owner, const char *table,
                                         const char *column)
{
  return "INSERT INTO vlm.raster_columns VALUES (" + std::to_string(id) + ", NULL, NULL, '" +
         owner + "', '" + table + "', '" + column + "', 0, NULL, NULL, 0, 0, NULL)";
}

} // namespace vlmdb::test

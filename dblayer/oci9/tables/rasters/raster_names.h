// The tables of a raster column named from its id, and the highest id of
// one of them.
#pragma once

#include <stdint.h>

#include <string>

#include "tables/raster_tables/raster_table_names.h"
#include "vlm_dbinstance.h"

// The names, qualified by the owner of the raster column's catalogue row
// when it can be read (its failure is not kept), else unqualified. 0, or
// -66 for an owner that cannot go into SQL.
int32_t db_raster_names_by_id(DB_INSTANCE *instance, int32_t rastercolumn_id,
                              DB_RASTER_TABLE_NAMES *names);

// MAX(column) of the table into *id, 0 for an empty table. 0; the
// prepare's status; -51 (recorded, the Oracle number in *ora).
int32_t db_raster_max_id(DB_INSTANCE *instance, const char *column, const std::string &table,
                         uint32_t *id, int32_t *ora);

// The derived tables of a user table that maintenance walks: its raster
// column's tables and its XML columns, found by owner and table.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "tables/raster_tables/raster_table_names.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// An Oracle name as the catalogue keeps it: upper case.
std::string db_upper_name(const char *name);

// The layer of owner.table: *layer points into the layers cache. 0; -20
// when the table is no layer (never a null layer with 0); the look-up's
// failure.
int32_t db_table_layer(DB_INSTANCE *instance, const std::string &owner, const std::string &table,
                       VL_LAYERINFO **layer);

// The raster column of owner.table. 0; -226 none; -247 more than one;
// -51 (recorded).
int32_t db_table_raster_column_id(DB_INSTANCE *instance, const std::string &owner,
                                  const std::string &table, int32_t *id);
// The raster column's table names without owner.
DB_RASTER_TABLE_NAMES db_raster_bare_names(int32_t rastercolumn_id);

// The ids of the XML columns of owner.table (none for a table that is not
// registered or has none). 0; -12; the catalogue's failure.
int32_t db_table_xml_column_ids(DB_INSTANCE *instance, const std::string &owner,
                                const std::string &table, std::vector<int32_t> *ids);

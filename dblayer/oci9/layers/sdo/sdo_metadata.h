// The Oracle Spatial metadata row of a geometry column: its dimensions
// (name, bounds, tolerance) and its srid.
#pragma once

#include <stdint.h>

#include "mdsys_types.h"
#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"

constexpr int32_t DB_SDO_MAX_DIMENSIONS = 4;
constexpr int32_t DB_SDO_DIMENSION_NAME_SIZE = 64;
// "Invalid Table/column in SDO_GEOM_METADATA table"
constexpr int32_t DB_SDO_METADATA_NOT_FOUND = -300;

struct DB_SDO_DIM_ELEMENT {
  char name[DB_SDO_DIMENSION_NAME_SIZE];
  double lower_bound;
  double upper_bound;
  double tolerance;
};

struct DB_SDO_METADATA {
  char owner[DB_OWNER_NAME_SIZE];
  char table_name[DB_TABLE_NAME_SIZE];
  char column_name[DB_OWNER_NAME_SIZE];
  SDO_DIM_ARRAY *diminfo; // the fetched varray, during a read only
  // x, y, then z (3D layers), then the measure
  DB_SDO_DIM_ELEMENT dimensions[DB_SDO_MAX_DIMENSIONS];
  int32_t dimension_count;
  int32_t srid;                 // 0 none
  int32_t xy_bounds_configured; // the x and y bounds came from the storage keyword
};

// Reads the metadata row of owner.table's column (from the user's view, or
// the view of all users for another owner; the table of the oldest
// releases below release code 7; srid from code 8 on; code 0 looks the
// release up). 0; -300 without a row (srid 0); -51 (logged) when a define
// or bind fails; the failing object call's result.
int32_t db_sqltype_select_sdo_geom_metadata(DB_INSTANCE *instance, const char *owner,
                                            const char *table, const char *column, int32_t release,
                                            DB_SDO_METADATA *metadata);

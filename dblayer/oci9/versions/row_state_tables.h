// The names the row-state probes and the removal of an own version write
// into their SQL: a registration's business, adds and deletes tables, the
// column that holds its shape and its raster column.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

struct RowStateTables {
  char business[DB_QUALIFIED_NAME_SIZE] = {};
  char adds[DB_QUALIFIED_NAME_SIZE] = {};
  char deletes[DB_QUALIFIED_NAME_SIZE] = {};
  std::string row_id;        // the registration's row-id column
  std::string shape_column;  // empty without a layer
  std::string raster_column; // empty without a raster column
  VL_LAYERINFO layer{};      // the layer's record (tag empty without a layer)
  int32_t raster_column_id = 0;
};

// Fills the names; the layer and raster column are read when the flags
// name them. The shape column is the row-id column for shapes kept in an
// SDO_GEOMETRY column of the table, else the layer's spatial column. 0;
// -66 for an owner, table or row-id column that is not a plain identifier;
// the layer or raster column look-up's failure.
int32_t db_row_state_tables(DB_INSTANCE *instance, const VL_REGINFO *registration,
                            RowStateTables *tables);

// The deletes-table subquery of the versions the lineage subquery's
// states deleted: "(SELECT VLM_DELETES_ROW_ID,VLM_STATE_ID FROM <deletes>
// WHERE DELETED_AT IN (<lineage>)) d".
std::string db_deleted_versions(const RowStateTables &tables, const char *lineage);

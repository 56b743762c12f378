// The names the view and trigger texts of a registration write, each part
// checked to be a plain identifier.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

struct ImvNames {
  std::string owner;
  std::string view;     // owner.view
  std::string business; // owner.table
  std::string adds;     // owner.A<id>
  std::string deletes;  // owner.D<id>
  std::string locks;    // owner.L<id>
  std::string row_id;   // the registration's row-id column
  // A layer whose shapes live in a feature table: its spatial column,
  // feature table and grid index table; all empty otherwise.
  std::string spatial_column;
  std::string features;
  std::string spatial_index;
};

// 0, or -66 when the owner, table, view, row-id column or spatial column,
// or any of the columns, is not a plain identifier.
int32_t db_imv_names(DB_INSTANCE *instance, const VL_REGINFO *registration,
                     const VL_LAYERINFO *layer, char **columns, int16_t column_count,
                     ImvNames *names);

// The names of a raster column's tables, index, column index and trigger.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_raster_records.h"
#include "vlm_reginfo.h"

constexpr uint32_t DB_RASTER_LOAD_ONLY = 0x100000;
constexpr int32_t DB_REGISTRATION_MULTIVERSION = 8;

struct DB_RASTER_TABLE_NAMES {
  std::string raster, band, block, auxiliary; // "owner.VLM_RAS_<id>" ...
  std::string block_index;                    // "VLM_BLK_<id>_UK"
  std::string trigger;                        // "RASTER_LAYER_<id>"
  std::string column_index;                   // "vlm_rix_<id>"
};

// The names for the record's id, qualified by its owner when it has one.
DB_RASTER_TABLE_NAMES db_raster_table_names(const VL_RASCOLINFO &record);
// The trigger's name alone.
std::string db_raster_trigger_name(int32_t rastercolumn_id);

// True when the registration is given and multiversioned.
inline bool db_is_multiversioned(const VL_REGINFO *registration)
{
  return registration && (registration->flags & DB_REGISTRATION_MULTIVERSION) != 0;
}

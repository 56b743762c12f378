#include "tables/raster_tables/raster_table_names.h"

namespace
{

std::string numbered(const char *owner, const char *base, int32_t id)
{
  std::string name = owner && owner[0] ? std::string(owner) + "." : std::string();
  return name + base + std::to_string(id);
}

} // namespace

std::string db_raster_trigger_name(int32_t rastercolumn_id)
{
  return "RASTER_LAYER_" + std::to_string(rastercolumn_id);
}

DB_RASTER_TABLE_NAMES db_raster_table_names(const VL_RASCOLINFO &record)
{
  const int32_t id = record.rastercolumn_id;
  DB_RASTER_TABLE_NAMES names;
  names.raster = numbered(record.owner, "VLM_RAS_", id);
  names.band = numbered(record.owner, "VLM_BND_", id);
  names.block = numbered(record.owner, "VLM_BLK_", id);
  names.auxiliary = numbered(record.owner, "VLM_AUX_", id);
  names.block_index = numbered(nullptr, "VLM_BLK_", id) + "_UK";
  names.trigger = db_raster_trigger_name(id);
  names.column_index = numbered(nullptr, "vlm_rix_", id);
  return names;
}

// The layer or raster column behind a registered column, and the storage
// flag of a BLOB column.
#include <cstdio>

#include "versions/registry/column_registry.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dblayers.h"
#include "vlm_dbraster_columns.h"
#include "vlm_layerinfo.h"
#include "vlm_raster_records.h"

namespace
{

struct ShapeStorage {
  uint32_t layer_bits;
  int32_t column_flag;
};
// The first that applies.
constexpr ShapeStorage shape_storages[] = {
    {0x01000000, DB_COLREG_BINARY_SHAPES},
    {0x08800000, DB_COLREG_SDO_SHAPES},
    {0x10000000, DB_COLREG_LOB_SHAPES},
    {0x02000000, DB_COLREG_WKB_SHAPES},
};

} // namespace

int32_t db_registered_column_set_object(DB_INSTANCE *instance, VL_COLUMNINFO *row)
{
  if (row->vlm_type == 8) {
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, row->table_name,
                                                         row->column_name, row->owner, &layer);
        status != 0) {
      return status;
    }
    row->object_id = layer->layer_id;
    if (row->description[0] == '\0')
      std::snprintf(row->description, sizeof row->description, "%.63s", layer->description);
    const auto eflags = static_cast<uint32_t>(layer->eflags);
    for (const ShapeStorage &storage : shape_storages) {
      if (eflags & storage.layer_bits) {
        row->column_flags |= storage.column_flag;
        break;
      }
    }
    return 0;
  }
  if (row->vlm_type == 9) {
    VL_RASCOLINFO raster{};
    if (int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, row->table_name,
                                                          row->column_name, row->owner, &raster);
        status != 0) {
      return status;
    }
    row->object_id = raster.rastercolumn_id;
    if (row->description[0] == '\0')
      std::snprintf(row->description, sizeof row->description, "%.63s", raster.description);
    row->column_flags |= DB_COLREG_RASTER;
    return 0;
  }
  row->object_id = 0;
  return 0;
}

void db_registered_column_set_blob_storage(VL_COLUMNINFO *row, int32_t oracle_type,
                                           int32_t *changed)
{
  int32_t wanted = 0;
  if (oracle_type == 24)
    wanted = DB_COLREG_LONG_RAW;
  else if (oracle_type == 113)
    wanted = DB_COLREG_BLOB;
  if (wanted == 0 || (row->column_flags & wanted) != 0)
    return;
  *changed = 1;
  const int32_t other = wanted == DB_COLREG_LONG_RAW ? DB_COLREG_BLOB : DB_COLREG_LONG_RAW;
  row->column_flags = (row->column_flags & ~other) | wanted;
}

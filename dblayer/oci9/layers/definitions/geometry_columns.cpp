#include "layers/definitions/geometry_columns.h"

#include <cstring>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "vlm_dbnames.h"

namespace
{

constexpr int32_t kNil = 0x1;
constexpr int32_t kPoints = 0x2;
constexpr int32_t kLines = 0x4 | 0x8;
constexpr int32_t kAreas = 0x10;
constexpr int32_t kMultipart = 0x40000;

} // namespace

bool db_is_sdo_storage_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_SDO || kind == DB_LAYER_STORAGE_TOPOLOGY;
}

int32_t db_opengis_geometry_type(int32_t eflags)
{
  const bool multipart = (eflags & kMultipart) != 0;
  int32_t type = 0;
  if (eflags & kNil)
    type = 0;
  if (eflags & kPoints)
    type = multipart ? 7 : 1;
  if (eflags & kLines)
    type = multipart ? 9 : 3;
  if (eflags & kAreas)
    type = multipart ? 11 : 5;
  const int32_t kinds =
      ((eflags & kPoints) != 0) + ((eflags & kLines) != 0) + ((eflags & kAreas) != 0);
  if (kinds > 1 && (eflags & DB_LAYER_STORAGE_SDO))
    type = 6;
  return type;
}

DB_GEOMETRY_COLUMN db_geometry_column_of(const VL_LAYERINFO *layer, const char *table)
{
  DB_GEOMETRY_COLUMN column;
  column.storage_kind = db_layer_storage_kind_of(layer->eflags);
  column.storage_type = db_is_sdo_storage_kind(column.storage_kind)   ? 0
                        : column.storage_kind == DB_LAYER_STORAGE_WKB ? 1
                                                                      : 2;
  column.geometry_type = db_opengis_geometry_type(layer->eflags);
  column.coord_dimension = (layer->eflags & DB_LAYER_3D) ? 3 : 2;
  char qualified[DB_QUALIFIED_NAME_SIZE];
  db_get_feature_table_name(layer, qualified, 1);
  const char *dot = std::strrchr(qualified, '.');
  column.feature_table = dot ? dot + 1 : qualified;
  column.geometry_table =
      db_is_sdo_storage_kind(column.storage_kind) ? table : column.feature_table;
  return column;
}

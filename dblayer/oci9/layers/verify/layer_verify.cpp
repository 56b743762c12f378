// A layer's spatial index parameters against its storage kind, and the
// completion of a new layer's record.
#include <cctype>
#include <cstdio>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "layers/sdo/sdo_layer_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/verify/layer_verify.h"
#include "vlm_spatial_index.h"

namespace
{

constexpr int32_t kFeatureTableKinds =
    DB_LAYER_STORAGE_BINARY | DB_LAYER_STORAGE_WKB | DB_LAYER_STORAGE_BLOB;
constexpr int32_t kColumnKinds = DB_LAYER_STORAGE_SDO | DB_LAYER_STORAGE_TOPOLOGY;
constexpr int32_t kEveryKind = kFeatureTableKinds | kColumnKinds | DB_LAYER_STORAGE_SQL_TYPE;
constexpr int32_t kNoMetadataRow = -300;
constexpr int32_t kAutoRegistered = 0x20;

void set_grid_sizes(VL_LAYERINFO *layer, double first)
{
  layer->grid_sizes[0] = first;
  layer->grid_sizes[1] = layer->grid_sizes[2] = 0.0;
}

void upper_copy(char (&out)[160], const char *name)
{
  std::snprintf(out, sizeof out, "%s", name);
  for (char *p = out; *p; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

// A coordinate reference is taken as set when any of its units is above 1.
bool coordref_is_set(const VL_COORDREF *coordref)
{
  return coordref && (coordref->xyUnits > 1.0 || coordref->mUnits > 1.0 || coordref->zUnits > 1.0);
}

// An Oracle Spatial layer's envelope, or its coordinate reference, from
// its column's metadata row; nothing without a row.
int32_t take_column_metadata(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  char table[160], column[160];
  upper_copy(table, layer->table);
  upper_copy(column, layer->spatial_column);
  DB_SDO_METADATA metadata{};
  int32_t status =
      db_sqltype_select_sdo_geom_metadata(instance, layer->owner, table, column, 0, &metadata);
  if (status == kNoMetadataRow || (status == 0 && (layer->eflags & kAutoRegistered)))
    return 0;
  if (status != 0)
    return status;
  if (!coordref_is_set(layer->coordref))
    return db_sqltype_set_layer_coordref(instance, &metadata, layer);
  layer->envelope.minx = metadata.dimensions[0].lower_bound;
  layer->envelope.miny = metadata.dimensions[1].lower_bound;
  layer->envelope.maxx = metadata.dimensions[0].upper_bound;
  layer->envelope.maxy = metadata.dimensions[1].upper_bound;
  return 0;
}

} // namespace

int32_t DB_layer_verify_spatial_index_parameters(VL_LAYERINFO *layer)
{
  int32_t kind = 0;
  double p1 = 0, p2 = 0, p3 = 0;
  if (int32_t status = VLS_layerinfo_get_spatial_index(layer, &kind, &p1, &p2, &p3, 0);
      status != 0) {
    return status;
  }
  if (layer->eflags & kFeatureTableKinds) {
    switch (kind) {
    case SPIDX_GRID:
      return VLS_verify_grid_sizes(layer->coordref, p1, p2, p3);
    case SPIDX_NONE:
      return 0;
    case SPIDX_HYBRID:
    case SPIDX_FIXED:
    case SPIDX_RTREE:
    case SPIDX_DBTUNE:
      return DB_LAYER_SPATIAL_INDEX_NOT_CREATED;
    default:
      return DB_LAYER_INVALID_INDEX_TYPE;
    }
  }
  if (layer->eflags & kColumnKinds) {
    if (kind == SPIDX_GRID) {
      set_grid_sizes(layer, SPIDX_RTREE);
      return 0;
    }
    if (kind < SPIDX_HYBRID || kind > SPIDX_GRID)
      return DB_LAYER_INVALID_INDEX_TYPE;
    return VLS_verify_spatial_index_parameters(kind, p1, p2, p3, layer->coordref);
  }
  return 0;
}

int32_t DB_layer_verify(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  if (!(layer->eflags & kEveryKind))
    layer->eflags |= DB_LAYER_STORAGE_BINARY;
  const int32_t status = DB_layer_verify_spatial_index_parameters(layer);
  if (status == DB_LAYER_SPATIAL_INDEX_NOT_CREATED) {
    set_grid_sizes(layer, SPIDX_NONE);
    layer->eflags |= DB_LAYER_NO_SPATIAL_INDEX;
  } else if (status != 0) {
    return status;
  } else if ((layer->eflags & DB_LAYER_LOAD_ONLY) || layer->grid_sizes[0] == SPIDX_NONE) {
    layer->eflags |= DB_LAYER_NO_SPATIAL_INDEX;
  }
  if (layer->eflags & kColumnKinds) {
    if (int32_t failure = take_column_metadata(instance, layer); failure != 0)
      return failure;
  }
  // The warning goes to the caller, who makes the layer without an index.
  return status;
}

// The metadata record of a layer built from its storage keyword, its
// envelope or its coordinate reference.
#include <cstdio>
#include <cstring>

#include "core/copy_text.h"
#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "layers/sdo/sdo_layer_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo/sdo_metadata_dimensions.h"

namespace
{

constexpr double kUnset = -1.0;
constexpr double kCoordinateRange = 2147483647.0;
constexpr double kFineTolerance = 0.0000005;
constexpr double kTolerance = 0.001;
constexpr int32_t kFirstRelease9 = 10;

struct Range {
  double lower;
  double upper;
};

// From the origin over the whole integer range of the units.
Range range_of(double origin, double units)
{
  if (units <= 1.0 && origin > 1.0)
    return {origin, kCoordinateRange};
  return {origin, origin + kCoordinateRange / units};
}

bool given(double value)
{
  return value != kUnset;
}

const DB_LAYER_CONFIG_SDO_DIM *configured(const DB_LAYER_CONFIG *config, int32_t n)
{
  static const DB_LAYER_CONFIG_SDO_DIM kNone = {"", kUnset, kUnset, kUnset};
  return config ? &config->SDO_DIM[n] : &kNone;
}

void set_dimension(DB_SDO_DIM_ELEMENT *element, const char *name, Range range, double tolerance)
{
  db_copy_text(element->name, sizeof element->name, name);
  element->lower_bound = range.lower;
  element->upper_bound = range.upper;
  element->tolerance = tolerance;
}

} // namespace

void db_sdo_metadata_dimensions(const VL_LAYERINFO *layer, const DB_LAYER_CONFIG *config,
                                int32_t coordref_bounds, bool geodetic, int32_t release,
                                DB_SDO_METADATA *metadata)
{
  std::memset(metadata->dimensions, 0, sizeof metadata->dimensions);
  const VL_COORDREF *coordref = layer->coordref;
  Range x{layer->envelope.minx, layer->envelope.maxx};
  Range y{layer->envelope.miny, layer->envelope.maxy};
  Range z{layer->zm_extent.minz, layer->zm_extent.maxz};
  Range m{layer->zm_extent.minm, layer->zm_extent.maxm};
  if (coordref) {
    if (coordref_bounds) {
      x = range_of(coordref->falseX, coordref->xyUnits);
      y = range_of(coordref->falseY, coordref->xyUnits);
    }
    z = range_of(coordref->falseZ, coordref->zUnits);
    m = range_of(coordref->falseM, coordref->mUnits);
  }
  if (geodetic) {
    x = {-180.0, 180.0};
    y = {-90.0, 90.0};
  }

  const bool srid_configured = config && config->SDO_SRID > 0;
  auto tolerance_of = [&](int32_t n) {
    if (given(configured(config, n)->SDO_TOLERANCE))
      return configured(config, n)->SDO_TOLERANCE;
    if (!srid_configured || (release < kFirstRelease9 && geodetic))
      return kFineTolerance;
    return kTolerance;
  };
  // A configured bound wins unless the layer is geodetic (x, y) or always (z, m).
  auto bounds_of = [&](int32_t n, Range computed, bool configurable) {
    const DB_LAYER_CONFIG_SDO_DIM *dim = configured(config, n);
    if (!configurable)
      return computed;
    return Range{given(dim->SDO_LB) ? dim->SDO_LB : computed.lower,
                 given(dim->SDO_UB) ? dim->SDO_UB : computed.upper};
  };

  const DB_LAYER_CONFIG_SDO_DIM *first = configured(config, 0);
  const DB_LAYER_CONFIG_SDO_DIM *second = configured(config, 1);
  metadata->xy_bounds_configured = given(first->SDO_LB) && given(first->SDO_UB) &&
                                   given(second->SDO_LB) && given(second->SDO_UB);
  set_dimension(&metadata->dimensions[0], first->SDO_DIMNAME, bounds_of(0, x, !geodetic),
                tolerance_of(0));
  set_dimension(&metadata->dimensions[1], second->SDO_DIMNAME, bounds_of(1, y, !geodetic),
                tolerance_of(1));
  int32_t count = 2;
  if (layer->eflags & DB_LAYER_3D) {
    const char *name = configured(config, 2)->SDO_DIMNAME;
    set_dimension(&metadata->dimensions[count++], name[0] ? name : "DEFAULT_3D",
                  bounds_of(2, z, true), tolerance_of(2));
  }
  if (layer->eflags & DB_LAYER_MEASURED) {
    const char *name = configured(config, 3)->SDO_DIMNAME;
    set_dimension(&metadata->dimensions[count++], name[0] ? name : "M", bounds_of(3, m, true),
                  tolerance_of(3));
  }
  metadata->dimension_count = count;
}

int32_t db_sqltype_get_sdo_metadata(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                    const DB_LAYER_CONFIG *config, int32_t coordref_bounds,
                                    DB_SDO_METADATA *metadata)
{
  std::snprintf(metadata->owner, sizeof metadata->owner, "%s", layer->owner);
  std::snprintf(metadata->table_name, sizeof metadata->table_name, "%s", layer->table);
  std::snprintf(metadata->column_name, sizeof metadata->column_name, "%s", layer->spatial_column);
  metadata->diminfo = nullptr;
  metadata->srid = -1;
  bool geodetic = false;
  if (config && config->SDO_SRID > 0) {
    int32_t srid = 0;
    if (int32_t status =
            db_sqltype_validate_spatial_ref_text(instance, layer, config->SDO_SRID, &srid);
        status != 0) {
      return status;
    }
    metadata->srid = srid;
    const int32_t geographic = db_is_srid_geodetic(instance, srid);
    if (geographic < 0)
      return geographic;
    geodetic = geographic == 1;
    if (geodetic)
      layer->layer_mask |= DB_LAYER_MASK_GEODETIC;
  }
  int32_t release = 0;
  if (int32_t status = db_get_dbms_release(instance, &release); status != 0)
    return status;
  db_sdo_metadata_dimensions(layer, config, coordref_bounds, geodetic, release, metadata);
  return 0;
}

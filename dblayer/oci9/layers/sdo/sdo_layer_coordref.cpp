#include "layers/sdo/sdo_layer_coordref.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "gk_coordref.h"
#include "layers/sdo_layers/sdo_extent.h"
#include "vlm_errlog.h"
#include "vlm_error.h"

namespace
{

constexpr double kMaxUnits = 2147483647.0;
constexpr double kDefaultTolerance = 0.0005;

struct Range {
  double lower;
  double span;
  double tolerance;
};

Range range_of(const DB_SDO_DIM_ELEMENT &dimension)
{
  return {dimension.lower_bound, dimension.upper_bound - dimension.lower_bound,
          dimension.tolerance};
}

// The x and y ranges of the column's geometries as Oracle computes them.
int32_t real_extent(DB_INSTANCE *instance, const DB_SDO_METADATA &metadata,
                    const VL_LAYERINFO &layer, Range *x, Range *y)
{
  VL_LAYERINFO probe{};
  std::snprintf(probe.owner, sizeof probe.owner, "%s", metadata.owner);
  std::snprintf(probe.table, sizeof probe.table, "%s", metadata.table_name);
  std::snprintf(probe.spatial_column, sizeof probe.spatial_column, "%s", metadata.column_name);
  probe.eflags = layer.eflags;
  probe.coordref = layer.coordref;
  double envelope[4] = {x->lower, y->lower, x->lower + x->span, y->lower + y->span};
  double zmin = 0, zmax = 0;
  if (int32_t status = db_sqltype_get_extent(instance, &probe, nullptr, envelope, &zmin, &zmax);
      status != 0) {
    return status;
  }
  VLS_print_vlmerr(instance->log, 0,
                   "\n(AUTOREG) Setting Oracle Spatial Layer Coordinate Reference\nExtetnt "
                   "retrieved for %s.%s.%s to calculate coordref.\nExtent: XY min(%lf,%lf) XY "
                   "max(%lf,%lf)\n",
                   probe.owner, probe.table, probe.spatial_column, envelope[0], envelope[1],
                   envelope[2], envelope[3]);
  *x = {envelope[0], envelope[2] - envelope[0], x->tolerance};
  *y = {envelope[1], envelope[3] - envelope[1], y->tolerance};
  return 0;
}

} // namespace

double db_sqltype_units_of(double span, double tolerance, bool *fits)
{
  if (!(tolerance > 0))
    tolerance = kDefaultTolerance;
  if (!(span > 0))
    span = 1.0;
  double units = kMaxUnits / (span * 6);
  for (int32_t k = 5; k >= 1 && tolerance * units < 1; --k)
    units = kMaxUnits / (span * k);
  *fits = tolerance * units >= 1;
  while (units < 1) {
    for (int32_t k = 5; k >= 1; --k) {
      units = kMaxUnits / (span * k);
      if (units >= 1)
        break;
    }
    span *= 0.75;
  }
  const double whole = std::trunc(units);
  const double last_digit = std::fmod(whole, 10.0);
  if (last_digit != 0)
    units = std::trunc(units - last_digit);
  return units < 1 ? 1 : units;
}

int32_t db_sqltype_set_layer_coordref(DB_INSTANCE *instance, const DB_SDO_METADATA *metadata,
                                      VL_LAYERINFO *layer)
{
  if (!layer->coordref || metadata->dimension_count < 2)
    return -65;
  Range x = range_of(metadata->dimensions[0]);
  Range y = range_of(metadata->dimensions[1]);
  bool fits = false;
  double xy_units =
      db_sqltype_units_of(std::max(x.span, y.span), std::min(x.tolerance, y.tolerance), &fits);
  if (!fits) {
    // The bounds are too wide for the tolerance: the column's real extent
    // gives the range instead.
    if (int32_t status = real_extent(instance, *metadata, *layer, &x, &y); status != 0)
      return status;
    xy_units =
        db_sqltype_units_of(std::max(x.span, y.span), std::min(x.tolerance, y.tolerance), &fits);
  }
  VL_COORDREF *coordref = layer->coordref;
  int32_t status = GkCoordRefSetXY(coordref, x.lower, y.lower, xy_units);
  if (status == 0)
    status = GkCoordRefSetZ(coordref, 0.0, 1.0);
  if (status == 0)
    status = GkCoordRefSetM(coordref, 0.0, 1.0);
  int32_t next = 2;
  if (status == 0 && metadata->dimension_count > 2 && (layer->eflags & DB_LAYER_3D)) {
    const Range z = range_of(metadata->dimensions[next++]);
    status = GkCoordRefSetZ(coordref, z.lower, db_sqltype_units_of(z.span, z.tolerance, &fits));
  }
  if (status == 0 && metadata->dimension_count > next && (layer->eflags & DB_LAYER_MEASURED)) {
    const Range m = range_of(metadata->dimensions[next]);
    status = GkCoordRefSetM(coordref, m.lower, db_sqltype_units_of(m.span, m.tolerance, &fits));
  }
  if (status != 0)
    return VLS_map_shape_error_to_vlm(status);
  coordref->srid = 0;
  layer->envelope = {x.lower, y.lower, x.lower + x.span, y.lower + y.span};
  return 0;
}

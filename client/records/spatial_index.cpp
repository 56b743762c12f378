// Spatial-index kinds, their stored form and the checks of their
// parameters.
#include "vlm_spatial_index.h"

#include "gk_coordref.h"

#include <cmath>

extern "C" {
// Exported by the geometry library beside its public API.
GK_ERROR_CODE GksValueToSystem(double origin, double units, double value, int64_t *system);
int GksCoordRefIsActive(const VL_COORDREF *coordref);
}

namespace
{

constexpr VL_ERROR_CODE kInvalidGridSize = -33;
constexpr VL_ERROR_CODE kInvalidCoordRef = -141;
constexpr VL_ERROR_CODE kInvalidParameter = -317;
constexpr VL_ERROR_CODE kInvalidIndexType = -318;

bool known_kind(int32_t kind)
{
  return kind >= SPIDX_HYBRID && kind <= SPIDX_GRID;
}

bool to_system(double units, double value, int64_t *system)
{
  return GksValueToSystem(0, units, value, system) == GK_SUCCESS;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_spatial_index_params_to_array(int32_t kind, double p1, double p2,
                                                           double p3, double *s0, double *s1,
                                                           double *s2)
{
  if (s0 == nullptr || s1 == nullptr || s2 == nullptr)
    return -65;
  *s0 = *s1 = *s2 = 0;
  switch (kind) {
  case SPIDX_GRID:
    *s0 = p1;
    *s1 = p2;
    *s2 = p3;
    return 0;
  case SPIDX_DBTUNE:
    return 0;
  case SPIDX_NONE:
  case SPIDX_RTREE:
    *s0 = kind;
    return 0;
  case SPIDX_FIXED:
    *s0 = kind;
    *s1 = p1;
    return 0;
  case SPIDX_HYBRID:
    *s0 = kind;
    *s1 = p1;
    *s2 = p2;
    return 0;
  default:
    return kInvalidIndexType;
  }
}

extern "C" VL_ERROR_CODE VLS_spatial_index_array_to_params(double s0, double s1, double s2,
                                                           int32_t *kind, double *p1, double *p2,
                                                           double *p3)
{
  if (kind == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr)
    return -65;
  *kind = SPIDX_UNKNOWN;
  *p1 = *p2 = *p3 = 0;
  if (s0 > 0) {
    *kind = SPIDX_GRID;
    *p1 = s0;
    *p2 = s1;
    *p3 = s2;
    return 0;
  }
  if (!(s0 > SPIDX_UNKNOWN)) // also refuses a stored value that is not a number
    return kInvalidIndexType;
  *kind = static_cast<int32_t>(s0); // truncated toward zero: 0 to -4
  if (*kind == SPIDX_FIXED)
    *p1 = s1;
  if (*kind == SPIDX_HYBRID) {
    *p1 = s1;
    *p2 = s2;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_spatial_index_array_get_type(int32_t *kind, double s0, double s1,
                                                          double s2)
{
  double p1 = 0, p2 = 0, p3 = 0;
  return VLS_spatial_index_array_to_params(s0, s1, s2, kind, &p1, &p2, &p3);
}

extern "C" VL_ERROR_CODE VLS_layerinfo_get_spatial_index(const VL_LAYERINFO *layer, int32_t *kind,
                                                         double *p1, double *p2, double *p3,
                                                         int32_t verify)
{
  if (layer == nullptr)
    return -65;
  const double *s = layer->grid_sizes;
  VL_ERROR_CODE rc = VLS_spatial_index_array_to_params(s[0], s[1], s[2], kind, p1, p2, p3);
  if (rc != 0 || verify == 0)
    return rc;
  if (*kind == SPIDX_DBTUNE)
    return s[1] == 0 && s[2] == 0 ? 0 : kInvalidParameter;
  return VLS_verify_spatial_index_parameters(*kind, *p1, *p2, *p3, layer->coordref);
}

extern "C" VL_ERROR_CODE VLS_layerinfo_get_spatial_index_type(const VL_LAYERINFO *layer,
                                                              int32_t *kind)
{
  if (layer == nullptr)
    return -65;
  return VLS_spatial_index_array_get_type(kind, layer->grid_sizes[0], layer->grid_sizes[1],
                                          layer->grid_sizes[2]);
}

extern "C" VL_ERROR_CODE VLS_verify_spatial_index_parameters(int32_t kind, double p1, double p2,
                                                             double p3, const VL_COORDREF *coordref)
{
  if (!known_kind(kind))
    return kInvalidIndexType;
  switch (kind) {
  case SPIDX_HYBRID:
    return p1 < 0 || p2 < 0 ? kInvalidParameter : 0;
  case SPIDX_FIXED:
    return p1 < 0 ? kInvalidParameter : 0;
  case SPIDX_RTREE:
  case SPIDX_NONE:
    return 0;
  case SPIDX_DBTUNE:
    return p1 == 0 && p2 == 0 && p3 == 0 ? 0 : kInvalidParameter;
  default:
    break;
  }
  VL_COORDREF *fresh = nullptr;
  if (coordref == nullptr) {
    const GK_ERROR_CODE rc = GkCoordRefCreate(&fresh);
    if (rc != GK_SUCCESS)
      return VLS_map_shape_error_to_vlm(rc);
    coordref = fresh;
  }
  const VL_ERROR_CODE rc = GksCoordRefIsActive(coordref) == 0
                               ? kInvalidCoordRef
                               : VLS_verify_grid_sizes(coordref, p1, p2, p3);
  GkCoordRefFree(fresh);
  return rc;
}

extern "C" VL_ERROR_CODE VLS_verify_grid_sizes(const VL_COORDREF *coordref, double p1, double p2,
                                               double p3)
{
  return VLS_verify_grid_sizes_using_precision(coordref, p1, p2, p3, 64);
}

extern "C" VL_ERROR_CODE VLS_verify_grid_sizes_using_precision(const VL_COORDREF *coordref,
                                                               double p1, double p2, double p3,
                                                               int32_t precision)
{
  if (coordref == nullptr)
    return -65;
  const double units = coordref->xyUnits;
  int64_t level1 = 0, level2 = 0, level3 = 0;
  if (p1 == 0 || !to_system(units, p1, &level1))
    return kInvalidGridSize;
  if ((p2 != 0 && !to_system(units, p2, &level2)) || (p3 != 0 && !to_system(units, p3, &level3)))
    return kInvalidGridSize;
  const int64_t limit = precision == 32 ? INT32_MAX : int64_t{1} << 53;
  const auto in_range = [&](int64_t size) { return size >= VLS_MIN_GRID_SIZE && size <= limit; };
  if (!in_range(level1))
    return kInvalidGridSize;
  if (p2 != 0 && (!in_range(level2) || level2 < 3 * level1))
    return kInvalidGridSize;
  if (p3 != 0 && (p2 == 0 || !in_range(level3) || level3 < 3 * level2))
    return kInvalidGridSize;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_layerinfo_calculate_grid_sizes(VL_LAYERINFO *layer, double minimum,
                                                            int32_t cells)
{
  if (layer == nullptr || layer->coordref == nullptr)
    return -65;
  if (minimum < VLS_MIN_GRID_SIZE || cells < 2)
    return -66;
  const double width = std::fabs(layer->envelope.maxx - layer->envelope.minx);
  const double height = std::fabs(layer->envelope.maxy - layer->envelope.miny);
  const double extent = width > height ? width : height;
  const double units = layer->coordref->xyUnits;
  double grid = std::ceil(extent / cells);
  if (minimum > grid * units)
    grid = std::ceil(VLS_MIN_GRID_SIZE / units);
  layer->grid_sizes[0] = grid;
  layer->grid_sizes[1] = 0;
  layer->grid_sizes[2] = 0;
  return 0;
}

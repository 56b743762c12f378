// The check every layer record passes before it is sent: what the
// worker's release and DBMS can store of its grid sizes, spatial index,
// precision and shape types.
#include "vlm_connection_api.h"
#include "vlm_dbms_names.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_serverinfo_api.h"
#include "vlm_shape_api.h"
#include "vlm_spatial_index.h"

#include <memory>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE table_missing = -37;
constexpr VL_ERROR_CODE column_missing = -38;
constexpr VL_ERROR_CODE invalid_coordref = -141;
constexpr VL_ERROR_CODE invalid_index_kind = -318;
constexpr VL_ERROR_CODE not_supported = -88;
constexpr VL_ERROR_CODE invalid_shape_mask = -31;
constexpr int32_t last_release_before_82 = 80999;
constexpr int32_t last_release_without_64bit = 90000;

struct ServerinfoFree {
  void operator()(VL_SERVERINFO *info) const
  {
    VL_serverinfo_free(info);
  }
};

// Whether the worker stores the record's coordinates in 32 bits when the
// record leaves its precision to the worker: its default precision.
VL_ERROR_CODE default_precision_is_32(VL_CONNECTION *connection, bool *is_32)
{
  VL_SERVERINFO *made = nullptr;
  if (const VL_ERROR_CODE status = VL_serverinfo_create(&made); status != 0)
    return status;
  const std::unique_ptr<VL_SERVERINFO, ServerinfoFree> info(made);
  if (const VL_ERROR_CODE status = VL_serverconfig_get_info(connection, info.get()); status != 0)
    return status;
  int32_t precision = 0;
  if (const VL_ERROR_CODE status = VL_serverinfo_get_defaultprecision(info.get(), &precision);
      status != 0)
    return status;
  *is_32 = precision == 32;
  return 0;
}

// The spatial-index check of the worker's DBMS; may turn the 32-bit check
// off for index kinds whose cells do not need it.
VL_ERROR_CODE check_index_by_dbms(VL_CONNECTION *connection, const VL_LAYERINFO &layer,
                                  bool *check_32)
{
  int32_t kind = 0, dbms = 0;
  double p1 = 0, p2 = 0, p3 = 0;
  if (const VL_ERROR_CODE status = VLS_layerinfo_get_spatial_index(&layer, &kind, &p1, &p2, &p3, 0);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_get_dbms_id(connection, &dbms); status != 0)
    return status;
  const double *grid = layer.grid_sizes;
  switch (dbms) {
  case VLS_DBMS_ORACLE:
  case VLS_DBMS_SQLSERVER:
    if (kind != SPIDX_GRID)
      *check_32 = false;
    return VLS_verify_spatial_index_parameters(kind, p1, p2, p3, layer.coordref);
  case VLS_DBMS_INFORMIX:
  case VLS_DBMS_INFORMIX_UDO:
    *check_32 = false;
    return 0;
  case VLS_DBMS_DB2:
  case VLS_DBMS_DB2_EXTENDED:
    if (kind != SPIDX_GRID) {
      *check_32 = false;
      return 0;
    }
    return VLS_verify_grid_sizes(layer.coordref, grid[0], grid[1], grid[2]);
  default:
    if (kind != SPIDX_GRID)
      return invalid_index_kind;
    return VLS_verify_grid_sizes(layer.coordref, grid[0], grid[1], grid[2]);
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_verify_layer(VL_CONNECTION *connection, const VL_LAYERINFO *layer)
{
  if (layer == nullptr)
    return invalid_pointer;
  if (layer->table[0] == '\0')
    return table_missing;
  if (layer->spatial_column[0] == '\0')
    return column_missing;
  if (!VLS_coordref_is_live(layer->coordref))
    return invalid_coordref;
  bool check_32 = (layer->eflags & VL_LAYER_64BIT_PRECISION) == 0;
  VL_RELEASE release{};
  if (const VL_ERROR_CODE status = VL_connection_get_release(connection, &release); status != 0)
    return status;
  const int32_t worker_release = release.release;
  if ((layer->layer_mask & VL_LAYER_DEFAULT_PRECISION) != 0 &&
      worker_release > last_release_without_64bit)
    if (const VL_ERROR_CODE status = default_precision_is_32(connection, &check_32); status != 0)
      return status;
  const double *grid = layer->grid_sizes;
  const VL_ERROR_CODE index_status =
      worker_release <= last_release_before_82
          ? VLS_verify_grid_sizes(layer->coordref, grid[0], grid[1], grid[2])
          : check_index_by_dbms(connection, *layer, &check_32);
  if (index_status != 0)
    return index_status;
  if (check_32)
    if (const VL_ERROR_CODE status =
            VLS_verify_grid_sizes_using_precision(layer->coordref, grid[0], grid[1], grid[2], 32);
        status != 0)
      return status;
  if (worker_release <= last_release_without_64bit &&
      (layer->eflags & VL_LAYER_64BIT_PRECISION) != 0)
    return not_supported;
  if ((layer->eflags & VL_LAYER_NOT_SENDABLE) != 0 ||
      (layer->eflags & VL_LAYER_BASIC_SHAPE_TYPES) == 0)
    return invalid_shape_mask;
  return 0;
}

#include "example_layers.h"

#include <stdio.h>
#include <string.h>

#include "vlm_filter.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"

VL_ERROR_CODE extent_coordref(const VL_ENVELOPE *extent, VL_COORDREF **coordref)
{
  VL_ERROR_CODE status = VL_coordref_create(coordref);
  if (status == VL_SUCCESS)
    status = VL_coordref_set_xy_by_envelope(*coordref, extent);
  if (status != VL_SUCCESS && *coordref != NULL) {
    VL_coordref_free(*coordref);
    *coordref = NULL;
  }
  return status;
}

VL_ERROR_CODE extent_shape(const VL_ENVELOPE *extent, VL_COORDREF **coordref, VL_SHAPE **shape)
{
  *shape = NULL;
  VL_ERROR_CODE status = extent_coordref(extent, coordref);
  if (status == VL_SUCCESS && (status = VL_shape_create(*coordref, shape)) != VL_SUCCESS) {
    VL_coordref_free(*coordref);
    *coordref = NULL;
    *shape = NULL;
  }
  return status;
}

void free_extent_shape(VL_COORDREF *coordref, VL_SHAPE *shape)
{
  if (shape != NULL)
    VL_shape_free(shape);
  if (coordref != NULL)
    VL_coordref_free(coordref);
}

VL_ERROR_CODE make_binary_layer(VL_CONNECTION *connection, const char *table, const char *column,
                                const VL_ENVELOPE *extent, int32_t shape_types, double grid,
                                int32_t features, int32_t points)
{
  VL_COORDREF *coordref = NULL;
  VL_ERROR_CODE status = extent_coordref(extent, &coordref);
  if (status != VL_SUCCESS)
    return status;
  VL_LAYERINFO *layer = NULL;
  status = VL_layerinfo_create(coordref, &layer);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_spatial_column(layer, table, column);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_shape_types(layer, shape_types);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_grid_sizes(layer, grid, 0, 0);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_envelope(layer, extent);
  if (status == VL_SUCCESS)
    status = VL_layer_create(connection, layer, features, points);
  if (layer != NULL)
    VL_layerinfo_free(layer);
  VL_coordref_free(coordref);
  return status;
}

VL_ERROR_CODE constrain_to_window(VL_STREAM *stream, const char *table, const char *column,
                                  VL_SHAPE *window)
{
  VL_FILTER filter;
  memset(&filter, 0, sizeof filter);
  snprintf(filter.table, sizeof filter.table, "%s", table);
  snprintf(filter.column, sizeof filter.column, "%s", column);
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = window;
  filter.method = SM_ENVP;
  filter.truth = 1;
  return VL_stream_set_spatial_constraints(stream, VL_SPATIAL_FIRST, 0, 1, &filter);
}

// The public raster tile operations of streams, each passing the call to
// its implementation.
#include "vlm_raster_tile_api.h"

extern "C" {

VL_ERROR_CODE VL_stream_get_raster(VL_STREAM *stream, int16_t column, VL_RASTERATTR *raster)
{
  return VL_stream_get_raster_API(stream, column, raster);
}

VL_ERROR_CODE VL_stream_query_raster_tile(VL_STREAM *stream, const VL_RASCONSTRAINT *constraint)
{
  return VL_stream_query_raster_tile_API(stream, constraint);
}

VL_ERROR_CODE VL_stream_get_raster_tile(VL_STREAM *stream, VL_RASTILEINFO *tile)
{
  return VL_stream_get_raster_tile_API(stream, tile);
}

VL_ERROR_CODE VL_stream_set_raster_constraint(VL_STREAM *stream, const VL_RASCONSTRAINT *constraint)
{
  return VL_stream_set_raster_constraint_API(stream, constraint);
}

} // extern "C"

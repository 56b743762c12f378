// The raster value of a written row, until rasters can be loaded.
#include "vlm_raster_load.h"

namespace
{

constexpr VL_ERROR_CODE not_implemented = -83;

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_check_raster_value(VL_STREAM *, int16_t)
{
  return not_implemented;
}

extern "C" VL_ERROR_CODE VLS_stream_load_raster(VL_STREAM *)
{
  return not_implemented;
}

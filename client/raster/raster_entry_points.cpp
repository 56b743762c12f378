// The public raster attribute operations, each passing the call to its
// implementation.
#include "vlm_raster_attr.h"

extern "C" VL_ERROR_CODE VL_rasterattr_set_callback(VL_RASTERATTR *attribute,
                                                    VL_RASTER_DATA_CALLBACK callback,
                                                    void *callback_data)
{
  return VL_rasterattr_set_callback_API(attribute, callback, callback_data);
}

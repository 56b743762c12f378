// Geometry library codes as the statuses a public caller sees.
#include "vlm_error.h"

namespace
{

constexpr VL_ERROR_CODE no_memory = -13;

} // namespace

extern "C" VL_ERROR_CODE VLS_map_shape_error_to_client(int32_t shape_error)
{
  const VL_ERROR_CODE status = VLS_map_shape_error_to_vlm(shape_error);
  return status == VLS_NO_MEMORY_INTERNAL ? no_memory : status;
}

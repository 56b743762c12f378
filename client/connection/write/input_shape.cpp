// Shapes of written rows, until their compressed form can be prepared.
#include "vlm_write_ops.h"

namespace
{

constexpr VL_ERROR_CODE not_implemented = -83;

} // namespace

extern "C" VL_ERROR_CODE VLS_process_input_shape(VL_STREAM *, int16_t, struct VL_SHAPE *)
{
  return not_implemented;
}

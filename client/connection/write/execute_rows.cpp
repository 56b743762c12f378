// The execute steps of the write operations, until rows can be sent.
#include "vlm_stream_ops.h"

namespace
{

constexpr VL_ERROR_CODE not_implemented = -83;

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_execute_rows(VL_STREAM *, int32_t)
{
  return not_implemented;
}

extern "C" VL_ERROR_CODE VLS_stream_execute_delete_table(VL_STREAM *)
{
  return not_implemented;
}

// The export-file steps of the stream operations, until streams can be
// bound to export files.
#include "vlm_file_stream.h"

namespace
{

constexpr VL_ERROR_CODE not_implemented = -83;

} // namespace

extern "C" int32_t VLS_stream_is_external_file(const VL_STREAM *)
{
  return 0;
}

extern "C" VL_ERROR_CODE VLS_stream_execute_init_file_query(VL_STREAM *)
{
  return not_implemented;
}

extern "C" VL_ERROR_CODE VLS_stream_read_row_from_file(VL_STREAM *)
{
  return not_implemented;
}

extern "C" VL_ERROR_CODE VLS_stream_write_row_to_file(VL_STREAM *)
{
  return not_implemented;
}

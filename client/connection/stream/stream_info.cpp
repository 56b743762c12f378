// What a stream tells about itself: its connection and whether an
// operation is in progress; the reset of its column binds.
#include "vlm_request.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"

#include <cstring>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;

} // namespace

extern "C" VL_ERROR_CODE VL_stream_get_connection_API(VL_STREAM *stream,
                                                      VL_CONNECTION **stream_handle)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (stream_handle == nullptr)
    return VLS_stream_return(stream, invalid_pointer, 1);
  *stream_handle = stream->connection;
  return VLS_stream_return(stream, 0, 1);
}

extern "C" VL_ERROR_CODE VL_stream_in_progress_API(VL_STREAM *stream, int32_t *in_progress)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (in_progress == nullptr)
    return VLS_stream_return(stream, invalid_pointer, 1);
  *in_progress = stream->state > VL_STREAM_STATE_FRESH ? 1 : 0;
  return VLS_stream_return(stream, 0, 1);
}

extern "C" void VLS_init_column_bind_info(int16_t count, Column_Bind *binds)
{
  if (binds != nullptr && count > 0)
    std::memset(binds, 0, sizeof(Column_Bind) * static_cast<size_t>(count));
}

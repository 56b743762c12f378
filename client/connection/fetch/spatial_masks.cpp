// Which spatial filters the current row matched.
#include "connection/fetch/fetch_steps.h"

#include "vlm_fetch_api.h"
#include "vlm_request.h"

#include <cstring>

using namespace fetchsteps;

namespace
{

// The worker's per-row match results travel as the row's row ids.
VL_ERROR_CODE get_masks(const VL_STREAM &stream, int32_t *masks)
{
  if (masks == nullptr)
    return invalid_pointer;
  if (stream.state != VL_STREAM_STATE_FETCHING)
    return out_of_sequence;
  if (stream.operation != VL_STREAM_OP_FETCH_ROW && stream.operation != VL_STREAM_OP_QUERY &&
      stream.operation != VL_STREAM_OP_LOG_QUERY)
    return invalid_operation;
  if (stream.row.num_row_ids <= 0 || stream.row.row_ids == nullptr)
    return no_masks;
  std::memcpy(masks, stream.row.row_ids,
              static_cast<size_t>(stream.row.num_row_ids) * sizeof(int32_t));
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_get_spatial_masks_API(VL_STREAM *stream, int32_t *masks)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, get_masks(*stream, masks), 1);
}

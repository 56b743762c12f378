// Lists read and dropped to keep the channel in step.
#include "connection/list_drain.h"
#include "vlm_native_records.h"
#include "vlm_wire_tables.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr int32_t piece = 4096;

} // namespace

VL_ERROR_CODE list_drain::read_count(CHANLSYS *channel, int32_t announced, int32_t *count)
{
  if (CH_read_long(channel, count) != 0)
    return network_error;
  if (channel->kind == CH_KIND_XDR)
    return 1;
  return *count < 0 || *count > announced ? network_error : 0;
}

VL_ERROR_CODE list_drain::bytes(CHANLSYS *channel, int32_t length)
{
  if (length <= 0)
    return 0;
  std::vector<unsigned char> piece_bytes(static_cast<size_t>(std::min(length, piece)));
  while (length > 0) {
    const int32_t part = std::min(length, piece);
    if (CH_read_block(channel, piece_bytes.data(), part) != 0)
      return network_error;
    length -= part;
  }
  return 0;
}

VL_ERROR_CODE list_drain::states(CHANLSYS *channel, int32_t announced)
{
  int32_t count = 0;
  const VL_ERROR_CODE status = read_count(channel, announced, &count);
  if (status != 0)
    return status < 0 ? status : 0;
  // A peer not yet known gets the older form, as the channel's own reads.
  const int32_t image =
      channel->release <= CH_RELEASE_FORM_811 ? VLS_STATE_811_IMAGE_SIZE : VLS_STATE_IMAGE_SIZE;
  std::vector<unsigned char> image_bytes(piece);
  for (int32_t i = 0; i < count; ++i)
    if (CH_read_block(channel, image_bytes.data(), image) != 0)
      return network_error;
  for (int32_t i = 0; i < count; ++i) {
    int32_t length = 0;
    if (CH_read_long(channel, &length) != 0 || length < 0 || length > VLS_NATIVE_MAX_LINEAGE)
      return network_error;
    if (bytes(channel, length) != 0)
      return network_error;
  }
  return 0;
}

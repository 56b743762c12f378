// Lists the client reads and drops when it cannot allocate room for them,
// so that the channel stays in step with the worker. Each reads the list's
// own count (refusing one above `announced`, the count the worker sent
// before the list) and its records. On an XDR channel a list is one
// record, which the read of its count skips whole.
#ifndef VLM_CONNECTION_LIST_DRAIN_H
#define VLM_CONNECTION_LIST_DRAIN_H

#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_error.h"

#include <cstdint>

namespace list_drain
{

// Reads the list's count: 0 with *count set when the records follow on
// this channel, 1 when the count was the whole of the list, -10 otherwise.
VL_ERROR_CODE read_count(CHANLSYS *channel, int32_t announced, int32_t *count);

// A list of records that each read like one record of type T.
template <typename T>
VL_ERROR_CODE plain(CHANLSYS *channel, int32_t announced, VL_ERROR_CODE (*one)(CHANLSYS *, T *))
{
  int32_t count = 0;
  const VL_ERROR_CODE status = read_count(channel, announced, &count);
  if (status != 0)
    return status < 0 ? status : 0;
  for (int32_t i = 0; i < count; ++i) {
    T record{};
    if (one(channel, &record) != 0)
      return -10;
  }
  return 0;
}

// `length` bytes of a value, read in pieces and dropped.
VL_ERROR_CODE bytes(CHANLSYS *channel, int32_t length);

// A state list: the state images, then each state's lineage.
VL_ERROR_CODE states(CHANLSYS *channel, int32_t announced);

} // namespace list_drain

#endif

// Reading a list that the worker announced with a count into a list block
// (record_list_block.h), shared by the object lock, state and version
// lists, and the plain blocks of table and version locks.
#ifndef VLM_CONNECTION_RECORD_LIST_READ_H
#define VLM_CONNECTION_RECORD_LIST_READ_H

#include "connection/list_drain.h"
#include "connection/record_list_block.h"
#include "connection/request_frame.h"
#include "vlm_channel_values.h"
#include "vlm_wire_tables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace record_list
{

// The largest block a list the worker announces may take. The block is
// made ready before the first record arrives, so a count no real answer
// carries would otherwise claim gigabytes on the worker's word alone.
inline constexpr int32_t max_announced_block = 64 * 1024 * 1024;

// Whether `count` records of `record_size` bytes stay within
// max_announced_block; a list above it is read and dropped like one whose
// block cannot be had.
inline bool within_announced_bound(int32_t count, size_t record_size)
{
  return count >= 0 &&
         static_cast<uint64_t>(count) * record_size <= static_cast<uint64_t>(max_announced_block);
}

// Reads the list of `announced` records (above 0) into a new block:
// `prepare` makes each record of the block ready, `read` reads the list
// (its own count into *received, at most the room it is handed), `drain`
// reads and drops the list when no block can be had, `finish` makes a
// received record live again and `drop` releases what one owns. 0 with
// *list and *count set; on failure *list is NULL and *count 0: -13 when
// no block could be had (the list read and dropped), the mapped failure of
// the read otherwise; a block above max_announced_block counts as one that
// cannot be had. A list shorter than announced goes into a block of
// its own size, so that its count frees it.
template <typename T, typename Prepare, typename Read, typename Drain, typename Finish,
          typename Drop>
VL_ERROR_CODE read_block(int32_t announced, Prepare prepare, Read read, Drain drain, Finish finish,
                         Drop drop, T ***list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  T **block =
      block_size<T>(announced) <= max_announced_block ? allocate<T>(announced, prepare) : nullptr;
  if (block == nullptr) {
    const VL_ERROR_CODE drained = drain();
    return drained != 0 ? drained : request_frame::client_memory;
  }
  int32_t received = announced;
  if (const VL_ERROR_CODE status = read(records(block, announced), &received); status != 0) {
    // Records read before the failure may own what they read.
    for (int32_t i = 0; i < announced; ++i)
      drop(block[i]);
    release(block, announced);
    return request_frame::list_read_failure(status);
  }
  if (received < announced) {
    T **fitted = received > 0 ? refit(block, announced, received) : nullptr;
    if (fitted == nullptr) {
      for (int32_t i = 0; i < received; ++i)
        drop(block[i]);
      release(block, announced);
      return received > 0 ? request_frame::client_memory : 0;
    }
    block = fitted;
  }
  for (int32_t i = 0; i < received; ++i)
    finish(block[i]);
  *list = block;
  *count = received;
  return 0;
}

// Reads the count the worker announces a list with and, when it is above
// 0, the list as read_block does (`drain` is handed the announced count).
// A count of 0 or less gives 0 with *count 0 and *list as it was.
template <typename T, typename Prepare, typename Read, typename Drain, typename Finish,
          typename Drop>
VL_ERROR_CODE read_announced(CHANLSYS *channel, Prepare prepare, Read read, Drain drain,
                             Finish finish, Drop drop, T ***list, int32_t *count)
{
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return request_frame::network_error;
  if (announced <= 0) {
    *count = 0;
    return 0;
  }
  return read_block(
      announced, prepare, read, [&] { return drain(announced); }, finish, drop, list, count);
}

// A list of table or version locks after its announced count, into one
// block of records the program frees with free(), each user name ended
// inside its field. A block that cannot be had (or that passes
// max_announced_block) is read and dropped record by record: -13.
template <typename Lock>
VL_ERROR_CODE read_lock_list(CHANLSYS *channel,
                             VL_ERROR_CODE (*read)(CHANLSYS *, Lock *, int32_t *), int32_t *count,
                             Lock **list)
{
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return request_frame::network_error;
  if (announced <= 0)
    return 0;
  Lock *block = nullptr;
  if (within_announced_bound(announced, sizeof(Lock)))
    block = static_cast<Lock *>(std::calloc(announced, sizeof(Lock)));
  if (block == nullptr) {
    const auto drop = [](CHANLSYS *c, Lock *) -> VL_ERROR_CODE {
      unsigned char image[VLS_TABLE_LOCK_IMAGE_SIZE];
      return CH_read_block(c, image, VLS_TABLE_LOCK_IMAGE_SIZE);
    };
    const VL_ERROR_CODE drained = list_drain::plain<Lock>(channel, announced, drop);
    return drained != 0 ? drained : request_frame::client_memory;
  }
  int32_t received = announced;
  if (const VL_ERROR_CODE status = read(channel, block, &received); status != 0 || received <= 0) {
    std::free(block);
    return status != 0 ? request_frame::list_read_failure(status) : 0;
  }
  for (int32_t i = 0; i < received; ++i)
    block[i].username[sizeof block[i].username - 1] = '\0';
  *list = block;
  *count = received;
  return 0;
}

} // namespace record_list

#endif

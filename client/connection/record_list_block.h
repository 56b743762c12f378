// Lists handed to the program as one block from VLS_buffer_alloc: an array
// of record pointers whose length is the count rounded up to an even
// number, then the records; pointer i points at record i. The size is a
// function of the count and the host's pointer size alone, so the free
// operation, given the same count, hands VLS_buffer_free the length that
// was allocated.
#ifndef VLM_CONNECTION_RECORD_LIST_BLOCK_H
#define VLM_CONNECTION_RECORD_LIST_BLOCK_H

#include "vlm_files.h"

#include <cstdint>

namespace record_list
{

inline int64_t even_count(int32_t count)
{
  return static_cast<int64_t>(count) + (count & 1);
}

// Bytes of the block for `count` records; 0 when count is below 1 or the
// block would not fit a 32-bit length.
template <typename T> int32_t block_size(int32_t count)
{
  if (count < 1)
    return 0;
  const int64_t size =
      even_count(count) / 2 * static_cast<int64_t>(2 * sizeof(void *) + 2 * sizeof(T));
  return size > INT32_MAX ? 0 : static_cast<int32_t>(size);
}

// The records of a block, after its pointers.
template <typename T> T *records(T **list, int32_t count)
{
  return reinterpret_cast<T *>(list + even_count(count));
}

// A zeroed block whose first `count` pointers point at their records, each
// made ready by `initialize`; nullptr when it cannot be had.
template <typename T, typename Init> T **allocate(int32_t count, Init initialize)
{
  const int32_t size = block_size<T>(count);
  if (size == 0)
    return nullptr;
  auto **list = static_cast<T **>(VLS_buffer_alloc(size));
  if (list == nullptr)
    return nullptr;
  T *record = records(list, count);
  for (int32_t i = 0; i < count; ++i) {
    list[i] = &record[i];
    initialize(&record[i]);
  }
  return list;
}

// Gives the block back; nothing for a null list or a count below 1.
template <typename T> void release(T **list, int32_t count)
{
  if (list != nullptr && count >= 1)
    VLS_buffer_free(list, block_size<T>(count));
}

// A block of `announced` records of which only `received` (fewer, at
// least 1) were filled, moved into a block sized for `received`, so that
// the count the program holds frees it exactly. The old block is given
// back; nullptr (the old block kept) when the new one cannot be had.
template <typename T> T **refit(T **list, int32_t announced, int32_t received)
{
  T **fitted = allocate<T>(received, [](T *) {});
  if (fitted == nullptr)
    return nullptr;
  const T *filled = records(list, announced);
  T *target = records(fitted, received);
  for (int32_t i = 0; i < received; ++i)
    target[i] = filled[i];
  release(list, announced);
  return fitted;
}

} // namespace record_list

#endif

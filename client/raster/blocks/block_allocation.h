// The one allocation of a band block written whole.
#ifndef VLM_RASTER_BLOCK_ALLOCATION_H
#define VLM_RASTER_BLOCK_ALLOCATION_H

#include "vlm_error.h"

#include <cstdint>
#include <cstdlib>

namespace band_block
{

constexpr int64_t kLargestBlock = INT32_MAX;

// Clears the caller's outputs, then allocates `size` bytes into `*block`.
// 0; -66 a size beyond the 32-bit length word; -999 no memory.
inline VL_ERROR_CODE allocate(int64_t size, void **block, int32_t *length)
{
  *block = nullptr;
  *length = 0;
  if (size < 0 || size > kLargestBlock)
    return -66;
  *block = std::malloc(static_cast<size_t>(size));
  return *block != nullptr ? 0 : VLS_NO_MEMORY_INTERNAL;
}

} // namespace band_block

#endif

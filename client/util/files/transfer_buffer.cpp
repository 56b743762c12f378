// Transfer buffers: small blocks from the heap, large ones as private page
// mappings that go back to the system as soon as they are freed.
#include "vlm_files.h"

#include <cstdlib>
#include <sys/mman.h>

extern "C" void *VLS_buffer_alloc(int32_t length)
{
  if (length < 1)
    return nullptr;
  if (length < VLS_BUFFER_MAP_THRESHOLD)
    return calloc(1, static_cast<size_t>(length));
  void *block = mmap(nullptr, static_cast<size_t>(length), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

extern "C" VL_ERROR_CODE VLS_buffer_free(void *block, int32_t length)
{
  if (block == nullptr)
    return -65;
  if (length < 1)
    return -66;
  if (length < VLS_BUFFER_MAP_THRESHOLD) {
    free(block);
    return 0;
  }
  return munmap(block, static_cast<size_t>(length)) == 0 ? 0 : -1;
}

// Zero-filled blocks behind every object record.
#include "core/allocation_faults.h"
#include "kpproj.h"

#include <cstdlib>

namespace
{

thread_local int32_t allocations_left = -1;

} // namespace

void kp::fail_allocations_after(int32_t count)
{
  allocations_left = count;
}

extern "C" void *kp_allocate(int32_t size)
{
  if (size < 1)
    return nullptr;
  if (allocations_left == 0)
    return nullptr;
  if (allocations_left > 0)
    --allocations_left;
  return std::calloc(1, static_cast<size_t>(size));
}

extern "C" void kp_deallocate(void *block)
{
  std::free(block);
}

extern "C" void *kp_reallocate(void *block, int32_t size)
{
  if (size < 0)
    return nullptr;
  return std::realloc(block, static_cast<size_t>(size));
}

extern "C" void *kp_memalloc(int32_t size)
{
  return kp_allocate(size);
}

extern "C" void kp_memdealloc(void *block)
{
  kp_deallocate(block);
}

extern "C" void kp_table_del(KP_TABLE_ENTRY *table)
{
  kp_deallocate(table);
}

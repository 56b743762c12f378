#include "core/cache/attribute_sets.h"

#include <cstdlib>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"

namespace
{

constexpr int32_t kDefaultBytes = 4 << 20;

int32_t fill_set(AttributeBufferSet &set, int32_t bytes)
{
  std::free(set.buffer);
  set.size = 0;
  set.buffer = std::calloc(static_cast<size_t>(bytes), 1);
  if (!set.buffer)
    return -12;
  set.size = bytes;
  return 0;
}

} // namespace

int32_t db_attribute_set_bytes(int32_t attribute_bytes)
{
  return attribute_bytes > 0 ? attribute_bytes : kDefaultBytes;
}

int32_t db_buffer_take_attribute_set(DB_INSTANCE *instance, int32_t bytes,
                                     AttributeBufferSet **taken)
{
  *taken = nullptr;
  const int32_t size = bytes > 0 ? bytes : 1;
  AttributeBufferSet **link = &instance->cursor_cache.attribute_pool;
  AttributeBufferSet *set = nullptr;
  for (; *link; link = &(*link)->next) {
    AttributeBufferSet *candidate = *link;
    if (candidate->in_use)
      continue;
    if (candidate->size == 0) {
      if (int32_t status = fill_set(*candidate, size); status != 0)
        return status;
    }
    if (candidate->size >= size) {
      set = candidate;
      break;
    }
  }
  if (!set) {
    // The pool's sets are freed with free() at the close.
    set = static_cast<AttributeBufferSet *>(std::calloc(1, sizeof(AttributeBufferSet)));
    if (!set)
      return -12;
    *link = set;
    if (int32_t status = fill_set(*set, size); status != 0)
      return status;
  }
  set->in_use = 1;
  *taken = set;
  return 0;
}

void db_buffer_give_back_attribute_set(DB_INSTANCE *instance, AttributeBufferSet *set)
{
  for (AttributeBufferSet *s = instance->cursor_cache.attribute_pool; s && set; s = s->next) {
    if (s == set) {
      s->in_use = 0;
      return;
    }
  }
}

bool db_buffer_retake_attribute_set(DB_INSTANCE *instance, AttributeBufferSet *set)
{
  for (AttributeBufferSet *s = instance->cursor_cache.attribute_pool; s && set; s = s->next) {
    if (s == set) {
      if (s->in_use)
        return false;
      s->in_use = 1;
      return true;
    }
  }
  return false;
}

// Page-based memory pools and the arrays of fixed-size elements on them.
#include "le_mempool.h"

#include "le_trace.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

struct MemoryPool {
  int32_t page_size = 0;
  char *cursor = nullptr;   // next free byte
  char *page_end = nullptr; // end of the current page
  std::vector<char *> pages;
  int64_t allocated = 0;    // bytes handed out
  int32_t element_size = 0; // arrays only
  int32_t element_slot = 0; // element size rounded up to the alignment
  int32_t count = 0;        // elements handed out, arrays only
};

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/MemPool";
constexpr int32_t ALIGNMENT = 4;

void free_pages(MemoryPool *pool)
{
  for (char *page : pool->pages)
    free(page);
  pool->pages.clear();
  pool->cursor = nullptr;
  pool->page_end = nullptr;
  pool->allocated = 0;
  pool->count = 0;
}

// Makes a new zeroed page of at least `size` bytes current.
bool open_page(MemoryPool *pool, int32_t size)
{
  const int32_t bytes = size > pool->page_size ? size : pool->page_size;
  char *page = static_cast<char *>(calloc(static_cast<size_t>(bytes), 1));
  if (page == nullptr)
    return false;
  try {
    pool->pages.push_back(page);
  } catch (const std::bad_alloc &) {
    free(page);
    return false;
  }
  pool->cursor = page;
  pool->page_end = page + bytes;
  return true;
}

int32_t hand_out(MemoryPool *pool, int32_t size, void **out, bool aligned)
{
  if (pool == nullptr || out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "pool && out", -65);
  *out = nullptr;
  if (size < 0)
    return le::trace_failed_check(LABEL, __LINE__, "size >= 0", -66);
  char *start = pool->cursor;
  if (aligned && start != nullptr) {
    const uintptr_t misaligned = reinterpret_cast<uintptr_t>(start) % ALIGNMENT;
    if (misaligned != 0)
      start += ALIGNMENT - misaligned;
  }
  if (start == nullptr || start > pool->page_end || pool->page_end - start < size) {
    if (!open_page(pool, size))
      return le::trace_failed_check(LABEL, __LINE__, "new page", -12);
    start = pool->cursor;
  }
  pool->cursor = start + size;
  pool->allocated += size;
  *out = start;
  return 0;
}

} // namespace

extern "C" int32_t MemoryPool_create(MemoryPool **out, int32_t page_size)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  *out = nullptr;
  if (page_size < 1)
    return le::trace_failed_check(LABEL, __LINE__, "page_size > 0", -66);
  auto *pool = new (std::nothrow) MemoryPool;
  if (pool == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "new MemoryPool", -12);
  pool->page_size = page_size;
  *out = pool;
  return 0;
}

extern "C" int32_t MemoryPool_new_no_align(MemoryPool *pool, int32_t size, void **out)
{
  return hand_out(pool, size, out, false);
}

extern "C" int32_t MemoryPool_new(MemoryPool *pool, int32_t size, void **out)
{
  return hand_out(pool, size, out, true);
}

extern "C" int32_t MemoryPool_strdup(MemoryPool *pool, const char *text, char **out)
{
  if (text == nullptr)
    text = "";
  const size_t length = strlen(text);
  if (length >= static_cast<size_t>(INT32_MAX))
    return le::trace_failed_check(LABEL, __LINE__, "strlen(text) < INT32_MAX", -66);
  void *copy = nullptr;
  const int32_t status = hand_out(pool, static_cast<int32_t>(length + 1), &copy, false);
  if (out != nullptr)
    *out = static_cast<char *>(copy);
  if (status == 0)
    memcpy(copy, text, length + 1);
  return status;
}

extern "C" void MemoryPool_empty(MemoryPool *pool)
{
  if (pool != nullptr)
    free_pages(pool);
}

extern "C" void MemoryPool_free(MemoryPool *pool)
{
  if (pool == nullptr)
    return;
  free_pages(pool);
  delete pool;
}

extern "C" int64_t MemoryPool_get_memory_used(const MemoryPool *pool)
{
  return pool != nullptr ? static_cast<int64_t>(pool->pages.size()) * pool->page_size : 0;
}

extern "C" int64_t MemoryPool_get_memory_allocated(const MemoryPool *pool)
{
  return pool != nullptr ? pool->allocated : 0;
}

extern "C" int32_t MemoryArray_create(MemoryPool **out, int32_t element_size, int32_t page_size)
{
  if (element_size < 1)
    return le::trace_failed_check(LABEL, __LINE__, "element_size > 0", -66);
  if (element_size > INT32_MAX - static_cast<int32_t>(ALIGNMENT))
    return le::trace_failed_check(LABEL, __LINE__, "element_size fits", -66);
  // Whole aligned slots per page, so no element straddles two pages.
  const int32_t slot = (element_size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
  const int32_t per_page = page_size / slot > 0 ? page_size / slot : 1;
  const int32_t status = MemoryPool_create(out, per_page * slot);
  if (status == 0) {
    (*out)->element_size = element_size;
    (*out)->element_slot = slot;
  }
  return status;
}

extern "C" int32_t MemoryArray_new_elt(MemoryPool *array, void **out, int32_t *index)
{
  if (array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "array", -65);
  if (array->element_size == 0)
    return le::trace_failed_check(LABEL, __LINE__, "array->ObjSize", -1);
  void *element = nullptr;
  const int32_t status = MemoryPool_new(array, array->element_slot, &element);
  if (status != 0)
    return status;
  if (out != nullptr)
    *out = element;
  if (index != nullptr)
    *index = array->count;
  ++array->count;
  return 0;
}

extern "C" void *MemoryArray_elt(const MemoryPool *array, int32_t index)
{
  if (array == nullptr || array->element_size == 0 || index < 0 || index >= array->count)
    return nullptr;
  const int32_t per_page = array->page_size / array->element_slot;
  return array->pages[static_cast<size_t>(index / per_page)] +
         static_cast<size_t>(index % per_page) * array->element_slot;
}

extern "C" int32_t MemoryArray_get_size(const MemoryPool *array)
{
  return array != nullptr ? array->count : 0;
}

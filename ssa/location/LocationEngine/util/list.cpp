// Growable pointer lists whose items are freed through the list's callback.
#include "util/list_record.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace
{

void free_item(List *list, int32_t index)
{
  void *item = list->items[index];
  if (item == nullptr)
    return;
  if (list->free_func != nullptr)
    list->free_func(item, index);
  else
    free(item);
}

// Room for one more item with a free slot behind it.
bool make_room(List *list)
{
  if (list->count + 2 <= list->capacity)
    return true;
  if (list->capacity > std::numeric_limits<int32_t>::max() - LIST_GROWTH)
    return false;
  try {
    list->items.resize(static_cast<size_t>(list->capacity) + LIST_GROWTH, nullptr);
  } catch (const std::bad_alloc &) {
    return false;
  }
  list->capacity += LIST_GROWTH;
  return true;
}

bool valid_index(const List *list, int32_t index)
{
  return list != nullptr && index >= 0 && index < list->count;
}

} // namespace

extern "C" List *ListBasicNew(LIST_FREE_FUNC free_func, LIST_COMPARE_FUNC compare_func)
{
  auto *list = new (std::nothrow) List;
  if (list == nullptr)
    return nullptr;
  try {
    list->items.resize(LIST_GROWTH, nullptr);
  } catch (const std::bad_alloc &) {
    delete list;
    return nullptr;
  }
  list->capacity = LIST_GROWTH;
  list->free_func = free_func;
  list->compare_func = compare_func;
  return list;
}

extern "C" List *ListNew(void)
{
  return ListBasicNew(nullptr, nullptr);
}

extern "C" int32_t ListAdd(List *list, void *item)
{
  if (list == nullptr)
    return -65;
  if (!make_room(list))
    return -12;
  list->items[list->count++] = item;
  return 0;
}

extern "C" void *ListAddNew(List *list, int32_t size, int32_t fill)
{
  if (list == nullptr || size < 0)
    return nullptr;
  void *block = malloc(size > 0 ? size : 1);
  if (block == nullptr)
    return nullptr;
  memset(block, fill, size);
  if (ListAdd(list, block) != 0) {
    free(block);
    return nullptr;
  }
  return block;
}

extern "C" int32_t ListGetCount(const List *list)
{
  return list != nullptr ? list->count : 0;
}

extern "C" void *ListGet(const List *list, int32_t index)
{
  return valid_index(list, index) ? list->items[index] : nullptr;
}

extern "C" void **ListGetList(const List *list)
{
  return list != nullptr ? const_cast<void **>(list->items.data()) : nullptr;
}

extern "C" void ListReset(List *list)
{
  if (list != nullptr)
    list->cursor = 0;
}

extern "C" void *ListGetNext(List *list)
{
  if (list == nullptr || !valid_index(list, list->cursor))
    return nullptr;
  return list->items[list->cursor++];
}

extern "C" void *ListPop(List *list)
{
  if (list == nullptr || list->count == 0)
    return nullptr;
  void *item = list->items[--list->count];
  list->items[list->count] = nullptr;
  return item;
}

extern "C" int32_t ListRemove(List *list, int32_t index, int32_t free_it)
{
  if (!valid_index(list, index))
    return -1;
  if (free_it != 0)
    free_item(list, index);
  std::memmove(&list->items[index], &list->items[index + 1],
               sizeof(void *) * static_cast<size_t>(list->count - index - 1));
  list->items[--list->count] = nullptr;
  return 0;
}

extern "C" void ListFreeElt(List *list, int32_t index)
{
  if (!valid_index(list, index))
    return;
  free_item(list, index);
  list->items[index] = nullptr;
}

extern "C" void ListPurgeFreed(List *list)
{
  if (list == nullptr)
    return;
  int32_t kept = 0;
  for (int32_t i = 0; i < list->count; ++i)
    if (list->items[i] != nullptr)
      list->items[kept++] = list->items[i];
  for (int32_t i = kept; i < list->count; ++i)
    list->items[i] = nullptr;
  list->count = kept;
}

extern "C" void ListRemoveAll(List *list)
{
  if (list == nullptr)
    return;
  for (int32_t i = 0; i < list->count; ++i) {
    free_item(list, i);
    list->items[i] = nullptr;
  }
  list->count = 0;
  list->cursor = 0;
}

extern "C" void ListDelete(List *list)
{
  ListRemoveAll(list);
  delete list;
}

extern "C" void *ListFind(const List *list, const void *key, int32_t stride, int32_t *index)
{
  if (index != nullptr)
    *index = -1;
  if (list == nullptr || list->compare_func == nullptr || stride < 1)
    return nullptr;
  for (int64_t i = 0; i < list->count; i += stride) {
    if (list->compare_func(&list->items[i], &key) == 0) {
      if (index != nullptr)
        *index = static_cast<int32_t>(i);
      return list->items[i];
    }
  }
  return nullptr;
}

extern "C" void ListSort(List *list)
{
  if (list == nullptr || list->compare_func == nullptr || list->count < 2)
    return;
  qsort(list->items.data(), static_cast<size_t>(list->count), sizeof(void *), list->compare_func);
}

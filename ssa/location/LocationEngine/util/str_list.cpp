// Lists that own copies of strings.
#include "le_list.h"
#include "le_text.h"
#include "util/list_record.h"

#include <cstdlib>
#include <cstring>

namespace
{

const char *text_in(const void *slot)
{
  return *static_cast<const char *const *>(slot);
}

// NULL items order before every text.
template <typename Compare>
int compare_texts(const void *item_slot, const void *key_slot, Compare compare)
{
  const char *a = text_in(item_slot);
  const char *b = text_in(key_slot);
  if (a == nullptr || b == nullptr)
    return (a != nullptr) - (b != nullptr);
  return compare(a, b);
}

} // namespace

extern "C" void StrListFreeFunc(void *item, int32_t /*index*/)
{
  free(item);
}

extern "C" int str_list_sort_func_case_sens(const void *item_slot, const void *key_slot)
{
  return compare_texts(item_slot, key_slot, strcmp);
}

extern "C" int str_list_sort_func_case_insens(const void *item_slot, const void *key_slot)
{
  return compare_texts(item_slot, key_slot, STRICMP);
}

extern "C" List *StrListNew(int32_t case_sensitive)
{
  return ListBasicNew(StrListFreeFunc, case_sensitive != 0 ? str_list_sort_func_case_sens
                                                           : str_list_sort_func_case_insens);
}

extern "C" int32_t StrListAdd(List *list, const char *text)
{
  if (text == nullptr) {
    const int32_t status = ListAdd(list, nullptr);
    return status != 0 ? status : 1;
  }
  char *copy = strdup(text);
  if (copy == nullptr)
    return -12;
  const int32_t status = ListAdd(list, copy);
  if (status != 0)
    free(copy);
  return status;
}

extern "C" List *ListReturnUniques(List *list)
{
  if (list == nullptr)
    return nullptr;
  ListSort(list);
  List *uniques = ListBasicNew(list->free_func, list->compare_func);
  if (uniques == nullptr)
    return nullptr;
  const char *last = nullptr;
  for (int32_t i = 0; i < list->count; ++i) {
    const char *text = static_cast<const char *>(list->items[i]);
    if (text == nullptr ||
        (last != nullptr && list->compare_func != nullptr && list->compare_func(&last, &text) == 0))
      continue;
    if (StrListAdd(uniques, text) != 0) {
      ListDelete(uniques);
      return nullptr;
    }
    last = text;
  }
  return uniques;
}

extern "C" char **StrListReturnList(const List *list)
{
  const int32_t count = ListGetCount(list);
  auto **copies = static_cast<char **>(calloc(count > 0 ? count : 1, sizeof(char *)));
  if (copies == nullptr)
    return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const char *text = static_cast<const char *>(list->items[i]);
    if (text == nullptr)
      continue;
    copies[i] = strdup(text);
    if (copies[i] == nullptr) {
      for (int32_t j = 0; j < i; ++j)
        free(copies[j]);
      free(copies);
      return nullptr;
    }
  }
  return copies;
}

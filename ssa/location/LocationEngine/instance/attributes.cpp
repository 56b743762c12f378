// Attributes of an instance keyed by GUID: plain values the caller owns,
// or lists the instance owns.
#include "instance/instance_record.h"
#include "le_trace.h"

#include <cstdlib>
#include <new>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";

void free_attribute(void *item, int32_t /*index*/)
{
  auto *entry = static_cast<LE_ATTRIBUTE *>(item);
  if (entry->is_list != 0)
    ListDelete(static_cast<List *>(entry->value));
  delete entry;
}

int compare_keys(const void *item_slot, const void *key_slot)
{
  const auto *a = *static_cast<const GUID *const *>(item_slot);
  const auto *b = *static_cast<const GUID *const *>(key_slot);
  return CO_guid_equal(a, b) != 0 ? 0 : 1;
}

LE_ATTRIBUTE *find_attribute(const LE_INSTANCE *instance, const GUID *key)
{
  return static_cast<LE_ATTRIBUTE *>(ListFind(instance->attributes, key, 1, nullptr));
}

int32_t set_attribute(LE_INSTANCE *instance, const GUID *key, void *value, int32_t is_list)
{
  if (instance == nullptr || key == nullptr)
    return -65;
  LE_ATTRIBUTE *entry = find_attribute(instance, key);
  if (entry == nullptr) {
    entry = new (std::nothrow) LE_ATTRIBUTE{*key, value, is_list};
    if (entry == nullptr || ListAdd(instance->attributes, entry) != 0) {
      delete entry;
      return le::trace_failed_check(LABEL, __LINE__, "insert", -12);
    }
    return 0;
  }
  if (entry->is_list != 0) {
    if (is_list == 0)
      return le::trace_failed_check(LABEL, __LINE__, "is_list", -1);
    if (entry->value != value)
      ListDelete(static_cast<List *>(entry->value));
  }
  // A list put in place of a plain value is owned like any other.
  entry->value = value;
  entry->is_list = is_list;
  return 0;
}

} // namespace

List *le_new_attribute_list()
{
  return ListBasicNew(free_attribute, compare_keys);
}

extern "C" int32_t LE_get_instance_attr(LE_INSTANCE *instance, const GUID *key, void **out)
{
  if (out == nullptr)
    return -65;
  *out = nullptr;
  if (instance == nullptr || key == nullptr)
    return -65;
  const LE_ATTRIBUTE *entry = find_attribute(instance, key);
  if (entry == nullptr)
    return -1;
  *out = entry->value;
  return 0;
}

extern "C" int32_t LE_set_instance_attr(LE_INSTANCE *instance, const GUID *key, void *value)
{
  return set_attribute(instance, key, value, 0);
}

extern "C" int32_t LE_set_instance_attr_list(LE_INSTANCE *instance, const GUID *key, List *list)
{
  return set_attribute(instance, key, list, 1);
}

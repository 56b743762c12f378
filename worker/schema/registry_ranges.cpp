// Entries of the registration cache and the row-id ranges they hold.
#include <cstdlib>

#include "schema/registry.h"

namespace
{

void free_ranges(Rowid_Range *range)
{
  while (range) {
    Rowid_Range *next = range->next;
    std::free(range);
    range = next;
  }
}

Rowid_Range *new_range(uint32_t first, uint32_t count, Rowid_Range *next)
{
  auto *range = static_cast<Rowid_Range *>(std::malloc(sizeof(Rowid_Range)));
  if (range) {
    range->first = first;
    range->count = count;
    range->next = next;
  }
  return range;
}

} // namespace

extern "C" {

Registration_Cache_Entry *registry_entry_find(Registration_Cache *cache, int32_t registration_id)
{
  for (Registration_Cache_Entry *entry = cache->entries; entry; entry = entry->next)
    if (entry->registration_id == registration_id)
      return entry;
  return nullptr;
}

VL_ERROR_CODE registry_entry_add(Registration_Cache *cache, int32_t registration_id)
{
  auto *entry =
      static_cast<Registration_Cache_Entry *>(std::calloc(1, sizeof(Registration_Cache_Entry)));
  if (!entry)
    return -12;
  entry->registration_id = registration_id;
  entry->next = cache->entries;
  cache->entries = entry;
  return 0;
}

void registry_entry_remove(Registration_Cache *cache, int32_t registration_id)
{
  for (Registration_Cache_Entry **link = &cache->entries; *link; link = &(*link)->next) {
    Registration_Cache_Entry *entry = *link;
    if (entry->registration_id != registration_id)
      continue;
    *link = entry->next;
    std::free(entry->columns);
    free_ranges(entry->held);
    std::free(entry);
    return;
  }
}

VL_ERROR_CODE registry_range_add(Registration_Cache *cache, int32_t registration_id, uint32_t first,
                                 uint32_t count)
{
  Registration_Cache_Entry *entry = registry_entry_find(cache, registration_id);
  if (!entry)
    return 0;
  // Held ranges run from high to low: find the first not above the new one.
  Rowid_Range *higher = nullptr;
  Rowid_Range **link = &entry->held;
  while (*link && (*link)->first > first) {
    higher = *link;
    link = &(*link)->next;
  }
  Rowid_Range *lower = *link;
  if (lower && lower->first + lower->count == first) {
    lower->count += count;
    return 0;
  }
  if (higher && first + count == higher->first) {
    higher->first = first;
    higher->count += count;
    return 0;
  }
  Rowid_Range *range = new_range(first, count, lower);
  if (!range)
    return -12;
  *link = range;
  return 0;
}

VL_ERROR_CODE registry_range_remove(Registration_Cache *cache, int32_t registration_id,
                                    uint32_t first, uint32_t count)
{
  Registration_Cache_Entry *entry = registry_entry_find(cache, registration_id);
  if (!entry)
    return 0;
  const uint64_t end = uint64_t(first) + count; // one past the last id
  for (Rowid_Range **link = &entry->held; *link; link = &(*link)->next) {
    Rowid_Range *range = *link;
    const uint64_t range_end = uint64_t(range->first) + range->count;
    if (first < range->first || end > range_end)
      continue;
    if (range->first == first && range->count == count) {
      *link = range->next;
      std::free(range);
    } else if (range->first == first) {
      range->first += count;
      range->count -= count;
    } else if (end == range_end) {
      range->count -= count;
    } else {
      // Split: the node keeps the upper part, a new one below takes the rest.
      Rowid_Range *below = new_range(range->first, first - range->first, range->next);
      if (!below)
        return -12;
      range->count = uint32_t(range_end - end);
      range->first = uint32_t(end);
      range->next = below;
    }
    return 0;
  }
  return -398;
}

void registry_free(Registration_Cache *cache)
{
  if (!cache)
    return;
  while (cache->entries)
    registry_entry_remove(cache, cache->entries->registration_id);
  std::free(cache);
}

} // extern "C"

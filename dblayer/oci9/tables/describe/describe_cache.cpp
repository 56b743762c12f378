// The describe cache's slots: look-up, addition, growth, removal and the
// statistics written when it is freed.
#include "tables/describe/describe_cache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "tables/describe/select_describe.h"
#include "vlm_errlog.h"

namespace
{

// A select the cache can key: tables and column texts all given.
bool keyable(const VL_QUERYINFO *query)
{
  if (query->num_columns < 1 || !query->columns || !query->construct ||
      query->construct->num_tables < 1 || !query->construct->tables) {
    return false;
  }
  for (int32_t i = 0; i < query->num_columns; ++i)
    if (!query->columns[i])
      return false;
  for (int32_t t = 0; t < query->construct->num_tables; ++t)
    if (!query->construct->tables[t])
      return false;
  return true;
}

const char *first_table(const VL_QUERYINFO *query)
{
  return query->construct->tables[0];
}

bool same_columns(DB_INSTANCE *instance, const SelectDescription &entry, const VL_QUERYINFO *query)
{
  if (static_cast<int32_t>(entry.column_names.size()) != query->num_columns)
    return false;
  for (int32_t i = 0; i < query->num_columns; ++i) {
    const std::string &cached = entry.column_names[static_cast<size_t>(i)];
    const char *asked = query->columns[i];
    if (cached.size() != std::strlen(asked) ||
        db_compare_names(instance, cached.c_str(), asked) != 0) {
      return false;
    }
  }
  return true;
}

// A join's description is kept only for the same tables; a single-table
// one only for a single-table query.
bool matches(DB_INSTANCE *instance, const SelectDescription &entry, const int32_t *ids,
             int32_t table_count, const VL_QUERYINFO *query, int32_t scan_flags)
{
  if (static_cast<int32_t>(entry.registration_ids.size()) != table_count ||
      !std::equal(entry.registration_ids.begin() + 1, entry.registration_ids.end(), ids + 1)) {
    return false;
  }
  if ((scan_flags & DB_DESC_SCAN_VERSIONED) && !(entry.flags & DB_DESC_VERSIONED))
    return false;
  return same_columns(instance, entry, query);
}

int32_t find_slot(const DescribeCache *cache, int32_t key)
{
  for (int32_t s = cache->used - 1; s >= 0; --s)
    if (cache->slots[static_cast<size_t>(s)].key == key)
      return s;
  return -1;
}

// The first free slot, after growing the cache when every slot is keyed.
int32_t take_free_slot(DescribeCache *cache)
{
  for (int32_t s = 0; s < cache->capacity; ++s)
    if (cache->slots[static_cast<size_t>(s)].key == 0)
      return s;
  cache->slots.resize(static_cast<size_t>(cache->capacity + DB_DESC_CACHE_GROWTH));
  cache->capacity += DB_DESC_CACHE_GROWTH;
  return cache->used;
}

void note_hit(DescribeCache *cache, DescribeCacheSlot &slot, SelectDescription &entry,
              const VL_QUERYINFO *query)
{
  entry.hit = 1;
  ++slot.hits;
  if (entry.flags & DB_DESC_VERSIONED)
    VLS_print_vlmerr(cache->instance->log, 1, "    Describe Cache Table [%s (A%d)] NumCols [%d]\n",
                     first_table(query), slot.key, query->num_columns);
  else
    VLS_print_vlmerr(cache->instance->log, 1,
                     "    Describe Cache Table [%s] Reg_Id [%d] NumCols [%d]\n", first_table(query),
                     slot.key, query->num_columns);
}

// Describes a new entry and files it in the slot.
int32_t add_entry(DescribeCache *cache, int32_t index, const int32_t *ids, int32_t table_count,
                  const VL_QUERYINFO *query, int32_t scan_flags, SelectDescription **out)
{
  auto entry = std::make_unique<SelectDescription>();
  const int32_t status =
      table_count == 1
          ? db_describe_cache_describe_select(cache->instance, *entry, ids, query, scan_flags)
          : db_describe_cache_describe_join(cache->instance, *entry, ids, table_count, query,
                                            scan_flags);
  if (status != 0)
    return status;
  DescribeCacheSlot &slot = cache->slots[static_cast<size_t>(index)];
  slot.entries.reserve(slot.entries.size() + 1);
  *out = entry.get();
  slot.entries.push_back(std::move(entry));
  slot.key = ids[0];
  ++slot.statements;
  ++cache->selects;
  if (table_count > 1)
    ++cache->joins;
  cache->used = std::max(cache->used, index + 1);
  return 0;
}

bool holds_join_over(const DescribeCacheSlot &slot, int32_t registration_id)
{
  for (const auto &entry : slot.entries)
    if (entry->is_join() &&
        std::find(entry->registration_ids.begin() + 1, entry->registration_ids.end(),
                  registration_id) != entry->registration_ids.end()) {
      return true;
    }
  return false;
}

void clear_slot(DescribeCache *cache, DescribeCacheSlot &slot, int32_t registration_id)
{
  const auto cleared = static_cast<int32_t>(slot.entries.size());
  if (slot.key == registration_id)
    VLS_print_vlmerr(cache->instance->log, 1,
                     "\nDescribe Cache Remove Table Reg [%d]   \t   Selects[%d]\n", registration_id,
                     cleared);
  else
    VLS_print_vlmerr(cache->instance->log, 1,
                     "\nDescribe Cache Remove Table Reg [%d] joined with Table Reg [%d]  \t   "
                     "Selects[%d]\n",
                     slot.key, registration_id, cleared);
  slot = DescribeCacheSlot{};
}

void write_statistics(const DescribeCache *cache)
{
  VLS_ERROR_LOG *log = cache->instance ? cache->instance->log : nullptr;
  VLS_print_vlmerr(log, 1, "\nDescribe Cache...\n");
  VLS_print_vlmerr(log, 1, "\n\tCache Size............................. %d\n", cache->capacity);
  VLS_print_vlmerr(log, 1, "\n\tNumber of Table Objects Cached          (%d)\n", cache->used);
  VLS_print_vlmerr(log, 1, "\n\tNumber of Selects Cached                (%d)\n", cache->selects);
  VLS_print_vlmerr(log, 1, "\n\tNumber of Joins Cached (DBMS-described) (%d)\n", cache->joins);
  VLS_print_vlmerr(log, 1,
                   "\n\t\t\t\tCached     Cached\n\t\t\t\t Hits    Statements\n\t\t\t       "
                   "---------------------\n");
  for (const DescribeCacheSlot &slot : cache->slots)
    if (slot.key != 0)
      VLS_print_vlmerr(log, 1, "\n\tTable Reg [%d]   \t   %d         %d\n", slot.key, slot.hits,
                       slot.statements);
  if (cache->instance)
    VLS_print_vlmerr(log, 1, "\n    SELECT's DBMS Described: [%d][%d]\n\n",
                     cache->instance->describe_overflow, cache->instance->describe_count);
}

} // namespace

int32_t db_describe_cache_init(DB_INSTANCE *instance, DescribeCache **cache)
{
  *cache = nullptr;
  try {
    auto made = std::make_unique<DescribeCache>();
    made->slots.resize(DB_DESC_CACHE_GROWTH);
    made->capacity = DB_DESC_CACHE_GROWTH;
    made->instance = instance;
    *cache = made.release();
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

void db_describe_cache_free(DescribeCache *cache)
{
  if (!cache)
    return;
  write_statistics(cache);
  delete cache;
}

namespace
{

// The instance's open makes its describe cache, which its close frees.
int32_t make_instance_describe_cache(DB_INSTANCE *instance)
{
  db_instance_keep_release(instance, DB_PART_DESCRIBE_CACHE, [](DB_INSTANCE *owner) {
    db_describe_cache_free(owner->describe_cache);
  });
  return db_describe_cache_init(instance, &instance->describe_cache);
}

[[maybe_unused]] const bool kept_part =
    db_instance_keep_make(DB_PART_DESCRIBE_CACHE, make_instance_describe_cache);

} // namespace

int32_t db_describe_cache_scan(DescribeCache *cache, const int32_t *registration_ids,
                               const VL_QUERYINFO *query, int32_t scan_flags,
                               SelectDescription **entry)
{
  *entry = nullptr;
  if (!cache || !registration_ids || registration_ids[0] <= 0 || !query || !keyable(query))
    return -1;
  const int32_t table_count = query->construct->num_tables;
  try {
    const int32_t index = find_slot(cache, registration_ids[0]);
    if (index >= 0) {
      DescribeCacheSlot &slot = cache->slots[static_cast<size_t>(index)];
      for (auto &cached : slot.entries) {
        if (matches(cache->instance, *cached, registration_ids, table_count, query, scan_flags)) {
          note_hit(cache, slot, *cached, query);
          *entry = cached.get();
          return 0;
        }
      }
      return add_entry(cache, index, registration_ids, table_count, query, scan_flags, entry);
    }
    return add_entry(cache, take_free_slot(cache), registration_ids, table_count, query, scan_flags,
                     entry);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

void db_describe_cache_remove_reg_id(DescribeCache *cache, int32_t registration_id)
{
  if (!cache || registration_id == 0)
    return;
  for (int32_t s = cache->used - 1; s >= 0; --s) {
    DescribeCacheSlot &slot = cache->slots[static_cast<size_t>(s)];
    if (slot.key != 0 && (slot.key == registration_id || holds_join_over(slot, registration_id)))
      clear_slot(cache, slot, registration_id);
  }
  while (cache->used > 0 && cache->slots[static_cast<size_t>(cache->used - 1)].key == 0)
    --cache->used;
}

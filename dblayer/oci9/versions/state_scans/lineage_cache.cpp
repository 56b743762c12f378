#include <new>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_scan_record.h"

namespace
{

constexpr const char *kAllLineages =
    "SELECT  lineage_name,lineage_id FROM    vlm.state_lineages ORDER BY lineage_name,lineage_id";

struct Batches {
  int32_t names[DB_STATE_BATCH];
  int32_t ids[DB_STATE_BATCH];
};

int32_t read_all(DB_INSTANCE *instance, DB_SDA *statement, LineageCache &cache)
{
  statement->defines_requested = 2;
  if (int32_t status = db_sda_prepare_stmt(statement, kAllLineages); status != 0)
    return status;
  Batches batch{};
  if (db_sda_define_by_pos(statement, 1, batch.names, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                           nullptr) != 0 ||
      db_sda_define_by_pos(statement, 2, batch.ids, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                           nullptr) != 0) {
    dberr(instance, db_sda_oci_error(statement));
    return -51;
  }
  int32_t status = db_sda_execute_and_fetch(statement, DB_STATE_BATCH);
  int32_t seen = 0;
  while (status == 0 || status == 1403) {
    const int32_t fetched = statement->rows_processed - seen;
    cache.names.insert(cache.names.end(), batch.names, batch.names + fetched);
    cache.ids.insert(cache.ids.end(), batch.ids, batch.ids + fetched);
    seen = statement->rows_processed;
    if (status == 1403)
      return 0;
    status = db_sda_fetch(statement, DB_STATE_BATCH);
  }
  dberr(instance, db_sda_oci_error(statement));
  return -51;
}

} // namespace

int32_t db_load_lineage_cache(DB_INSTANCE *instance)
{
  LineageCache &cache = instance->state_scan->cache;
  cache = LineageCache{};
  DB_SDA statement;
  db_sda_init(instance, &statement);
  int32_t status = 0;
  try {
    status = read_all(instance, &statement, cache);
  } catch (const std::bad_alloc &) {
    status = -12;
  }
  db_sda_free(&statement);
  if (status != 0) {
    cache = LineageCache{};
    return status;
  }
  cache.loaded = true;
  return 0;
}

bool db_lineage_cache_loaded(const DB_INSTANCE *instance)
{
  return instance->state_scan && instance->state_scan->cache.loaded;
}

int32_t db_lineage_cache_get(DB_INSTANCE *instance, int32_t lineage_name, int32_t state_id,
                             unsigned char **lineage, int32_t *count)
{
  if (!db_lineage_cache_loaded(instance))
    return -1;
  LineageCache &cache = instance->state_scan->cache;
  const auto n = static_cast<int32_t>(cache.names.size());
  if (n == 0)
    return -172;
  const std::vector<int32_t> &names = cache.names;
  const std::vector<int32_t> &ids = cache.ids;
  int32_t i = cache.cursor;
  if (lineage_name < names[i]) {
    while (i > 0 && names[i] > lineage_name)
      --i;
    while (i > 0 && names[i] == lineage_name && ids[i] > 0 && names[i - 1] == lineage_name)
      --i;
  } else if (lineage_name > names[i]) {
    while (i < n - 1 && names[i] < lineage_name)
      ++i;
  }
  if (names[i] != lineage_name)
    return -172;
  cache.cursor = i;
  const int32_t first = i;
  while (i < n - 1 && ids[i] < state_id && names[i + 1] == lineage_name)
    ++i;
  if (ids[i] != state_id)
    return -172;
  *count = i - first;
  return db_make_lineage_buffer(ids.data() + first, *count, lineage);
}

void db_rewind_lineage_cache(DB_INSTANCE *instance)
{
  if (db_lineage_cache_loaded(instance))
    instance->state_scan->cache.cursor = 0;
}

void db_free_lineage_cache(DB_INSTANCE *instance)
{
  if (db_lineage_cache_loaded(instance))
    instance->state_scan->cache = LineageCache{};
}

#include "tables/describe/select_describe.h"

#include "core/names/object_names.h"
#include "oci.h"

namespace
{

// The entry's ids, names and the flags the select itself gives.
void start_entry(DB_INSTANCE *instance, SelectDescription &entry, const int32_t *ids,
                 int32_t table_count, const VL_QUERYINFO *query, int32_t scan_flags)
{
  entry.registration_ids.assign(ids, ids + table_count);
  entry.column_names.assign(query->columns, query->columns + query->num_columns);
  for (size_t i = 0; i < entry.column_names.size(); ++i)
    for (size_t j = i + 1; j < entry.column_names.size(); ++j)
      if (db_compare_names(instance, entry.column_names[i].c_str(),
                           entry.column_names[j].c_str()) == 0) {
        entry.flags |= DB_DESC_SAME_NAMES;
      }
  if (scan_flags & DB_DESC_SCAN_VERSIONED)
    entry.flags |= DB_DESC_VERSIONED;
}

// The LONG RAW columns among the described ones.
void note_blob_columns(SelectDescription &entry)
{
  entry.blob_positions.clear();
  for (int32_t c = 0; c < entry.described_count; ++c)
    if (entry.fetch_types[static_cast<size_t>(c)] == SQLT_LBI)
      entry.blob_positions.push_back(c);
}

} // namespace

int32_t db_describe_cache_describe_select(DB_INSTANCE *instance, SelectDescription &entry,
                                          const int32_t *registration_ids,
                                          const VL_QUERYINFO *query, int32_t scan_flags)
{
  start_entry(instance, entry, registration_ids, 1, query, scan_flags);
  int32_t status = db_describe_from_registry(instance, entry, query);
  // A server whose column registry cannot be read yet (-83) leaves the
  // describe to the database, as a select the registry cannot describe.
  if (status == -1 || status == -83)
    status = db_describe_through_dbms(instance, entry, query);
  if (status == 0)
    note_blob_columns(entry);
  return status;
}

int32_t db_describe_cache_describe_join(DB_INSTANCE *instance, SelectDescription &entry,
                                        const int32_t *registration_ids, int32_t table_count,
                                        const VL_QUERYINFO *query, int32_t scan_flags)
{
  start_entry(instance, entry, registration_ids, table_count, query, scan_flags);
  const int32_t status = db_describe_through_dbms(instance, entry, query);
  if (status == 0)
    note_blob_columns(entry);
  return status;
}

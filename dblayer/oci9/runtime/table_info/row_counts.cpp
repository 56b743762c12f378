// Row counts of tables; the three system tables asked most often keep their
// statements in the connection's row-count list.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/ora_errors.h"
#include "vlm_dbtable_info.h"

namespace
{

constexpr const char *kKeptTables[] = {"VLM.TABLE_REGISTRY", "VLM.LAYERS",
                                       "VLM.PROCESS_INFORMATION"};
constexpr int32_t kTraceSelect = 1;

// The entry of a kept table, added at the end of the list on first use;
// null for other tables (and -12 when it cannot be made).
int32_t find_entry(DB_INSTANCE *instance, const char *table, RowCountStatement **entry)
{
  *entry = nullptr;
  bool kept = false;
  for (const char *name : kKeptTables)
    kept = kept || std::strcmp(name, table) == 0;
  if (!kept)
    return 0;
  RowCountStatement **link = &instance->cursor_cache.row_counts;
  for (; *link; link = &(*link)->next) {
    if (std::strcmp((*link)->table_name, table) == 0) {
      *entry = *link;
      (*entry)->count = 0;
      return 0;
    }
  }
  auto *made = static_cast<RowCountStatement *>(std::calloc(1, sizeof(RowCountStatement)));
  if (!made)
    return -12;
  made->table_name = strdup(table);
  if (!made->table_name) {
    std::free(made);
    return -12;
  }
  db_sda_init(instance, &made->cursor.statement);
  *link = made;
  *entry = made;
  return 0;
}

void trace_count(DB_INSTANCE *instance, const std::string &sql)
{
  if (SessionTrace *trace = instance->session_trace) {
    trace->last_statement_type = kTraceSelect;
    trace->statement = sql;
  }
}

// A count on a statement of its own, straight into the caller's output.
int32_t count_once(DB_INSTANCE *instance, const std::string &sql, uint32_t *count)
{
  trace_count(instance, sql);
  return db_select_uint32(instance, sql.c_str(), count, nullptr, nullptr);
}

// A count through a kept entry; a failure closes its statement, which the
// next count prepares again.
int32_t count_kept(DB_INSTANCE *instance, RowCountStatement *entry, const std::string &sql,
                   uint32_t *count)
{
  HeldCursor *cursor = &entry->cursor;
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, cursor, sql.c_str(), 0, 1, 0, &prepared);
      status != 0) {
    return status;
  }
  int32_t status = 0;
  if (prepared) {
    status = db_sda_define_by_pos(&cursor->statement, 1, &entry->count, sizeof(uint32_t), SQLT_UIN,
                                  nullptr, nullptr, nullptr);
  }
  trace_count(instance, sql);
  if (status == 0)
    status = db_sda_execute_and_fetch(&cursor->statement, 1);
  if (status != 0) {
    return db_held_cursor_fail(instance, cursor);
  }
  *count = entry->count;
  db_held_cursor_done(instance, cursor, false);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DBS_table_get_row_count(DB_INSTANCE *instance, const char *table,
                                                 uint32_t *count)
{
  db_clear_vlm_error(instance);
  *count = 0;
  if (!db_is_plain_object_name(table))
    return -66;
  RowCountStatement *entry = nullptr;
  if (int32_t status = find_entry(instance, table, &entry); status != 0)
    return status;
  const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
  return entry ? count_kept(instance, entry, sql, count) : count_once(instance, sql, count);
}

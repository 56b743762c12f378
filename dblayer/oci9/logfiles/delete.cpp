// Deleting a log file: its catalogue row and its ids. A standalone or
// session log file of the connection leaves its descriptor marked closed,
// with its emptied table kept for the next creation.
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/lifecycle.h"
#include "logfiles/open_files.h"
#include "vlm_dblog.h"

namespace
{

constexpr int32_t kOwnTables = DB_LOG_STANDALONE_TABLE | DB_LOG_SESSION_TABLE;

// The catalogue row of owner.name; found 0 when there is none.
int32_t select_row(DB_INSTANCE *instance, const char *owner, const char *name, VL_LOGINFO *row,
                   bool *found)
{
  VL_LOGINFO *rows = nullptr;
  int32_t count = 0;
  const int32_t status = std::strcmp(owner, instance->user_name) == 0
                             ? db_log_select_by_name(instance, owner, name, &rows, &count)
                             : db_log_select_logfiles(instance, owner, "logfile_name = :log_name",
                                                      name, 1, &rows, &count);
  *found = status == 0 && count > 0;
  if (*found)
    *row = rows[0];
  std::free(rows);
  return status;
}

// The deleted log file's descriptor with its own table.
int32_t delete_kept(DB_INSTANCE *instance, DB_LOGFILE_DESC *d, const char *owner, const char *name)
{
  if (d->loginfo.pool_id < 1) {
    if (int32_t status = db_log_delete_row_by_name(instance, owner, name); status != 0)
      return status;
  }
  if (int32_t status = db_log_empty_id_table(instance, d, true); status != 0)
    return status;
  if (d->loginfo.pool_id > 0 && !instance->logfiles.hold_pool_tables) {
    if (int32_t status = db_log_return_pool_table(instance, d); status != 0)
      return status;
    bool shared = false;
    for (DB_LOGFILE_DESC *other = instance->logfiles.open_logfiles; other; other = other->next)
      shared = shared || (other != d && other->loginfo.pool_id == d->loginfo.pool_id);
    if (!shared)
      db_log_free_descriptor(instance, d);
  }
  return 0;
}

} // namespace

int32_t db_log_delete_by_name(DB_INSTANCE *instance, const char *logfile)
{
  if (db_log_is_open(instance, logfile))
    return -253;
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, logfile, nullptr, database, owner, name) != 0)
    return -66;
  if (int32_t status = db_log_check_owner(instance, owner); status != 0)
    return status;
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (!d->closed && (d->loginfo.flags & kOwnTables) &&
        db_log_descriptor_is(instance, d, owner, name)) {
      d->closed = 1;
      d->open = 0;
      return delete_kept(instance, d, owner, name);
    }
  }
  VL_LOGINFO row{};
  bool found = false;
  if (int32_t status = select_row(instance, owner, name, &row, &found); status != 0)
    return status;
  if (int32_t status = db_log_delete_row_by_name(instance, owner, name); status != 0)
    return status;
  if (!found || !(row.flags & DB_LOG_DELETE_IMMEDIATE))
    return 0;
  const DB_LOGFILE_STATE &state = instance->logfiles;
  if (state.max_standalone_tables == 0 && state.session_tables_allowed == 0)
    return db_log_delete_shared_ids(instance, owner, row.logfile_data_id);
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, &row, owner, table);
  return db_log_delete_data_id_rows(instance, table, row.logfile_data_id);
}

extern "C" VL_ERROR_CODE DB_log_delete(DB_INSTANCE *instance, const char *logfile)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!logfile || !logfile[0])
    return -66;
  return db_log_delete_by_name(instance, logfile);
}

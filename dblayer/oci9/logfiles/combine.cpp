// Copies of log files and combinations of two into a third, by
// intersection, union, difference or symmetric difference. A result that
// replaces an input is built under a temporary name first.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/lifecycle.h"
#include "logfiles/open_files.h"
#include "logfiles/set_operations.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kTargetBits = DB_LOG_TABLE_TARGET | DB_LOG_LAYER_TARGET;
constexpr int32_t kIdTableBits =
    DB_LOG_STANDALONE_TABLE | DB_LOG_SESSION_TABLE | DB_LOG_TEMPORARY_TABLE;

// A log-file name split into its owner and name.
struct LogName {
  char database[DB_OWNER_NAME_SIZE];
  char owner[DB_OWNER_NAME_SIZE];
  char name[DB_TABLE_NAME_SIZE];
  char qualified[VL_LOG_NAME_SIZE];

  int32_t split(DB_INSTANCE *instance, const char *logfile)
  {
    if (db_log_split_name(instance, logfile, nullptr, database, owner, name) != 0)
      return -66;
    std::snprintf(qualified, sizeof qualified, "%s.%s", owner, name);
    return 0;
  }
  bool operator==(const LogName &other) const
  {
    return std::strcmp(owner, other.owner) == 0 && std::strcmp(name, other.name) == 0;
  }
};

// A new log file made like `model` under `name`, in the catalogue of the
// name's owner (whose id table then receives the ids).
int32_t create_like(DB_INSTANCE *instance, const VL_LOGINFO &model, const LogName &name,
                    VL_LOGINFO *made)
{
  *made = model;
  std::snprintf(made->logfile_name, sizeof made->logfile_name, "%s", name.qualified);
  made->session_tag = 0;
  made->logfile_id = 0;
  made->logfile_data_id = 0;
  made->pool_id = 0;
  made->flags &= ~kIdTableBits;
  std::memset(made->idtable_database, 0, sizeof made->idtable_database);
  std::memset(made->idtable_owner, 0, sizeof made->idtable_owner);
  std::memset(made->idtable_name, 0, sizeof made->idtable_name);
  return DB_log_create(instance, made);
}

DB_LOG_SET_TABLE set_table(DB_INSTANCE *instance, const VL_LOGINFO &loginfo, const char *owner)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, &loginfo, owner, table);
  return {table, db_log_has_data_id_column(loginfo), loginfo.logfile_data_id};
}

bool names_id_tables(const DB_LOG_SET_TABLE &t)
{
  return db_log_is_id_table_name(t.table.c_str());
}

// The result's ids replace those of the input it is named after. When the
// copy back fails after the input was emptied, the temporary result keeps
// the ids and its name goes to the error log.
int32_t replace_input(DB_INSTANCE *instance, const LogName &input_name, VL_LOGINFO *input,
                      const LogName &result_name, const VL_LOGINFO &result, bool *keep_result)
{
  if (int32_t status = db_log_clear_ids(instance, input_name.owner, input); status != 0)
    return status;
  if (int32_t status =
          db_log_copy_distinct_ids(instance, result_name.owner, input_name.owner, result, *input);
      status != 0) {
    *keep_result = true;
    VLS_print_vlmerr(instance->log, 0,
                     "Log file %s was emptied and could not be filled again; its new ids are kept "
                     "in log file %s.\n",
                     input_name.qualified, result_name.qualified);
    return status;
  }
  // The input is complete again: a failed deletion of the temporary result
  // is reported, not tried again.
  *keep_result = true;
  return db_log_delete_by_name(instance, result_name.qualified);
}

} // namespace

extern "C" VL_ERROR_CODE DB_log_copy(DB_INSTANCE *instance, const char *source,
                                     const char *new_name)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!source || !new_name)
    return -66;
  LogName target{}, from{};
  if (target.split(instance, new_name) != 0)
    return -66;
  if (db_log_check_owner(instance, target.owner) != 0)
    return -44;
  if (from.split(instance, source) != 0)
    return -66;
  VL_LOGINFO original{};
  if (int32_t status = DB_log_get_by_name(instance, source, &original); status != 0)
    return status;
  if (db_log_is_open(instance, source))
    return -253;
  VL_LOGINFO existing{};
  if (DB_log_get_by_name(instance, new_name, &existing) == 0) {
    if (int32_t status = db_log_delete_by_name(instance, new_name); status != 0)
      return status;
  }
  VL_LOGINFO copy{};
  if (int32_t status = create_like(instance, original, target, &copy); status != 0)
    return status;
  if (int32_t status = db_log_copy_distinct_ids(instance, from.owner, target.owner, original, copy);
      status != 0) {
    db_log_delete_by_name(instance, target.qualified);
    return status;
  }
  return 0;
}

extern "C" VL_ERROR_CODE DB_log_combine(DB_INSTANCE *instance, const char *first_name,
                                        const char *second_name, const char *result_name,
                                        int32_t operation, int32_t *count)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!first_name || !second_name || !result_name || !count)
    return -66;
  *count = 0;
  if (operation < DB_LOG_INTERSECTION || operation > DB_LOG_SYMMETRIC_DIFFERENCE)
    return -66;
  LogName result{}, first{}, second{};
  if (result.split(instance, result_name) != 0)
    return -66;
  if (db_log_check_owner(instance, result.owner) != 0)
    return -44;
  if (first.split(instance, first_name) != 0 || second.split(instance, second_name) != 0)
    return -66;
  // 1 or 2: the input the result replaces.
  const int32_t replaces = result == first ? 1 : result == second ? 2 : 0;
  if (replaces) {
    char temporary[VL_LOG_NAME_SIZE];
    if (int32_t status = DB_log_make_name(instance, temporary); status != 0)
      return status;
    if (result.split(instance, temporary) != 0)
      return -66;
  }
  if (db_log_is_open(instance, first_name) || db_log_is_open(instance, second_name))
    return -253;
  VL_LOGINFO a{}, b{};
  if (int32_t status = DB_log_get_by_name(instance, first_name, &a); status != 0)
    return status;
  if (int32_t status = DB_log_get_by_name(instance, second_name, &b); status != 0)
    return status;
  VL_LOGINFO existing{};
  if (!replaces && DB_log_get_by_name(instance, result_name, &existing) == 0)
    return -252;
  if ((a.flags & kTargetBits) != (b.flags & kTargetBits) ||
      DB_LOG_LAYER_ID(&a) != DB_LOG_LAYER_ID(&b) || a.registration_id != b.registration_id) {
    return -66;
  }

  VL_LOGINFO made{};
  if (int32_t status = create_like(instance, a, result, &made); status != 0)
    return status;
  const DB_LOG_SET_TABLE tables[] = {set_table(instance, made, result.owner),
                                     set_table(instance, a, first.owner),
                                     set_table(instance, b, second.owner)};
  int32_t status = 0;
  for (const DB_LOG_SET_TABLE &t : tables) {
    if (status == 0 && !names_id_tables(t)) {
      VLS_print_vlmerr(instance->log, 0,
                       "Log-file id table %s skipped: not a table of log files.\n",
                       t.table.c_str());
      status = -66;
    }
  }
  if (status == 0) {
    const std::string sql = db_log_combine_statement(operation, tables[0], tables[1], tables[2]);
    status = db_log_execute_sql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  }
  int32_t counted = 0;
  if (status == 0)
    status = DB_log_count(instance, &made, &counted);
  bool keep_result = false;
  if (status == 0 && replaces) {
    status = replace_input(instance, replaces == 1 ? first : second, replaces == 1 ? &a : &b,
                           result, made, &keep_result);
  }
  if (status != 0) {
    if (!keep_result)
      db_log_delete_by_name(instance, result.qualified);
    return status;
  }
  *count = counted;
  return 0;
}

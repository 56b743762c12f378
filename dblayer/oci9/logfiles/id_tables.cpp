// Autonomous writes on log-file id tables and catalogue rows.
#include "logfiles/id_tables.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/pool.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kBegin = "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ ";
constexpr const char *kEnd = "; COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";

struct IntBind {
  const char *name;
  int32_t value;
};

// Runs one autonomous block with up to two integer binds.
int32_t run_block(DB_INSTANCE *instance, const std::string &sql,
                  std::initializer_list<IntBind> binds)
{
  IntBind values[2] = {};
  int32_t count = 0;
  for (const IntBind &bind : binds)
    values[count++] = bind;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = count;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  for (int32_t i = 0; i < count && status == 0; ++i) {
    status = db_sda_bind_by_name(&sda, values[i].name, &values[i].value, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  }
  if (status == 0 && db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) >= 0) {
    db_sda_free(&sda);
    return 0;
  }
  dberr(instance, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  return -51;
}

std::string block(const std::string &body)
{
  return kBegin + body + kEnd;
}

// Digits only, at least one.
bool digits(const char *text, std::size_t length)
{
  if (length == 0)
    return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i])))
      return false;
  }
  return true;
}

bool prefixed(const char *name, const char *prefix, const char **rest)
{
  const std::size_t length = std::strlen(prefix);
  if (strncasecmp(name, prefix, length) != 0)
    return false;
  *rest = name + length;
  return true;
}

// A refused id-table name: logged, -66.
int32_t refused(DB_INSTANCE *instance, const char *table)
{
  VLS_print_vlmerr(instance->log, 0, "Log-file id table %s skipped: not a table of log files.\n",
                   table ? table : "(null)");
  return -66;
}

} // namespace

bool db_log_has_data_id_column(const VL_LOGINFO &loginfo)
{
  return !((loginfo.flags & DB_LOG_STANDALONE_TABLE) && loginfo.pool_id < 1);
}

bool db_log_is_id_table_name(const char *table)
{
  if (!table)
    return false;
  const char *dot = std::strrchr(table, '.');
  if (!dot)
    return false;
  const std::string owner(table, static_cast<std::size_t>(dot - table));
  if (!db_is_plain_identifier(owner.c_str(), DB_OWNER_NAME_SIZE))
    return false;
  const char *name = dot + 1;
  const char *rest = nullptr;
  if (strcasecmp(name, "VLM_logfile_data") == 0)
    return true;
  if (prefixed(name, "VLM_session_", &rest) || prefixed(name, "VLM_logpool_", &rest))
    return digits(rest, std::strlen(rest));
  if (prefixed(name, "VLM_logdata", &rest)) {
    const char *underscore = std::strchr(rest, '_');
    return underscore && digits(rest, static_cast<std::size_t>(underscore - rest)) &&
           digits(underscore + 1, std::strlen(underscore + 1));
  }
  return false;
}

int32_t db_log_truncate_id_table(DB_INSTANCE *instance, const char *table)
{
  if (!db_log_is_id_table_name(table))
    return refused(instance, table);
  return run_block(instance,
                   std::string(kBegin) + " EXECUTE IMMEDIATE  'TRUNCATE TABLE " + table +
                       " REUSE STORAGE'" + kEnd,
                   {});
}

int32_t db_log_drop_id_table(DB_INSTANCE *instance, const char *table, int32_t log)
{
  if (!db_log_is_id_table_name(table))
    return refused(instance, table);
  return db_log_execute_sql(instance, (std::string("DROP TABLE ") + table).c_str(), log,
                            DB_EXEC_DEFAULT);
}

int32_t db_log_truncate_in_transaction(DB_INSTANCE *instance, const char *table)
{
  if (!db_log_is_id_table_name(table))
    return refused(instance, table);
  return db_log_execute_sql(instance,
                            (std::string("TRUNCATE TABLE ") + table + " REUSE STORAGE ").c_str(), 0,
                            DB_EXEC_DEFAULT);
}

int32_t db_log_delete_all_ids(DB_INSTANCE *instance, const char *table)
{
  if (!db_log_is_id_table_name(table))
    return refused(instance, table);
  return run_block(instance, block(std::string("DELETE FROM ") + table), {});
}

int32_t db_log_delete_data_id_rows(DB_INSTANCE *instance, const char *table, int32_t data_id)
{
  if (!db_log_is_id_table_name(table))
    return refused(instance, table);
  return run_block(instance,
                   block(std::string("DELETE FROM ") + table + " WHERE logfile_data_id = :data_id"),
                   {{":data_id", data_id}});
}

int32_t db_log_delete_row_by_id(DB_INSTANCE *instance, const char *catalogue, int32_t logfile_id)
{
  return run_block(instance,
                   block(std::string("DELETE FROM ") + catalogue + " WHERE logfile_id = :lf_id"),
                   {{":lf_id", logfile_id}});
}

int32_t db_log_set_data_id(DB_INSTANCE *instance, const char *catalogue, int32_t data_id,
                           int32_t logfile_id)
{
  return run_block(instance,
                   block(std::string("UPDATE ") + catalogue +
                         " set logfile_data_id = :lf_data_id WHERE logfile_id = :lf_id"),
                   {{":lf_data_id", data_id}, {":lf_id", logfile_id}});
}

int32_t db_log_set_flags(DB_INSTANCE *instance, const char *catalogue, int32_t flags,
                         int32_t logfile_id)
{
  return run_block(instance,
                   std::string(kBegin) + " UPDATE " + catalogue +
                       " SET flags = :flags  WHERE logfile_id = :lf_id" + kEnd,
                   {{":flags", flags}, {":lf_id", logfile_id}});
}

int32_t db_log_copy_ids(DB_INSTANCE *instance, const char *target, const char *source,
                        const VL_LOGINFO &source_loginfo, int32_t data_id)
{
  if (!db_log_is_id_table_name(target))
    return refused(instance, target);
  if (!db_log_is_id_table_name(source))
    return refused(instance, source);
  std::string sql = std::string(kBegin) + " INSERT INTO " + target +
                    " (logfile_data_id, vlm_row_id)  SELECT " + std::to_string(data_id) +
                    ", vlm_row_id FROM " + source;
  if (!db_log_has_data_id_column(source_loginfo))
    return run_block(instance, sql + kEnd, {});
  return run_block(instance, sql + "  WHERE logfile_data_id = :lf_data_id" + kEnd,
                   {{":lf_data_id", data_id}});
}

int32_t db_log_copy_distinct_ids(DB_INSTANCE *instance, const char *source_owner,
                                 const char *target_owner, const VL_LOGINFO &source,
                                 const VL_LOGINFO &target)
{
  char source_table[DB_QUALIFIED_NAME_SIZE], target_table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, &source, source_owner, source_table);
  db_make_logfile_data_table_name(instance, &target, target_owner, target_table);
  if (!db_log_is_id_table_name(target_table))
    return refused(instance, target_table);
  if (!db_log_is_id_table_name(source_table))
    return refused(instance, source_table);
  std::string sql = std::string(kBegin) + " INSERT INTO " + target_table + " (";
  const bool target_keyed = db_log_has_data_id_column(target);
  const bool source_keyed = db_log_has_data_id_column(source);
  if (target_keyed)
    sql += " logfile_data_id,";
  sql += " vlm_row_id) SELECT DISTINCT";
  if (target_keyed)
    sql += " " + std::to_string(target.logfile_data_id) + ",";
  sql += std::string(" vlm_row_id FROM ") + source_table;
  if (!source_keyed)
    return run_block(instance, sql + kEnd, {});
  return run_block(instance, sql + " WHERE logfile_data_id = :lf_data_id " + kEnd,
                   {{":lf_data_id", source.logfile_data_id}});
}

int32_t db_log_clear_ids(DB_INSTANCE *instance, const char *owner, VL_LOGINFO *loginfo)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, loginfo, owner, table);
  const auto empty_table = [&] {
    if (loginfo->pool_id > 0)
      return db_logpool_truncate_table(instance, table);
    return db_log_truncate_id_table(instance, table);
  };
  if (loginfo->flags & DB_LOG_STANDALONE_TABLE)
    return empty_table();
  if (loginfo->flags & DB_LOG_SESSION_TABLE) {
    int32_t sharers = 0;
    db_log_count_session_sharers(instance, &sharers);
    if (sharers > 1)
      return db_log_delete_data_id_rows(instance, table, loginfo->logfile_data_id);
    return empty_table();
  }
  if (loginfo->flags & DB_LOG_DELETE_IMMEDIATE)
    return db_log_delete_data_id_rows(instance, table, loginfo->logfile_data_id);
  int32_t data_id = 0;
  if (int32_t status = db_log_next_logfile_id(instance, owner, &data_id); status != 0)
    return status;
  loginfo->logfile_data_id = data_id;
  char catalogue[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(owner, catalogue);
  return db_log_set_data_id(instance, catalogue, data_id, loginfo->logfile_id);
}

int32_t db_log_purge_orphan_ids(DB_INSTANCE *instance, const char *owner)
{
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE))
    return -66;
  char shared[DB_QUALIFIED_NAME_SIZE], catalogue[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, nullptr, owner, shared);
  db_make_vlm_logfiles_table_name(owner, catalogue);
  const std::string sql = block(std::string("DELETE FROM ") + shared +
                                " WHERE logfile_data_id NOT IN (SELECT /*+ HASH_AJ */ "
                                "logfile_data_id from " +
                                catalogue + ")");
  const int32_t status = db_log_execute_sql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  return status == -37 ? 0 : status;
}

extern "C" VL_ERROR_CODE db_log_purge_deleted_data(DB_INSTANCE *instance, const char *owner)
{
  return db_log_purge_orphan_ids(instance, owner);
}

int32_t db_log_set_session_tag(DB_INSTANCE *instance, const char *catalogue, int32_t tag,
                               int32_t logfile_id)
{
  return run_block(instance,
                   block(std::string("UPDATE ") + catalogue +
                         " SET session_tag = :ses_tag WHERE logfile_id = :lf_id"),
                   {{":ses_tag", tag}, {":lf_id", logfile_id}});
}

int32_t db_log_delete_session_rows(DB_INSTANCE *instance, const char *catalogue, int32_t tag)
{
  return run_block(instance,
                   std::string(kBegin) + "DELETE FROM " + catalogue +
                       " WHERE session_tag = :session_tag AND MOD (flags,2) = :flags" + kEnd,
                   {{":session_tag", tag}, {":flags", 0}});
}

// The catalogue objects of a log-file owner, made in the current user's
// schema when a log file first needs them.
#include <cstdio>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/catalog.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kCatalogueWithIndexes =
    "CREATE TABLE vlm_logfiles (  logfile_name    VARCHAR2(256) NOT NULL,  logfile_id      "
    "INTEGER NOT NULL,  logfile_data_id INTEGER NOT NULL,  registration_id INTEGER NOT NULL,  "
    "flags           INTEGER NOT NULL,  session_tag     INTEGER NOT NULL,  logfile_data_db    "
    "VARCHAR2(32),  logfile_data_owner VARCHAR2(32),  logfile_data_table VARCHAR2(98),  "
    "CONSTRAINT vlm_logfiles_pk  PRIMARY KEY (logfile_id)  USING INDEX %s,  CONSTRAINT "
    "vlm_logfiles_uk  UNIQUE (logfile_name)  USING INDEX %s) ";
constexpr const char *kCatalogue =
    "CREATE TABLE vlm_logfiles (  logfile_name    VARCHAR2(256) NOT NULL,  logfile_id      "
    "INTEGER NOT NULL,  logfile_data_id INTEGER NOT NULL,  registration_id INTEGER NOT NULL,  "
    "flags           INTEGER NOT NULL,  session_tag     INTEGER NOT NULL,  logfile_data_db    "
    "VARCHAR2(32),  logfile_data_owner VARCHAR2(32),  logfile_data_table VARCHAR2(98),   "
    "CONSTRAINT vlm_logfiles_pk  PRIMARY KEY (logfile_id),  CONSTRAINT vlm_logfiles_uk  UNIQUE "
    "(logfile_name)) ";
constexpr const char *kSharedTable =
    "CREATE TABLE %s (  logfile_data_id INTEGER NOT NULL,  vlm_row_id      INTEGER NOT NULL) ";
constexpr const char *kIndexDataId =
    "CREATE INDEX vlm_logfile_data_idx1 ON vlm_logfile_data (logfile_data_id, vlm_row_id) ";
constexpr const char *kIndexRowId = "CREATE INDEX vlm_logfile_data_idx2 ON vlm_logfile_data "
                                    "(vlm_row_id) ";
constexpr const char *kAnalyze = "ANALYZE TABLE vlm_logfile_data COMPUTE STATISTICS";
constexpr const char *kSequence = "CREATE SEQUENCE vlm_logfile_lid_gen";
constexpr int32_t kMode = DB_EXEC_RESET;

std::string formatted(const char *format, const char *a, const char *b = "")
{
  const int length = std::snprintf(nullptr, 0, format, a, b);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, a, b);
  return text;
}

// The statement followed by a configured clause.
std::string with_clause(std::string sql, const DB_LOGFILE_CONFIG *config, const char *clause)
{
  if (const char *text = db_logfile_clause(config, clause))
    sql += text;
  return sql;
}

std::string keyword_of(const DB_INSTANCE *instance)
{
  return std::string("LOGFILE_") + instance->user_name;
}

// The failure line of a step with its statement.
int32_t failed_with_sql(DB_INSTANCE *instance, const char *format, int32_t status,
                        const std::string &sql)
{
  const VL_ERROR &e = instance->error;
  VLS_print_vlmerr(instance->log, 0, format, instance->user_name, status, sql.c_str(), e.ext_error,
                   e.err_msg1, e.err_msg2);
  return -288;
}

// The failure line of a step without its statement.
int32_t failed(DB_INSTANCE *instance, const char *format, int32_t status)
{
  const VL_ERROR &e = instance->error;
  VLS_print_vlmerr(instance->log, 0, format, instance->user_name, status, e.ext_error, e.err_msg1,
                   e.err_msg2);
  return -288;
}

bool accepted(int32_t status)
{
  return status == 0 || status == -62;
}

} // namespace

extern "C" VL_ERROR_CODE DB_log_system_tables_exist(DB_INSTANCE *)
{
  return 0;
}

extern "C" VL_ERROR_CODE DB_log_system_tables_create(DB_INSTANCE *instance)
{
  return db_log_create_system_tables(instance);
}

int32_t db_log_system_tables_check(DB_INSTANCE *instance)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(instance->user_name, table);
  if (db_log_probe_statement(instance, formatted("SELECT logfile_data_id FROM %s ", table).c_str()))
    return -37;
  db_make_logfile_data_table_name(instance, nullptr, instance->user_name, table);
  if (db_log_probe_statement(instance, formatted("SELECT logfile_data_id FROM %s ", table).c_str()))
    return -37;
  if (db_log_probe_statement(instance, "SELECT vlm_logfile_lid_gen.currval FROM DUAL"))
    return -37;
  return 0;
}

int32_t db_log_create_data_indexes(DB_INSTANCE *instance, const DB_LOGFILE_CONFIG *config)
{
  std::unique_ptr<DB_LOGFILE_CONFIG> read;
  if (!config) {
    read = std::make_unique<DB_LOGFILE_CONFIG>();
    const std::string keyword = keyword_of(instance);
    // A keyword that cannot be read leaves the indexes at the defaults.
    db_read_logfile_config(instance, read.get(), keyword.c_str());
    if (read->found_count < 1) {
      VLS_print_vlmerr(instance->log, 0,
                       "Warning: DBTUNE table does not contain either LOGFILE_DEFAULTS or %s "
                       "keywords. VLM logfile system table indexes will be created using DBMS "
                       "default values for user '%s'.\n",
                       keyword.c_str(), instance->user_name);
    }
    config = read.get();
  }
  std::string sql = with_clause(kIndexDataId, config, config->LD_INDEX_DATA_ID);
  int32_t status = db_log_execute_sql(instance, sql.c_str(), 0, kMode);
  if (!accepted(status)) {
    return failed_with_sql(instance,
                           "Unable to create the %s.VLM_LOGFILE_DATA_IDX1 index, error = "
                           "%d.\nSQL:\n%s\n\nDBMS error code: %d\n%s\n%s\n",
                           status, sql);
  }
  sql = with_clause(kIndexRowId, config, config->LD_INDEX_ROWID);
  status = db_log_execute_sql(instance, sql.c_str(), 0, kMode);
  if (!accepted(status)) {
    return failed_with_sql(instance,
                           "Unable to create the %s.VLM_LOGFILE_DATA_IDX2 index, error = "
                           "%d.\nSQL:\n%s\n\nDBMS error code: %d\n%s\n%s\n",
                           status, sql);
  }
  status = db_log_execute_sql(instance, kAnalyze, 0, kMode);
  if (!accepted(status)) {
    return failed(instance,
                  "Unable to analyze the %s.VLM_LOGFILE_DATA table, error = %d.\nDBMS error "
                  "code: %d\n%s\n%s\n",
                  status);
  }
  return 0;
}

namespace
{

int32_t make_system_tables(DB_INSTANCE *instance)
{
  auto config = std::make_unique<DB_LOGFILE_CONFIG>();
  const std::string keyword = keyword_of(instance);
  if (int32_t status = db_read_logfile_config(instance, config.get(), keyword.c_str());
      status != 0) {
    return status;
  }
  const bool configured = config->found_count >= 1;
  if (!configured) {
    VLS_print_vlmerr(instance->log, 0,
                     "Warning: DBTUNE file does not contain either LOGFILE_DEFAULTS or %s "
                     "keywords. VLM logfile system tables will be created using DBMS default "
                     "values for user '%s'.\n",
                     keyword.c_str(), instance->user_name);
  }

  std::string sql = configured
                        ? formatted(kCatalogueWithIndexes, config->LF_INDEXES, config->LF_INDEXES)
                        : std::string(kCatalogue);
  sql = with_clause(sql, config.get(), config->LF_STORAGE);
  int32_t status = db_log_execute_sql(instance, sql.c_str(), 0, kMode);
  if (!accepted(status)) {
    return failed_with_sql(instance,
                           "Unable to create the %s.VLM_LOGFILES table, error = %d.\nSQL:\n%s\n\n"
                           "DBMS error code: %d\n%s\n%s\n",
                           status, sql);
  }

  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, nullptr, instance->user_name, table);
  sql = with_clause(formatted(kSharedTable, table), config.get(), config->LD_STORAGE);
  status = db_log_execute_sql(instance, sql.c_str(), 0, kMode);
  if (!accepted(status)) {
    return failed_with_sql(instance,
                           "Unable to create the %s.VLM_LOGFILE_DATA table, error = %d.\nSQL:\n"
                           "%s\n\nDBMS error code: %d\n%s\n%s\n",
                           status, sql);
  }
  if (status == 0) {
    if (int32_t indexes = db_log_create_data_indexes(instance, config.get()); indexes != 0)
      return indexes;
  }

  status = db_log_execute_sql(instance, kSequence, 0, kMode);
  if (!accepted(status)) {
    return failed(instance,
                  "Unable to create the %s.VL_LOGFILE_LID_GEN sequence, error = %d.\nDBMS error "
                  "code: %d\n%s\n%s\n",
                  status);
  }

  struct Grant {
    const char *sql;
    const char *line;
  };
  const Grant grants[] = {
      {"GRANT SELECT ON vlm_logfiles TO PUBLIC",
       "Unable to GRANT SELECT ON %s.VLM_LOGFILES TO PUBLIC, error = %d.\nDBMS error code: "
       "%d\n%s\n%s\n"},
      {"GRANT SELECT ON vlm_logfile_data TO PUBLIC",
       "Unable to GRANT SELECT ON %s.VLM_LOGFILE_DATA TO PUBLIC, error = %d.\nDBMS error code: "
       "%d\n%s\n%s\n"},
      {"GRANT SELECT ON vlm_logfile_lid_gen TO PUBLIC",
       "Unable to GRANT SELECT ON %s.VLM_LOGFILE_LID_GEN TO PUBLIC, error = %d.\nDBMS error "
       "code: %d\n%s\n%s\n"},
  };
  for (const Grant &grant : grants) {
    status = db_log_execute_sql(instance, grant.sql, 0, kMode);
    if (!accepted(status))
      return failed(instance, grant.line, status);
  }
  if (status == 0)
    instance->logfiles.system_tables_verified = 1;
  return 0;
}

} // namespace

int32_t db_log_create_system_tables(DB_INSTANCE *instance)
{
  const int32_t status = make_system_tables(instance);
  // Another connection of the owner making the same objects at once can
  // fail a step here in ways the name check does not see; what counts is
  // that every object now exists.
  if (status == -288 && db_log_system_tables_check(instance) == 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "The log-file system tables of %s were made meanwhile by another "
                     "connection.\n",
                     instance->user_name);
    return 0;
  }
  return status;
}

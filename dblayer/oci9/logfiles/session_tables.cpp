// Id tables a connection makes for its session log files: its session
// table, shared by them, and standalone tables of one log file each.
#include <cstdio>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "dbtune/logfile_config.h"
#include "logfiles/choice.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kSessionTable =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; sqlstmt VARCHAR2(1024); tname   VARCHAR2(256); BEGIN "
    "/* Velmor plsql */ tname  := :table_name; sqlstmt := 'CREATE TABLE '||tname|| ' "
    "(logfile_data_id INTEGER NOT NULL,vlm_row_id INTEGER NOT NULL) %s'; EXECUTE IMMEDIATE "
    "sqlstmt; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";
constexpr const char *kSessionIndex1 =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; sqlstmt    VARCHAR2(1024); idx1_name  "
    "VARCHAR2(256); tname   VARCHAR2(256); BEGIN /* Velmor plsql */ idx1_name := :index_name; "
    "tname     := :table_name; sqlstmt := 'CREATE INDEX '||idx1_name|| ' ON '|| tname "
    "||'(logfile_data_id,vlm_row_id) %s'; EXECUTE IMMEDIATE sqlstmt; EXCEPTION WHEN OTHERS THEN "
    "ROLLBACK; RAISE; END; ";
constexpr const char *kSessionIndex2 =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; sqlstmt    VARCHAR2(1024); idx2_name  "
    "VARCHAR2(256); tname      VARCHAR2(256); BEGIN /* Velmor plsql */ idx2_name := "
    ":index_name; tname     := :table_name; sqlstmt := 'CREATE INDEX '||idx2_name|| ' ON '|| "
    "tname ||'(vlm_row_id) %s'; EXECUTE IMMEDIATE sqlstmt; EXCEPTION WHEN OTHERS THEN ROLLBACK; "
    "RAISE; END; ";
constexpr const char *kStandaloneTable =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; sqlstmt VARCHAR2(1024); tname   VARCHAR2(256); BEGIN "
    "/* Velmor plsql */ tname  := :table_name; sqlstmt := 'CREATE TABLE '||tname|| ' "
    "(vlm_row_id INTEGER NOT NULL) %s'; EXECUTE IMMEDIATE sqlstmt; EXCEPTION WHEN OTHERS THEN "
    "ROLLBACK; RAISE; END; ";
constexpr const char *kStandaloneIndex =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; sqlstmt    VARCHAR2(1024); idx1_name  "
    "VARCHAR2(256); tname      VARCHAR2(256); BEGIN /* Velmor plsql */ idx1_name := "
    ":index_name; tname     := :table_name; sqlstmt := 'CREATE INDEX '||idx1_name|| ' ON "
    "'||tname|| '(vlm_row_id) %s'; EXECUTE IMMEDIATE sqlstmt; EXCEPTION WHEN OTHERS THEN "
    "ROLLBACK; RAISE; END; ";

// The clause inside the block's quoted text: its quotes doubled.
std::string quoted_clause(const DB_LOGFILE_CONFIG &config, const char *clause)
{
  std::string text;
  if (const char *value = db_logfile_clause(&config, clause)) {
    for (const char *c = value; *c; ++c) {
      text += *c;
      if (*c == '\'')
        text += '\'';
    }
  }
  return text;
}

std::string with(const char *format, const std::string &clause)
{
  const int length = std::snprintf(nullptr, 0, format, clause.c_str());
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, clause.c_str());
  return text;
}

// Runs one creation block with the table (and index) bound. A failing
// statement is written to the error log and gives -288.
int32_t run_creation(DB_INSTANCE *instance, const std::string &sql, char *table, char *index)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = index ? 2 : 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0 && index) {
    status = db_sda_bind_by_name(&sda, ":index_name", index, DB_QUALIFIED_NAME_SIZE, SQLT_STR,
                                 nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":table_name", table, DB_QUALIFIED_NAME_SIZE, SQLT_STR,
                                 nullptr, nullptr);
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  if (db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) >= 0) {
    db_sda_free(&sda);
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  dberr(instance, error);
  db_sda_free(&sda);
  if (index) {
    VLS_print_vlmerr(instance->log, 0, "Unable to create index %s, error = %d.\n ", index,
                     error.code);
  } else {
    VLS_print_vlmerr(instance->log, 0, "Unable to create table %s, error = %d.\n ", table,
                     error.code);
  }
  const VL_ERROR &e = instance->error;
  VLS_print_vlmerr(instance->log, 0, "DBMS error code: %d\n%s\n%s\n ", e.ext_error, e.err_msg1,
                   e.err_msg2);
  return -288;
}

// The storage of the current user's session and standalone tables.
int32_t read_config(DB_INSTANCE *instance, DB_LOGFILE_CONFIG *config, const char *what)
{
  const std::string keyword = std::string("LOGFILE_") + instance->user_name;
  if (int32_t status = db_read_logfile_config(instance, config, keyword.c_str()); status != 0)
    return status;
  if (config->found_count < 1) {
    VLS_print_vlmerr(instance->log, 0,
                     "Warning: DBTUNE file does not contain either LOGFILE_DEFAULTS or %s "
                     "keywords. VLM %s will be created using DBMS default values for user "
                     "'%s'.\n",
                     keyword.c_str(), what, instance->user_name);
  }
  return 0;
}

} // namespace

int32_t db_log_create_session_table(DB_INSTANCE *instance)
{
  auto config = std::make_unique<DB_LOGFILE_CONFIG>();
  if (int32_t status = read_config(instance, config.get(), "logfile session table"); status != 0)
    return status;
  char table[DB_QUALIFIED_NAME_SIZE], index1[DB_QUALIFIED_NAME_SIZE],
      index2[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_session_table_name(instance, instance->user_name, table);
  std::snprintf(index1, sizeof index1, "vlm_logsession_%d_idx1", instance->connection_id);
  std::snprintf(index2, sizeof index2, "vlm_logsession_%d_idx2", instance->connection_id);
  const std::string storage = quoted_clause(*config, config->SESSION_STORAGE);
  const std::string index = quoted_clause(*config, config->SESSION_INDEX);
  int32_t status = run_creation(instance, with(kSessionTable, storage), table, nullptr);
  if (status == 0)
    status = run_creation(instance, with(kSessionIndex1, index), table, index1);
  if (status == 0)
    status = run_creation(instance, with(kSessionIndex2, index), table, index2);
  return status;
}

int32_t db_log_create_standalone_table(DB_INSTANCE *instance)
{
  ++instance->logfiles.standalone_serial;
  auto config = std::make_unique<DB_LOGFILE_CONFIG>();
  if (int32_t status = read_config(instance, config.get(), "standalone logfile table");
      status != 0) {
    return status;
  }
  char table[DB_QUALIFIED_NAME_SIZE], index[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_standalone_table_name(instance, instance->user_name, table);
  std::snprintf(index, sizeof index, "vlm_logdata_%d_%d_idx1", instance->connection_id,
                instance->logfiles.standalone_serial);
  int32_t status = run_creation(
      instance, with(kStandaloneTable, quoted_clause(*config, config->SESSION_STORAGE)), table,
      nullptr);
  if (status == 0) {
    status = run_creation(instance,
                          with(kStandaloneIndex, quoted_clause(*config, config->SESSION_INDEX)),
                          table, index);
  }
  return status;
}

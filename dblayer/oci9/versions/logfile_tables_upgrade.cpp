// Every user's log-file table brought to the current layout in place: the
// data-table columns added where missing, the old pool column dropped with
// the rows kept.
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/ddl/dictionary_rows.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kUndefinedColumnOracle = 8002;

// Runs sql once without fetching: 0 when it runs (or Oracle reports 8002),
// else -51 with the error recorded; -66 for no text.
int32_t statement_check(DB_INSTANCE *instance, const std::string &sql)
{
  db_clear_vlm_error(instance);
  if (sql.empty())
    return -66;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 0, DB_EXEC_DEFAULT);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (error.code == kUndefinedColumnOracle) {
      status = 0;
    } else {
      dberr(instance, error);
      status = -51;
    }
  }
  db_sda_free(&sda);
  return status;
}

// One DDL statement, committed; a failure is logged with its text and
// recorded (-51).
int32_t run_ddl(DB_INSTANCE *instance, const std::string &sql)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT);
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "SQL Stmt: <%s>\n", sql.c_str());
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

int32_t upgrade_owner(DB_INSTANCE *instance, const std::string &owner)
{
  const std::string table = owner + ".vlm_logfiles";
  if (statement_check(instance, "SELECT logfile_data_table FROM " + table) != 0) {
    if (int32_t status = run_ddl(instance, "ALTER TABLE " + table +
                                               " ADD (  logfile_data_db    VARCHAR2(32),  "
                                               "logfile_data_owner VARCHAR2(32),  "
                                               "logfile_data_table VARCHAR2(98))");
        status != 0) {
      return status;
    }
  }
  // The oldest layout: its pool column goes, its log files stay.
  if (statement_check(instance, "SELECT session_pool_id FROM " + table) == 0)
    run_ddl(instance, "ALTER TABLE " + table + " DROP COLUMN session_pool_id");
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_tables_upgrade(DB_INSTANCE *instance)
{
  if (std::strcmp(instance->user_name, DB_SYSTEM_OWNER) != 0)
    return -25;
  std::vector<std::string> owners;
  if (int32_t status = db_dictionary_rows(
          instance, "SELECT OWNER FROM ALL_TABLES WHERE TABLE_NAME = 'VLM_LOGFILES'", {},
          {DB_OWNER_NAME_SIZE - 1},
          [&](const DB_DICTIONARY_ROW &row) {
            owners.push_back(row.values[0]);
            return 0;
          });
      status != 0) {
    return status == -12 ? -12 : -51;
  }
  for (const std::string &owner : owners) {
    if (!db_is_plain_identifier(owner.c_str(), DB_OWNER_NAME_SIZE)) {
      VLS_print_vlmerr(instance->log, 0, "Log-file table of owner \"%s\" skipped.\n",
                       owner.c_str());
      continue;
    }
    if (int32_t status = upgrade_owner(instance, owner); status != 0)
      return status;
  }
  return 0;
}

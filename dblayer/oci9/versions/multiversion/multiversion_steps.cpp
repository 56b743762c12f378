#include "versions/multiversion/multiversion_steps.h"

#include <cstring>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dbtables.h"

std::string MultiversionStorage::clause(const char *parameter) const
{
  return read && parameter[0] ? std::string(" ") + parameter : std::string();
}

int32_t db_multiversion_storage(DB_INSTANCE *instance, const char *keyword,
                                MultiversionStorage *storage)
{
  if (!keyword || !keyword[0])
    return 0;
  if (int32_t status = db_read_layer_config(instance, &storage->config, keyword); status != 0)
    return status;
  if (storage->config.found_count < 100)
    return -87;
  storage->read = true;
  return 0;
}

int32_t db_multiversion_ddl(DB_INSTANCE *instance, const std::string &sql, const char *who,
                            const std::string &index)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0 && db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT) < 0)
    status = -51;
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "SQL Stmt: <%s>\n", sql.c_str());
    dberr(instance, db_sda_oci_error(&sda));
    VLS_print_vlmerr(instance->log, 0, "%s Execute Error (%d) creating index %s\nSQL stmt <%s>\n",
                     who, instance->error.ext_error, index.c_str(), sql.c_str());
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

void db_multiversion_drop(DB_INSTANCE *instance, const std::string &table)
{
  const VL_ERROR kept = instance->error;
  DB_table_drop(instance, table.c_str());
  instance->error = kept;
}

int32_t db_table_statistics_step(DB_INSTANCE *instance, const char *owner, const char *table)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  char owner_bind[DB_OWNER_NAME_SIZE] = {}, table_bind[DB_TABLE_NAME_SIZE] = {};
  std::strncpy(owner_bind, owner, sizeof owner_bind - 1);
  std::strncpy(table_bind, table, sizeof table_bind - 1);
  int32_t analyzed = 0;
  int16_t analyzed_null = 0;
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(
      &sda, "SELECT CASE WHEN last_analyzed IS NULL THEN 0 ELSE 1 END FROM ALL_TABLES WHERE "
            "owner = UPPER(:owner_name) AND table_name = UPPER(:table_name)");
  if (status == 0 && (db_sda_bind_by_name(&sda, ":owner_name", owner_bind, sizeof owner_bind,
                                          SQLT_STR, nullptr, nullptr) != 0 ||
                      db_sda_bind_by_name(&sda, ":table_name", table_bind, sizeof table_bind,
                                          SQLT_STR, nullptr, nullptr) != 0 ||
                      db_sda_define_by_pos(&sda, 1, &analyzed, sizeof analyzed, SQLT_INT,
                                           &analyzed_null, nullptr, nullptr) != 0)) {
    status = -51;
  }
  // A fetch that fails reads as a table already analyzed.
  const bool never_analyzed =
      status == 0 && db_sda_execute_and_fetch(&sda, 1) == 0 && analyzed == 0;
  db_sda_free(&sda);
  if (status != 0 || !never_analyzed)
    return status;
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(table, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  const std::string sql =
      std::string("ANALYZE TABLE ") + owner + "." + table + " COMPUTE STATISTICS";
  DB_ORA_ERROR error;
  if (db_state_rows_run(instance, sql.c_str(), DB_EXEC_COMMIT, &error) == 0)
    return 0;
  if (error.code == 942)
    return -37;
  if (error.code == 1418)
    return -64;
  if (error.code == 1031)
    return -25;
  dberr(instance, error);
  return -51;
}

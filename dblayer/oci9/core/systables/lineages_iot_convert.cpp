// An index-organised state lineages table of an older release turned into
// an ordinary table with the same rows.
#include <cstdio>
#include <string>

#include "core/catalog/row_count.h"
#include "core/instance.h"
#include "core/systables/systab_builtin.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbsystem_tables.h"

namespace
{

constexpr const char *kLineagesTable = "PCTFREE 5 INITRANS 4 STORAGE (FREELISTS 4 INITIAL 7M NEXT "
                                       "1M MINEXTENTS 1 MAXEXTENTS 200)";
constexpr const char *kLineagesIndex = "PCTFREE 10 INITRANS 4 STORAGE (FREELISTS 4 INITIAL 5M NEXT "
                                       "1M MINEXTENTS 1 MAXEXTENTS 200)";

int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
}

void log_failure(DB_INSTANCE *instance, const char *what, int32_t status)
{
  VLS_print_vlmerr(instance->log, 0, "DB_instance_lineages_convert_iot_table - %s (%d)\n", what,
                   status);
}

} // namespace

extern "C" VL_ERROR_CODE DB_instance_lineages_convert_iot_table(DB_INSTANCE *instance)
{
  int32_t count = 0;
  if (db_count_rows(instance,
                    "SELECT count(*) FROM user_tables WHERE table_name = 'STATE_LINEAGES' AND "
                    "iot_type = 'IOT'",
                    &count) != 0) {
    return -51;
  }
  if (count == 0)
    return 0;
  DB_SYSTAB_CONFIG config{};
  if (int32_t status =
          DB_read_system_tab_storage_config(instance, "DATA_DICTIONARY", "dbtune.vlm", &config);
      status != 0) {
    log_failure(instance, "Error reading sys_tab_config info", status);
    return status;
  }
  int32_t status = run(
      instance, std::string("CREATE TABLE state_lineages__temp  (lineage_name,lineage_id)  ") +
                    db_systab_clause_or(&config, DB_SYSTAB_STATE_LINEAGES_TABLE, kLineagesTable) +
                    "  AS SELECT lineage_name,lineage_id FROM state_lineages ORDER BY "
                    "lineage_name,lineage_id");
  if (status != 0) {
    // The old table stays in use.
    log_failure(instance, "Error creating temporary state_lineages table", status);
    return status;
  }
  if ((status = run(instance, "DROP TABLE state_lineages")) != 0) {
    log_failure(instance, "Error dropping old IOT state_lineages table", status);
    run(instance, "DROP TABLE state_lineages__temp");
    return status;
  }
  if ((status = run(instance, "RENAME state_lineages__temp TO state_lineages")) != 0) {
    // The copy holds the only rows now: it stays.
    log_failure(instance, "Error renaming new state_lineages table", status);
    return status;
  }
  if ((status = run(instance, "ALTER TABLE state_lineages ADD CONSTRAINT lineages_pk PRIMARY KEY "
                              "(lineage_name,lineage_id)")) != 0) {
    log_failure(instance, "Error adding primary key", status);
    return status;
  }
  if ((status = run(instance, std::string("CREATE INDEX lineage_id_idx2  ON "
                                          "state_lineages(lineage_id) ") +
                                  db_systab_clause_or(&config, DB_SYSTAB_STATE_LINEAGES_INDEX,
                                                      kLineagesIndex))) != 0) {
    log_failure(instance, "Error creating lineage_id index(2)", status);
    return status;
  }
  if ((status = db_execute_ddlsql(instance, "GRANT SELECT ON state_lineages TO PUBLIC", 1,
                                  DB_EXEC_COMMIT)) != 0) {
    log_failure(instance, "Error granting select to public", status);
    return status;
  }
  if ((status = DB_instance_update_system_table_stats(instance, "STATE_LINEAGES")) != 0) {
    std::fprintf(stderr, "Warning: Unable to update statistics for STATE_LINEAGES table.\n");
    return status;
  }
  return 0;
}

// The state lineages table: creation filled from the states, the check of
// its base row and index, and the lineage name of every state.
#include <cstring>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/systables/existence_probes.h"
#include "core/systables/systab_builtin.h"
#include "versions/state_scans/lineage_rows.h"
#include "vlm_dbcounts.h"
#include "vlm_dbstream.h"
#include "vlm_dbsystem_tables.h"

namespace
{

constexpr int32_t kBatch = 250;
constexpr int32_t kCommitEvery = 10;
constexpr int32_t kNoIndex = -64;

#define DB_LINEAGE_EXTENTS(initial, next)                                                          \
  "STORAGE (FREELISTS 4 INITIAL " initial " NEXT " next " MINEXTENTS 1 MAXEXTENTS 200)"
constexpr const char *kLineagesTable = "PCTFREE 5 INITRANS 4 " DB_LINEAGE_EXTENTS("7M", "1M");
constexpr const char *kLineagesIndex = "PCTFREE 10 INITRANS 4 " DB_LINEAGE_EXTENTS("5M", "1M");
#undef DB_LINEAGE_EXTENTS

int32_t run_logged(DB_INSTANCE *instance, const char *sql, int32_t mode)
{
  return db_execute_ddlsql(instance, sql, 1, mode);
}

// Puts the lineages kept aside back under their name.
void restore_old(DB_INSTANCE *instance, int32_t keep_old)
{
  if (keep_old)
    run_logged(instance, "RENAME state_lineages_old TO state_lineages", DB_EXEC_COMMIT);
}

// Drops the new table and puts the old one back.
void undo_create(DB_INSTANCE *instance, int32_t keep_old)
{
  run_logged(instance, "DROP TABLE state_lineages", DB_EXEC_COMMIT);
  restore_old(instance, keep_old);
}

// Writes the rows in executions of 250; an execution commits when it is
// the tenth since the last commit or the last short one.
int32_t insert_rows(DB_INSTANCE *instance, const DB_LINEAGE_ROWS &rows)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  if (int32_t status = db_sda_prepare_stmt(
          &sda, "INSERT INTO VLM.state_lineages (lineage_name,                                 "
                "lineage_id)                        VALUES (:lineage_name,                      "
                "          :lineage_id)");
      status != 0) {
    db_sda_free(&sda);
    VLS_print_vlmerr(instance->log, 0, "DB_instance_lineage_table_create parse error.\n");
    return status;
  }
  int32_t names[kBatch];
  int32_t ids[kBatch];
  int32_t status = db_sda_bind_by_name(&sda, ":lineage_name", names, sizeof(int32_t), SQLT_INT,
                                       nullptr, nullptr);
  if (status == 0)
    status =
        db_sda_bind_by_name(&sda, ":lineage_id", ids, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
  const int32_t total = static_cast<int32_t>(rows.names.size());
  int32_t since_commit = 0;
  for (int32_t done = 0; status == 0 && done < total;) {
    const int32_t left = total - done;
    const int32_t count = left < kBatch ? left : kBatch;
    std::memcpy(names, rows.names.data() + done, count * sizeof(int32_t));
    std::memcpy(ids, rows.ids.data() + done, count * sizeof(int32_t));
    const bool commit = ++since_commit == kCommitEvery || left < kBatch;
    status = db_sda_execute_stmt(&sda, count, commit ? DB_EXEC_COMMIT : DB_EXEC_DEFAULT);
    if (status != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(&sda);
      VLS_print_vlmerr(instance->log, 0, "DB_instance_lineage_table_create() Exec error (%d).\n",
                       error.code);
      for (int32_t i = 0; i < total; ++i) {
        VLS_print_vlmerr(instance->log, 0, "[%10d]: Lineage Name = %10d, Lineage Id = %10d\n",
                         i + 1, rows.names[i], rows.ids[i]);
      }
    }
    if (commit)
      since_commit = 0;
    done += count;
  }
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

} // namespace

// The lineage_id index on an existing table; made already counts as made.
int32_t S_instance_add_lineage_id_index(DB_INSTANCE *instance)
{
  DB_SYSTAB_CONFIG config{};
  DB_read_system_tab_storage_config(instance, "DATA_DICTIONARY", "dbtune.vlm", &config);
  const char *clause = db_systab_clause(&config, DB_SYSTAB_STATE_LINEAGES_INDEX);
  const std::string sql =
      clause ? std::string("CREATE INDEX lineage_id_idx2  ON state_lineages(lineage_id) ") +
                   clause + " "
             : std::string("CREATE INDEX lineage_id_idx2 ON state_lineages(lineage_id)  PCTFREE 5 "
                           "INITRANS 4 STORAGE (FREELISTS 4 INITIAL 10M  NEXT 4M MINEXTENTS 1 "
                           "MAXEXTENTS 200) ");
  const int32_t status = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
  if (status == 0 || status == 955 || status == 1408)
    return 0;
  VLS_print_vlmerr(instance->log, 0,
                   "S_instance_add_lineage_id_index:Error creating index (%d)Error: << %s >>\n",
                   status, instance->error.err_msg1);
  return status;
}

// Gives the states their lineage name, NOT NULL, and the states constraint.
int32_t S_instance_states_add_lineage_name(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  VL_COLUMN_DEF column{};
  int32_t status =
      S_instance_describe_column(instance, "SELECT lineage_name FROM VLM.states", &column);
  bool make_not_null = false;
  if (status == -38) {
    if ((status = db_execute_ddlsql(instance, "ALTER TABLE states ADD (lineage_name INTEGER)", 0,
                                    DB_EXEC_RESET)) != 0) {
      return status;
    }
    make_not_null = true;
  } else if (status != 0) {
    return status;
  } else {
    make_not_null = column.nulls_allowed != 0;
  }
  if ((status = db_execute_ddlsql(instance,
                                  "UPDATE states s SET    lineage_name = (SELECT MIN "
                                  "(l.lineage_name)  FROM   state_lineages l  WHERE  s.state_id = "
                                  "l.lineage_id)",
                                  0, DB_EXEC_DEFAULT)) != 0) {
    return status;
  }
  if (make_not_null &&
      (status = db_execute_ddlsql(instance, "ALTER TABLE states MODIFY (lineage_name NOT NULL)", 0,
                                  DB_EXEC_RESET)) != 0) {
    return status;
  }
  if (DB_instance_states_constraint_exists(instance) == kNoIndex)
    status = DB_instance_states_constraint_create(instance, config);
  return status;
}

extern "C" {

VL_ERROR_CODE DB_instance_lineages_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config, int32_t keep_old,
                                                int32_t states_created)
{
  int32_t states = 0;
  if (int32_t status = DB_instance_get_state_count(instance, &states); status != 0)
    return status;
  DB_LINEAGE_ROWS rows;
  if (states > 0 && !states_created) {
    if (int32_t status = db_build_lineage_rows(instance, &rows); status != 0)
      return status;
  }
  if (keep_old) {
    if (int32_t status =
            run_logged(instance, "RENAME state_lineages TO state_lineages_old", DB_EXEC_COMMIT);
        status != 0) {
      return status;
    }
  }
  const std::string table =
      std::string("CREATE TABLE state_lineages (lineage_name INTEGER NOT NULL, lineage_id INTEGER "
                  "NOT NULL, CONSTRAINT lineages_pk PRIMARY KEY (lineage_name, lineage_id)) ") +
      db_systab_clause_or(config, DB_SYSTAB_STATE_LINEAGES_TABLE, kLineagesTable);
  if (int32_t status = db_execute_ddlsql(instance, table.c_str(), 0, DB_EXEC_RESET); status != 0) {
    restore_old(instance, keep_old);
    return status;
  }
  int32_t status = run_logged(instance, "GRANT SELECT ON state_lineages TO PUBLIC", DB_EXEC_COMMIT);
  if (status == 0) {
    const std::string index =
        std::string("CREATE INDEX lineage_id_idx2  ON state_lineages(lineage_id) ") +
        db_systab_clause_or(config, DB_SYSTAB_STATE_LINEAGES_INDEX, kLineagesIndex);
    status = db_execute_ddlsql(instance, index.c_str(), 0, DB_EXEC_RESET);
  }
  if (status != 0) {
    undo_create(instance, keep_old);
    return status;
  }

  int32_t result = 0;
  if (rows.names.empty()) {
    if (!states_created) {
      VLS_print_vlmerr(instance->log, 0, "No states found in %s.STATES table.\n", "VLM");
      return 0;
    }
    if ((result = DB_instance_lineages_table_exists(instance)) != 0)
      return result;
  } else {
    if ((status = insert_rows(instance, rows)) != 0) {
      undo_create(instance, keep_old);
      return status;
    }
    DB_instance_states_table_exists(instance);
  }
  if ((status = run_logged(instance, "ANALYZE TABLE state_lineages COMPUTE STATISTICS",
                           DB_EXEC_RESET)) != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "Error %d when analyzing STATE_LINEAGES -- table not analyzed.\n", status);
  }
  if (keep_old &&
      (status = run_logged(instance, "DROP TABLE state_lineages_old", DB_EXEC_RESET)) != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "Error %d when attempting to drop STATE_LINEAGES_OLD, continuing.\n", status);
  }
  if (states_created)
    return result;
  return S_instance_states_add_lineage_name(instance, config);
}

VL_ERROR_CODE DB_instance_lineages_table_exists(DB_INSTANCE *instance)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 2;
  int32_t count = 0;
  int16_t count_null = 0;
  int32_t largest = 0;
  int16_t largest_null = 0;
  int32_t status = db_sda_prepare_stmt(
      &sda, "SELECT count(*),max(lineage_name) FROM   VLM.state_lineages WHERE  lineage_name = 0 "
            "AND lineage_id = 0");
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 1, &count, sizeof count, SQLT_INT, &count_null, nullptr,
                                  nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 2, &largest, sizeof largest, SQLT_INT, &largest_null,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    return error.code == 942 ? -37 : status;
  }
  db_sda_free(&sda);
  if (count_null == -1 || count == 0) {
    status = run_logged(instance,
                        "INSERT INTO VLM.state_lineages SELECT state_id,state_id FROM   "
                        "VLM.states WHERE  state_id = 0",
                        DB_EXEC_COMMIT);
    if (status != 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_instance_lineages_table_exists:Error inserting base state entry into "
                       "state_lineages table. (%d)",
                       status);
      return status;
    }
  }
  if ((status = S_instance_add_lineage_id_index(instance)) != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_instance_lineages_table_exists:Error creating STATE_LINEAGE(lineage_id) "
                     "index (%d)",
                     status);
    return status;
  }
  return 0;
}

} // extern "C"

// One-shot statements, commit, rollback and the rollback segment.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbtrans.h"

int32_t db_execute_ddlsql(DB_INSTANCE *instance, const char *sql, int32_t log, int32_t mode) {
  instance->rows_processed = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t result = 0;
  if (db_sda_prepare_stmt(&sda, sql) != 0) {
    result = db_sda_oci_error(&sda).code;
  } else if (db_sda_execute_stmt(&sda, 1, mode) < 0) {
    DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (log) VLS_print_vlmerr(instance->log, 0, "SQL Stmt: <%s>\n", sql);
    db_sda_free(&sda);
    return log ? -51 : error.code;
  }
  instance->rows_processed = sda.rows_processed;
  db_sda_free(&sda);
  return result;
}

int32_t db_select_uint32(DB_INSTANCE *instance, const char *sql, uint32_t *value,
                         int16_t *indicator, int32_t *ora) {
  if (ora) *ora = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status =
      db_sda_define_by_pos(&sda, 1, value, sizeof(uint32_t), SQLT_UIN, indicator, nullptr, nullptr);
  if (status == 0) status = db_sda_execute_and_fetch(&sda, 1);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (ora) *ora = error.code;
    dberr(instance, error);
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

int32_t db_transaction_commit(DB_INSTANCE *instance) {
  sword result = OCITransCommit(instance->svc, instance->err, OCI_DEFAULT);
  db_transaction_reset(instance);
  if (SessionTrace *trace = instance->session_trace; trace && trace->level > 0) ++trace->commits;
  return result;
}

int32_t db_transaction_rollback(DB_INSTANCE *instance) {
  sword result = OCITransRollback(instance->svc, instance->err, OCI_DEFAULT);
  db_transaction_reset(instance);
  return result;
}

int32_t db_commit_ddlsql(DB_INSTANCE *instance) { return db_transaction_commit(instance); }

int32_t db_transaction_set_rollback_segment(DB_INSTANCE *instance, const char *name, int32_t on) {
  if (!on) {
    instance->rollback_segment_on = 0;
    return 0;
  }
  if (!db_is_plain_identifier(name, DB_ROLLBACK_SEGMENT_SIZE)) return -66;
  std::snprintf(instance->rollback_segment, sizeof instance->rollback_segment, "%s", name);
  instance->rollback_segment_on = 1;
  int32_t result = db_transaction_commit(instance);
  if (result != 0) return result;
  result = db_transaction_reset(instance);
  return result == -68 ? 0 : result;
}

int32_t db_transaction_reset(DB_INSTANCE *instance) {
  if (!instance->rollback_segment_on) return 0;
  char sql[96];
  std::snprintf(sql, sizeof sql, "SET TRANSACTION USE ROLLBACK SEGMENT %s", instance->rollback_segment);
  VL_ERROR saved = instance->error;
  int32_t result = db_execute_ddlsql(instance, sql, 0, DB_EXEC_DEFAULT);
  if (result == 0) instance->error = saved;
  return result == 1453 ? -68 : result;
}

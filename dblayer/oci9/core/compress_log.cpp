// The compress log: a row of VLM.COMPRESS_LOG written when a compress of the
// state tree starts and completed when it ends.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/package_call.h"
#include "vlm_dbcounts.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbprocess.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kInsert =
    "BEGIN /* Velmor plsql */ INSERT INTO VLM.compress_log "
    "(vlm_id,server_id,direct_connect,compress_start,start_state_count,compress_status) VALUES "
    "(:vlm_id,:server_id,:direct_connect,SYSDATE,:state_count,:compress_status) RETURNING ROWID "
    "INTO :rowid; :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := "
    "SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kCreate =
    "CREATE TABLE VLM.compress_log (vlm_id INTEGER NOT NULL, server_id INTEGER NOT NULL, "
    "direct_connect VARCHAR2(1) NOT NULL, compress_start DATE NOT NULL, start_state_count INTEGER "
    "NOT NULL, compress_end DATE NULL, end_state_count INTEGER NULL, compress_status "
    "VARCHAR2(20) NULL)";
constexpr const char *kFinish =
    "UPDATE VLM.compress_log SET    compress_end = SYSDATE,end_state_count = (SELECT count(*) "
    "FROM VLM.states),compress_status = :compress_status WHERE  ROWID = :row_id";
constexpr char kInProgress[] = "IN PROGRESS";
constexpr int32_t kStatusTextMax = 20;
constexpr int32_t kNoTable = 942;
constexpr int32_t kBlockNotCompiled = 6550;

// The inputs and outputs of one insert; every bound value is writable,
// since a block may hand any of them back.
struct InsertValues {
  char compress_status[sizeof kInProgress];
  int32_t vlm_id;
  int32_t server_id;
  char direct_connect;
  int32_t state_count;
  char row_id[DB_ROWID_SIZE + 1];
  uint16_t row_id_length;
  DB_PACKAGE_OUTPUTS outputs;
};

int32_t bind_insert(DB_SDA *sda, InsertValues *v)
{
  int32_t status = db_sda_bind_by_name(sda, ":rowid", v->row_id, DB_ROWID_SIZE, SQLT_CHR, nullptr,
                                       &v->row_id_length);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":vlm_id", &v->vlm_id, sizeof(int32_t), SQLT_INT, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":server_id", &v->server_id, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":direct_connect", &v->direct_connect, 1, SQLT_CHR, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":state_count", &v->state_count, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":compress_status", v->compress_status,
                                 static_cast<int32_t>(std::strlen(v->compress_status)), SQLT_CHR,
                                 nullptr, nullptr);
  return status == 0 ? db_package_bind_outputs(sda, &v->outputs) : status;
}

// Runs the insert once: 0 with the block's code in v->outputs.sql_code (942
// when the block could not be compiled for want of the table), or -51 with
// the Oracle error recorded.
int32_t run_insert(DB_INSTANCE *instance, InsertValues *v)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 8;
  int32_t status = db_sda_prepare_stmt(&sda, kInsert);
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  v->outputs = DB_PACKAGE_OUTPUTS{};
  status = bind_insert(&sda, v);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    if (error.code == kBlockNotCompiled) {
      v->outputs.sql_code = kNoTable;
      return 0;
    }
    dberr(instance, error);
    return -51;
  }
  db_sda_free(&sda);
  // A block compiled on its first run reports the missing table at run time.
  if (v->outputs.sql_code == -kNoTable)
    v->outputs.sql_code = kNoTable;
  return 0;
}

int32_t create_table(DB_INSTANCE *instance)
{
  const int32_t status = db_execute_ddlsql(instance, kCreate, 1, DB_EXEC_COMMIT);
  return status > 0 ? -51 : status;
}

void set_insert_error(DB_INSTANCE *instance, const DB_PACKAGE_OUTPUTS &outputs)
{
  VL_ERROR &error = instance->error;
  error.vlm_error = -51;
  error.ext_error = outputs.sql_code;
  std::snprintf(error.err_msg1, sizeof error.err_msg1, "%s",
                "Error inserting into VLM.COMPRESS_LOG.");
  if (outputs.error_string[0] != '\0') {
    const int length = outputs.error_length < DB_PACKAGE_ERROR_SIZE ? outputs.error_length
                                                                    : DB_PACKAGE_ERROR_SIZE - 1;
    std::snprintf(error.err_msg2, sizeof error.err_msg2, "%.*s", length, outputs.error_string);
  }
}

// Completes the bookmarked row: 0 or -51 (the statement logged).
int32_t run_finish(DB_INSTANCE *instance, const char *status_text)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  char text[kStatusTextMax + 1];
  std::snprintf(text, sizeof text, "%s", status_text);
  int32_t status = db_sda_prepare_stmt(&sda, kFinish);
  if (status == 0)
    status =
        db_sda_bind_by_name(&sda, ":compress_status", text, static_cast<int32_t>(std::strlen(text)),
                            SQLT_CHR, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":row_id", instance->compress_log.row_id,
                                 static_cast<int32_t>(std::strlen(instance->compress_log.row_id)),
                                 SQLT_CHR, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT);
  db_sda_free(&sda);
  if (status == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "SQL Stmt: <%s>\n", kFinish);
  return -51;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_compress_log_start(DB_INSTANCE *instance, int32_t direct_connect)
{
  db_clear_vlm_error(instance);
  const DB_INSTANCE_INIT &init = instance->init;
  if (init.pinfo_find_own == nullptr)
    return -66;
  void *found = nullptr;
  if (int32_t status = init.pinfo_find_own(init.server_context, &found); status != 0)
    return status;
  if (found == nullptr)
    return -66;
  const auto *row = static_cast<const pinfo_record_t *>(found);
  InsertValues values{};
  std::memcpy(values.compress_status, kInProgress, sizeof values.compress_status);
  values.vlm_id = row->vlm_id;
  values.server_id = row->server_id;
  values.direct_connect = direct_connect ? 'Y' : 'N';
  if (int32_t status = DB_instance_get_state_count(instance, &values.state_count); status != 0)
    return status;

  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    if (int32_t status = run_insert(instance, &values); status != 0)
      return status;
    if (values.outputs.sql_code == 0) {
      DbCompressLogMark &mark = instance->compress_log;
      const uint16_t length =
          values.row_id_length < DB_ROWID_SIZE ? values.row_id_length : DB_ROWID_SIZE;
      std::memcpy(mark.row_id, values.row_id, length);
      mark.row_id[length] = '\0';
      mark.open = 1;
      return 0;
    }
    if (values.outputs.sql_code != kNoTable || attempt == 1)
      break;
    if (int32_t status = create_table(instance); status != 0)
      return status;
  }
  set_insert_error(instance, values.outputs);
  return -51;
}

VL_ERROR_CODE DB_instance_compress_log_finish(DB_INSTANCE *instance, const char *status_text)
{
  if (!instance->compress_log.open)
    return -14;
  if (status_text == nullptr || std::strlen(status_text) > kStatusTextMax)
    return -66;
  const VL_ERROR saved = instance->error;
  const int32_t status = run_finish(instance, status_text);
  instance->error = saved;
  if (status == 0)
    instance->compress_log.open = 0;
  return status;
}

} // extern "C"

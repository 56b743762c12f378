// The writes that end a state delete: the pending deletes-table rows, the
// pending adds-table pairs and the collected documents; then every
// statement of the context is released.
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "rows/deletes/deletes.h"
#include "rows/state_deletes/state_delete.h"
#include "rows/state_deletes/xml_state_deletes.h"

int32_t S_delete_from_adds(DB_STREAM *stream, const VL_REGINFO *registration,
                           StateDeleteContext *context)
{
  if (context->adds_count <= 0)
    return 0;
  std::string sql;
  try {
    sql = std::string("DELETE FROM ") + context->adds_table + " WHERE (" +
          registration->rowid_column + ",VLM_STATE_ID) IN (";
    for (int16_t i = 0; i < context->adds_count; ++i) {
      sql += "(" + std::to_string(context->adds_row_ids[i]) + "," +
             std::to_string(context->adds_state_ids[i]) + "),";
    }
    sql.back() = ')';
  } catch (const std::bad_alloc &) {
    return -12;
  }
  DB_SDA *sda = &context->adds_delete;
  db_sda_free(sda);
  db_sda_init(stream->instance, sda);
  if (int32_t status = db_stream_prepare_stmt(stream, sda, sql.c_str()); status != 0)
    return status;
  if (db_sda_execute_stmt(sda, 1, DB_EXEC_DEFAULT) == 0)
    return 0;
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  const int32_t status = db_delete_error_status(stream, error);
  if (status == -51)
    VLS_print_vlmerr(stream->instance->log, 0, " OCI error in S_delete_from_adds()\n");
  return status;
}

int32_t S_stream_delete_state_finish(DB_STREAM *stream, const VL_REGINFO *registration,
                                     StateDeleteContext *context)
{
  DB_INSTANCE *instance = stream->instance;
  int32_t result = 0;
  if (context->deletes_prepared && context->deletes_count > 0) {
    if (db_sda_execute_stmt(&context->deletes_insert, context->deletes_count, DB_EXEC_DEFAULT) !=
        0) {
      VLS_print_vlmerr(instance->log, 0, "OCI error in S_stream_delete_state_finish()\n");
      dberr(instance, db_sda_oci_error(&context->deletes_insert));
      if (stream->error.vlm_error == 0)
        db_copy_dberrno_to_stream(instance, stream);
      db_state_delete_release_statements(context);
      return -51;
    }
    context->deletes_count = 0;
  }
  const int16_t adds_rows = context->adds_count;
  if (context->adds_initialised && adds_rows > 0) {
    result = S_delete_from_adds(stream, registration, context);
    context->adds_count = 0;
  }
  if (stream->xml_handle && result == 0 && adds_rows > 0) {
    context->xml_placeholders = adds_rows;
    result = db_state_delete_xmldocs(stream, context);
  }
  db_state_delete_release_statements(context);
  return result;
}

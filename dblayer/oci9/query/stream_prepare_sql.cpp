// Client SQL prepared on a stream's attribute statement.
#include <cstdlib>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/trace/session_trace.h"
#include "query/input_binds.h"
#include "query/layer_query/layer_query.h"
#include "vlm_dbstream.h"

namespace
{

// A direct prepare, parsed by the server at once; a parse failure is
// mapped from its Oracle number.
int32_t prepare_direct(DB_STREAM *stream, const char *sql)
{
  DB_SDA *statement = &stream->attribute;
  if (db_sda_prepare_stmt(statement, sql) == 0 &&
      db_sda_execute_stmt(statement, 0, DB_EXEC_DESCRIBE_ONLY) == 0) {
    return 0;
  }
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  int32_t status = -51;
  switch (error.code) {
  case 900: // the server's answers to a malformed text
  case 920:
  case 933:
  case 936:
    status = -42;
    break;
  case 904:
    status = -38;
    break;
  case 942:
    status = -37;
    break;
  }
  if (status == -42 || status == -51) {
    stream->error.vlm_error = status;
    stream->error.ext_error = error.code;
    VLS_print_vlmerr(stream->instance->log, 0, "Error parsing SQL statement: %s.\n", sql);
  }
  db_sda_free(statement);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_prepare_sql(DB_STREAM *stream, const char *sql, int32_t mode)
{
  DB_INSTANCE *instance = stream->instance;
  db_clear_vlm_error(instance);
  DB_stream_clear_xerr(stream);
  // The database describes the client's own statement.
  if (stream->layer_query) {
    stream->layer_query->cached_describe = 0;
    stream->layer_query->setup_description.clear();
  }
  const int32_t previous_defines = stream->attribute.defines_requested;
  db_sda_free(&stream->attribute);
  db_sda_init(instance, &stream->attribute);

  int32_t defines = stream->column_count;
  char *rewritten = nullptr;
  if (!stream->input_binds_checked) {
    if (int32_t status = db_stream_check_input_binds(stream, sql, &rewritten); status != 0)
      return status;
  } else if (previous_defines > defines) {
    defines = previous_defines;
  }
  stream->attribute.defines_requested = defines;
  // The state read's lineage, the parameters and a pending log-file data id.
  stream->attribute.binds_requested = (stream->lineage_bind_requested ? 2 : 0) +
                                      stream->parameter_count +
                                      (instance->lf_data_id_pending ? 1 : 0);

  const char *text = rewritten ? rewritten : sql;
  int32_t status = 0;
  if (instance->session_trace)
    status = db_session_trace_parse_sql(instance, &text);
  if (status == 0) {
    status = mode == 0 ? db_stream_prepare_stmt(stream, &stream->attribute, text)
                       : prepare_direct(stream, text);
  }
  std::free(rewritten);
  return status;
}

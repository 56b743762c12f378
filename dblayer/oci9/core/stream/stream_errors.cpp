// The extended error of a stream and the prepare of a stream's statement.
#include <cstdio>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"

namespace
{

bool keeps_prepare_status(int32_t ora)
{
  for (int32_t code : {942, 904, 920, 1031, 955, 1453}) {
    if (code == ora)
      return true;
  }
  return false;
}

VLS_ERROR_LOG *log_of(const DB_STREAM *stream)
{
  return stream && stream->instance ? stream->instance->log : nullptr;
}

} // namespace

int32_t db_stream_prepare_stmt(DB_STREAM *stream, DB_SDA *sda, const char *sql)
{
  const int32_t status = db_sda_prepare_stmt(sda, sql);
  if (status == 0 || status == -2 || status == -12)
    return status;
  VLS_print_vlmerr(
      log_of(stream), 0,
      stream ? "db_stream_prepare_stmt::db_sda_prepare_stmt: Error parsing SQL statement: %s.\n"
             : "db_stream_prepare_stmt:: db_sda_prepare_stmt: Error parsing SQL statement: %s.\n",
      sql);
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  db_stream_err(stream, error);
  if (keeps_prepare_status(error.code))
    return status;
  VLS_print_vlmerr(log_of(stream), 0,
                   "db_stream_prepare_stmt::db_sda_prepare_stmt: OCIStmtPrepare Error (%d).\n",
                   error.code);
  return -51;
}

void db_stream_err(DB_STREAM *stream, DB_ORA_ERROR error)
{
  VLS_print_vlmerr(log_of(stream), 1, "VLM_Oracle Error: %d  %s\n", error.code, error.text);
  if (!stream)
    return;
  stream->error.vlm_error = -51;
  stream->error.ext_error = error.code;
  std::snprintf(stream->error.err_msg1, sizeof stream->error.err_msg1, "%s", error.text);
  stream->error.err_msg2[0] = '\0';
}

void db_copy_dberrno_to_stream(DB_INSTANCE *instance, DB_STREAM *stream)
{
  stream->error = instance->error;
}

void db_stream_set_xerr(DB_STREAM *stream, VL_ERROR error)
{
  stream->error = error;
}

extern "C" VL_ERROR DB_stream_get_xerr(const DB_STREAM *stream)
{
  return stream->error;
}

extern "C" void DB_stream_clear_xerr(DB_STREAM *stream)
{
  if (!stream)
    return;
  stream->error.vlm_error = 0;
  stream->error.ext_error = 0;
  stream->error.err_msg1[0] = '\0';
  stream->error.err_msg2[0] = '\0';
}

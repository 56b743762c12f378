// The update of a table without shape or XML work: one UPDATE by the where
// clause, run again with new values at later executions; a where clause
// naming a feature column is tried again joined with the feature table.
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "rows/updates/update_paths.h"
#include "rows/updates/update_statement.h"
#include "rows/updates/update_texts.h"

namespace
{

constexpr int32_t kColumnNotFound = -38;

// The result of the UPDATE goes on the stream with the statement's error.
int32_t record(DB_STREAM *stream, int32_t status)
{
  if (status == 0 || status == -51)
    return status;
  const DB_ORA_ERROR error = db_sda_oci_error(&stream->update.statement);
  stream->error.vlm_error = status;
  stream->error.ext_error = error.code;
  return status;
}

int32_t run_pass(DB_STREAM *stream, int32_t join)
{
  if (join && !db_update_join_possible(stream))
    return kColumnNotFound;
  if (int32_t status = S_init_update_table(stream, join); status != 0)
    return status;
  if (int32_t status = S_log_lock_update_rows(stream, join); status != 0)
    return status;
  if (stream->input_bind_count > 0 && stream->parameter_count > 0) {
    if (int32_t status = db_stream_set_parameter_values(stream, &stream->update.statement);
        status != 0) {
      return status;
    }
  }
  return record(stream, S_execute_update_table(stream));
}

} // namespace

int32_t S_update_table_rows(DB_STREAM *stream)
{
  // A prepared UPDATE runs again; one whose preparation failed is prepared
  // anew.
  if (stream->update.executed && stream->update.statement.stmt)
    return record(stream, S_execute_update_table(stream));
  const int32_t status = run_pass(stream, 0);
  return status == kColumnNotFound ? run_pass(stream, 1) : status;
}

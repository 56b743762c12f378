#include <cstdlib>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "rows/updates/update_selection.h"

namespace
{

constexpr int32_t kNoData = 1403;

} // namespace

void db_update_batch_rows_make(DB_UPDATE_BATCH_ROWS &rows, int32_t xml_count)
{
  rows.rowids.assign(static_cast<size_t>(DB_UPDATE_BATCH) * DB_ROWID_SIZE, '\0');
  rows.feature_rowids.assign(static_cast<size_t>(DB_UPDATE_BATCH) * DB_ROWID_SIZE, '\0');
  rows.feature_ids.assign(DB_UPDATE_BATCH, 0);
  rows.feature_indicators.assign(DB_UPDATE_BATCH, 0);
  rows.doc_ids.assign(static_cast<size_t>(xml_count), std::vector<int32_t>(DB_UPDATE_BATCH, 0));
  rows.doc_indicators.assign(static_cast<size_t>(xml_count),
                             std::vector<int16_t>(DB_UPDATE_BATCH, 0));
}

int32_t db_update_selection_failure(DB_STREAM *stream, DB_SDA *selection, const char *message)
{
  const DB_ORA_ERROR error = db_sda_oci_error(selection);
  VLS_print_vlmerr(stream->instance->log, 0, message, error.code);
  db_stream_err(stream, error);
  db_sda_free(selection);
  return -51;
}

int32_t db_update_fetch_batch(DB_STREAM *stream, DB_SDA *selection, bool execute,
                              const char *message, int32_t *rows)
{
  const int32_t before = execute ? 0 : selection->rows_processed;
  const int32_t status = execute ? db_sda_execute_and_fetch(selection, DB_UPDATE_BATCH)
                                 : db_sda_fetch(selection, DB_UPDATE_BATCH);
  if (status != 0 && status != kNoData)
    return db_update_selection_failure(stream, selection, message);
  *rows = selection->rows_processed - before;
  return 0;
}

int32_t db_update_prepare_selection(DB_STREAM *stream, DB_SDA *selection, char *text,
                                    int32_t defines)
{
  db_sda_free(selection);
  db_sda_init(stream->instance, selection);
  selection->defines_requested = defines;
  const bool parameters = stream->input_bind_count > 0 && stream->parameter_count > 0;
  selection->binds_requested = parameters ? stream->parameter_count : 0;
  int32_t status = db_stream_prepare_stmt(stream, selection, text);
  std::free(text);
  if (status != 0) {
    db_sda_free(selection);
    return status;
  }
  if (parameters)
    status = db_stream_set_parameter_values(stream, selection);
  return status;
}

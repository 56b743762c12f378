// The one-row UPDATE of an adds row, chosen by its row id and state id.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/sdo_feature_buffers.h"
#include "rows/state_updates/in_place/in_place_state.h"
#include "rows/updates/update_statement.h"
#include "rows/values/row_values.h"
#include "vlm_dbstream.h"

namespace
{

int32_t bind_failure(DB_STREAM *stream, DB_SDA *statement, const char *message)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, message, error.code);
  db_stream_err(stream, error);
  db_sda_free(&stream->update.statement);
  return -51;
}

// The UPDATE with its values bound, the state bound as ":a<n + 1>" and as
// the LOB pre-selection's ":s1".
int32_t prepare(DB_STREAM *stream, int32_t *state_id, const char *row_id_column)
{
  const int32_t include_shape = stream->sdo.on;
  std::vector<int32_t> xml_flags(static_cast<size_t>(stream->update.xml_count), 1);
  if (int32_t status = S_init_update_row(stream, row_id_column, include_shape,
                                         xml_flags.empty() ? nullptr : xml_flags.data(), 1);
      status != 0) {
    return status;
  }
  const int32_t carrier = db_update_preselection_column(stream);
  if (carrier >= 0 && stream->blobs.lobs[carrier].row_statement.stmt) {
    DB_SDA *selection = &stream->blobs.lobs[carrier].row_statement;
    if (db_sda_bind_by_name(selection, ":s1", state_id, sizeof *state_id, SQLT_INT, nullptr,
                            nullptr) != 0) {
      return bind_failure(stream, selection, "S_execute_update_state_row: bind of :s1 (%d).\n");
    }
  }
  if (include_shape) {
    if (int32_t status = db_sqltype_bind_columns(stream, &stream->update.statement); status != 0) {
      db_sda_free(&stream->update.statement);
      return status;
    }
  }
  DB_SDA *statement = &stream->update.statement;
  const std::string name = ":a" + std::to_string(stream->row_values.column_count + 1);
  if (db_sda_bind_by_name(statement, name.c_str(), state_id, sizeof *state_id, SQLT_INT, nullptr,
                          nullptr) != 0) {
    return bind_failure(stream, statement, "S_execute_update_state_row: bind of the state (%d).\n");
  }
  return 0;
}

} // namespace

int32_t S_execute_update_state_row(DB_STREAM *stream, const int16_t *indicators,
                                   void *const *values, int32_t *state_id,
                                   const char *row_id_column)
{
  DB_stream_clear_xerr(stream);
  try {
    if (int32_t status = S_copy_row_data(stream, indicators, values, 0); status != 0)
      return status;
    if (!stream->update.statement.stmt) {
      if (int32_t status = prepare(stream, state_id, row_id_column); status != 0)
        return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return S_execute_update_table(stream);
}

// The row-id pre-selection of an update's LOB columns: the ROWIDs of the
// rows the UPDATE is about to write, fetched in batches so that the LOB
// values can be written into those rows afterwards.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "rows/updates/update_selection.h"
#include "rows/updates/update_statement.h"
#include "rows/updates/update_texts.h"
#include "rows/values/row_values.h"

namespace
{

// Locators and row ids for array_size rows; a record already that size
// keeps them and only loses its selections.
int32_t size_record(DB_STREAM *stream, DB_LOB_TRANSFER &lob, int32_t array_size)
{
  lob.selection_prepared = 0;
  if (lob.rows == array_size && lob.locators && lob.row_ids) {
    db_sda_free(&lob.row_statement);
    db_sda_free(&lob.statement);
    return 0;
  }
  db_LOB_free_bind_arrays(&lob, lob.rows);
  return db_LOB_alloc_bind_arrays(stream->instance, &lob, array_size);
}

// The one-row where text names the row by ":a<n>", the last update
// column's placeholder: the pre-selection binds it to the value the UPDATE
// binds.
bool names_row_id_value(const DB_STREAM *stream)
{
  const int32_t n = stream->row_values.column_count;
  if (n < 1 || !stream->update_where)
    return false;
  const std::string placeholder = ":a" + std::to_string(n);
  const char *at = std::strstr(stream->update_where, placeholder.c_str());
  return at && !std::isdigit(static_cast<unsigned char>(at[placeholder.size()]));
}

} // namespace

char *db_update_row_id_slots(DB_LOB_TRANSFER *lob)
{
  return static_cast<char *>(lob->buffers[DB_UPDATE_ROW_ID_BUFFER]);
}

int32_t db_update_preselection_column(const DB_STREAM *stream)
{
  const DB_BLOB_TRANSFER &blobs = stream->blobs;
  int32_t last = -1;
  for (int32_t k = 0; blobs.oracle_types && k < blobs.column_count; ++k) {
    if (db_update_is_lob_oracle_type(blobs.oracle_types[k]))
      last = k;
  }
  return last;
}

int32_t S_gen_LOB_update_stmt(DB_STREAM *stream, int32_t state, int32_t array_size)
{
  DB_BLOB_TRANSFER &blobs = stream->blobs;
  for (int32_t k = 0; blobs.oracle_types && k < blobs.column_count; ++k) {
    if (!db_update_is_lob_oracle_type(blobs.oracle_types[k]))
      continue;
    if (int32_t status = size_record(stream, blobs.lobs[k], array_size); status != 0)
      return status;
  }
  const int32_t carrier = db_update_preselection_column(stream);
  if (carrier < 0)
    return 0;
  if (!db_update_names_are_plain(stream))
    return -66;
  DB_LOB_TRANSFER &lob = blobs.lobs[carrier];
  const bool by_row_id = names_row_id_value(stream);
  const bool with_parameters = stream->input_bind_count > 0 && stream->parameter_count > 0;
  std::string sql;
  try {
    sql = "SELECT ROWID FROM " + db_update_target_name(stream);
    const bool where = db_update_has_where(stream);
    if (where)
      sql += std::string(" WHERE ") + stream->update_where;
    if (state)
      sql += where ? " AND VLM_STATE_ID = :s1" : " WHERE VLM_STATE_ID = :s1";
  } catch (const std::bad_alloc &) {
    return -12;
  }
  std::free(lob.buffers[DB_UPDATE_ROW_ID_BUFFER]);
  lob.buffers[DB_UPDATE_ROW_ID_BUFFER] =
      std::calloc(static_cast<size_t>(array_size), DB_UPDATE_ROW_ID_SLOT);
  if (!lob.buffers[DB_UPDATE_ROW_ID_BUFFER])
    return -12;
  DB_SDA *selection = &lob.row_statement;
  db_sda_free(selection);
  db_sda_init(stream->instance, selection);
  selection->defines_requested = 1;
  selection->binds_requested =
      (by_row_id ? 1 : 0) + (with_parameters ? stream->parameter_count : 0) + (state ? 1 : 0);
  if (int32_t status = db_stream_prepare_stmt(stream, selection, sql.c_str()); status != 0) {
    db_sda_free(selection);
    return status;
  }
  if (db_sda_define_array_by_pos(selection, 1, db_update_row_id_slots(&lob), DB_UPDATE_ROW_ID_SLOT,
                                 SQLT_STR, nullptr, nullptr, DB_UPDATE_ROW_ID_SLOT, nullptr) != 0) {
    return db_update_selection_failure(stream, selection,
                                       "S_gen_LOB_update_stmt::OCI Define Error(%d).\n");
  }
  if (by_row_id) {
    DB_ROW_VALUES &values = stream->row_values;
    const int32_t last = values.column_count - 1;
    const std::string name = ":a" + std::to_string(values.column_count);
    if (int32_t status = S_bind_column(stream, selection, name.c_str(), &values.columns[last],
                                       values.slots[last], &values.indicators[last],
                                       &values.lengths[last], 0, nullptr);
        status != 0) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "S_gen_LOB_update_stmt(LOB Rowid)::OCI Bind error (%d).\n",
                       stream->error.ext_error);
      return status;
    }
  }
  if (with_parameters) {
    if (int32_t status = db_stream_set_parameter_values(stream, selection); status != 0)
      return status;
  }
  return 0;
}

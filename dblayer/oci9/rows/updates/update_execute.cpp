// The execution of a stream's prepared UPDATE: the LOB columns bound as
// empty locators, the row ids of the rows to write LOB values into fetched
// first, the UPDATE run once and the LOB values written.
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/sdo_feature_buffers.h"
#include "rows/lobs/lob_values.h"
#include "rows/updates/update_statement.h"
#include "rows/values/row_values.h"
#include "vlm_row.h"
#include "vlm_shape.h"

namespace
{

constexpr int32_t kNoData = 1403;

// Binds each LOB column: an empty locator (NULL with its indicator) for a
// CLOB or BLOB column, the bytes for a LONG RAW one. *write tells whether a
// value is to be written through the locators after the UPDATE.
int32_t bind_lob_columns(DB_STREAM *stream, bool *write)
{
  DB_ROW_VALUES &values = stream->row_values;
  DB_BLOB_TRANSFER &blobs = stream->blobs;
  for (int32_t k = 0; k < values.column_count; ++k) {
    const VL_COLUMN_DEF &column = values.columns[k];
    if (!db_update_is_lob_type(column.vlm_type))
      continue;
    const int32_t oracle_type =
        blobs.oracle_types && k < blobs.column_count ? blobs.oracle_types[k] : 0;
    OCILobLocator **locator = nullptr;
    if (db_update_is_lob_oracle_type(oracle_type)) {
      DB_LOB_TRANSFER &lob = blobs.lobs[k];
      if (!lob.locators) {
        if (int32_t status = db_LOB_alloc_bind_arrays(stream->instance, &lob, 1); status != 0)
          return status;
      }
      locator = &lob.locators[0];
      if (values.indicators[k] != -1 && lob.rows > 0)
        *write = true;
    }
    const std::string name = ":a" + std::to_string(k + 1);
    if (int32_t status =
            S_bind_column(stream, &stream->update.statement, name.c_str(), &column, values.slots[k],
                          &values.indicators[k], &values.lengths[k], oracle_type, locator);
        status != 0) {
      return status;
    }
  }
  return 0;
}

// Fetches the first batch of the rows the UPDATE is about to write.
int32_t run_preselection(DB_STREAM *stream, DB_LOB_TRANSFER &lob)
{
  DB_SDA *selection = &lob.row_statement;
  const int32_t status = db_sda_execute_and_fetch(selection, lob.rows);
  if (status == 0 || status == kNoData)
    return 0;
  const DB_ORA_ERROR error = db_sda_oci_error(selection);
  VLS_print_vlmerr(stream->instance->log, 0,
                   "S_execute_update_table (LOB Rowid)::OCI Exec/Fetch error (%d).\n", error.code);
  db_stream_err(stream, error);
  db_sda_free(selection);
  db_sda_free(&stream->update.statement);
  return -51;
}

} // namespace

int32_t S_execute_update_table(DB_STREAM *stream)
{
  DB_SDA *statement = &stream->update.statement;
  DB_ROW_VALUES &values = stream->row_values;
  bool write = false;
  if (int32_t status = bind_lob_columns(stream, &write); status != 0)
    return status;
  const int32_t shape = values.shape_column;
  if (stream->sdo.on && shape >= 0 && values.indicators[shape] == 0) {
    stream->sdo.current_shape = static_cast<VL_SHAPE *>(values.slots[shape]);
    if (int32_t status = db_sqltype_buffer_feature(stream); status != 0)
      return status;
  }
  if (stream->companions.on) {
    if (int32_t status = S_sqltype_bind_anno_columns(stream, statement); status != 0)
      return status;
    const int32_t cad = stream->companions.cad_index;
    if (cad >= 0 && values.indicators[cad] == 0)
      write = true;
  }
  const int32_t carrier = db_update_preselection_column(stream);
  if (write && carrier >= 0 && stream->blobs.lobs[carrier].row_statement.stmt) {
    if (int32_t status = run_preselection(stream, stream->blobs.lobs[carrier]); status != 0)
      return status;
  }
  // One iteration: the ROWID a RETURNING clause hands back is kept once.
  if (statement->returned.rows_expected < 1)
    statement->returned.rows_expected = 1;
  const int32_t status = db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT);
  if (status == -38)
    return -38;
  if (status < 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(statement);
    VLS_print_vlmerr(stream->instance->log, 0, "S_execute_update_table OCI Execute Error (%d).\n",
                     error.code);
    db_stream_err(stream, error);
    db_sda_free(statement);
    return -51;
  }
  if (statement->rows_processed == 0)
    return -1005;
  if (!write)
    return 0;
  return S_update_attr_LOBS(stream, values.slots);
}

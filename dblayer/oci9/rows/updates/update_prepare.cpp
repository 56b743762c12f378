// The UPDATE of a stream prepared in its where-clause, one-row and ROWID
// forms, with its values bound.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/sdo_feature_buffers.h"
#include "rows/updates/update_statement.h"
#include "rows/updates/update_texts.h"
#include "rows/values/row_values.h"
#include "tables/table_describe.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kMissingTable = 942;
constexpr int32_t kSdoRowBinds = 4;
constexpr int32_t kSdoRowIdBinds = 5;
constexpr int32_t kCompanionBinds = 2;

int32_t describe_columns(DB_STREAM *stream)
{
  const DB_ROW_VALUES &values = stream->row_values;
  if (!values.columns || stream->blobs.described)
    return 0;
  return db_table_describe_by_column_defs(stream->instance, &stream->blobs, stream->layer_owner,
                                          stream->layer_table, values.column_count, values.columns);
}

int32_t describe_extended_columns(DB_STREAM *stream)
{
  const DB_ANNO_COMPANIONS &c = stream->companions;
  return db_table_describe_by_column_names(stream, &stream->blobs, stream->layer_owner,
                                           stream->layer_table, c.extended_count, c.extended_names);
}

// A fresh statement for the text: prepared, and the stream's statement
// released on failure. A missing table gives -37 when asked.
int32_t prepare(DB_STREAM *stream, char *text, int32_t binds, bool missing_table_status)
{
  DB_SDA *statement = &stream->update.statement;
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  statement->binds_requested = binds;
  int32_t status = db_stream_prepare_stmt(stream, statement, text);
  std::free(text);
  if (status == 0)
    return 0;
  if (missing_table_status && stream->error.ext_error == kMissingTable)
    status = -37;
  db_sda_free(statement);
  return status;
}

int32_t release_on_failure(DB_STREAM *stream, int32_t status)
{
  if (status != 0)
    db_sda_free(&stream->update.statement);
  return status;
}

// The ROWIDs an annotation layer's UPDATE returns, for its CAD data.
int32_t bind_companion_rows(DB_STREAM *stream)
{
  if (!stream->companions.on)
    return 0;
  return db_bind_returned_rowid(stream, &stream->update.statement);
}

} // namespace

int32_t S_init_update_table(DB_STREAM *stream, int32_t join)
{
  const int32_t shape = stream->row_values.shape_column;
  const bool null_shape = shape >= 0 && stream->row_values.indicators[shape] == -1;
  if (int32_t status = describe_columns(stream); status != 0)
    return status;
  if (join && !db_update_join_possible(stream))
    return 0;
  char *text = nullptr;
  int32_t status =
      join ? S_gen_update_join_stmt(stream, &text) : S_gen_update_where_stmt(stream, &text);
  if (status != 0)
    return status;
  const int32_t n = stream->row_values.column_count;
  const int32_t binds = n + (stream->blobs.lob_count > 0 ? 1 : 0) + stream->input_bind_count +
                        (stream->companions.on ? kCompanionBinds + 1 : 0);
  if ((status = prepare(stream, text, binds, false)) != 0)
    return status;
  if ((join && stream->blobs.lob_count > 0) || (!join && stream->companions.on)) {
    if ((status = db_bind_returned_rowid(stream, &stream->update.statement)) != 0)
      return release_on_failure(stream, status);
  }
  if (!join && stream->blobs.lob_count > 0 &&
      (status = S_gen_LOB_update_stmt(stream, 0, DB_UPDATE_BATCH)) != 0) {
    return release_on_failure(stream, status);
  }
  if ((status = db_bind_update_values_all(stream)) != 0)
    return release_on_failure(stream, status);
  if (stream->sdo.on && shape >= 0 && !null_shape) {
    if ((status = db_sqltype_bind_columns(stream, &stream->update.statement)) != 0)
      return release_on_failure(stream, status);
  }
  return 0;
}

int32_t S_init_update_row(DB_STREAM *stream, const char *row_id_column, int32_t include_shape,
                          const int32_t *xml_flags, int32_t state)
{
  if (int32_t status = describe_columns(stream); status != 0)
    return status;
  const int32_t n = stream->row_values.column_count;
  if (stream->sdo.on) {
    if (int32_t status = db_sqltype_allocate_buffers(stream); status != 0)
      return status;
    if (stream->companions.on && stream->companions.cad_index >= n) {
      if (int32_t status = describe_extended_columns(stream); status != 0)
        return status;
    }
  }
  char *text = nullptr;
  int32_t status =
      S_gen_update_row_stmt(stream, include_shape, xml_flags, state, row_id_column, &text);
  if (status != 0)
    return status;
  const int32_t binds = n + (state ? 1 : 0) + (stream->sdo.on ? kSdoRowBinds : 0) +
                        (stream->companions.on ? kCompanionBinds + 1 : 0);
  if ((status = prepare(stream, text, binds, true)) != 0)
    return status;
  if ((status = bind_companion_rows(stream)) != 0)
    return release_on_failure(stream, status);
  if (stream->blobs.lob_count > 0 && (status = S_gen_LOB_update_stmt(stream, state, 1)) != 0)
    return release_on_failure(stream, status);
  return release_on_failure(stream, S_bind_update_values(stream, include_shape, xml_flags));
}

int32_t S_init_update_table_by_rowid(DB_STREAM *stream, int32_t count, const char *rowids,
                                     int32_t include_shape, const int32_t *xml_flags,
                                     int32_t first_time)
{
  const DB_ROW_VALUES &values = stream->row_values;
  int32_t status =
      stream->companions.on ? describe_extended_columns(stream) : describe_columns(stream);
  if (status != 0)
    return status;
  char *text = nullptr;
  if ((status = S_gen_update_by_rowid_stmt(stream, count, include_shape, xml_flags, &text)) != 0)
    return status;
  const DB_BLOB_TRANSFER &blobs = stream->blobs;
  bool lob_columns = false;
  for (int32_t k = 0; k < values.column_count && k < blobs.column_count; ++k) {
    if (db_update_is_lob_type(values.columns[k].vlm_type) &&
        db_update_is_lob_oracle_type(blobs.oracle_types[k]))
      lob_columns = true;
  }
  const int32_t binds = values.column_count + count + (lob_columns ? 1 : 0) +
                        (stream->sdo.on ? kSdoRowIdBinds : 0) +
                        (first_time && stream->companions.on ? kCompanionBinds : 0);
  if ((status = prepare(stream, text, binds, true)) != 0)
    return status;
  DB_SDA *statement = &stream->update.statement;
  if (stream->sdo.on && (status = db_sqltype_bind_columns(stream, statement)) != 0)
    return release_on_failure(stream, status);
  if (lob_columns || stream->companions.on) {
    if ((status = db_bind_returned_rowid(stream, statement)) != 0)
      return release_on_failure(stream, status);
    // Every updated row's locators are selected in one batch.
    for (int32_t k = 0; k < blobs.column_count; ++k) {
      DB_LOB_TRANSFER &lob = blobs.lobs[k];
      if (!db_update_is_lob_oracle_type(blobs.oracle_types[k]) || lob.rows >= count)
        continue;
      db_LOB_free_bind_arrays(&lob, lob.rows);
      if ((status = db_LOB_alloc_bind_arrays(stream->instance, &lob, count)) != 0)
        return release_on_failure(stream, status);
    }
  }
  if ((status = S_bind_update_values(stream, include_shape, xml_flags)) != 0)
    return release_on_failure(stream, status);
  for (int32_t r = 0; r < count; ++r) {
    const std::string name = ":row" + std::to_string(r + 1);
    if (db_sda_bind_by_name(statement, name.c_str(), const_cast<char *>(rowids + r * DB_ROWID_SIZE),
                            DB_ROWID_SIZE, SQLT_CHR, nullptr, nullptr) != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(statement);
      VLS_print_vlmerr(stream->instance->log, 0,
                       "S_init_update_table_by_rowid OCI Bind Error (%d).\n", error.code);
      db_stream_err(stream, error);
      db_sda_free(statement);
      return -51;
    }
  }
  return 0;
}

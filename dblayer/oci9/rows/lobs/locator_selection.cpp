// The locators of an inserted row's LOB columns, selected FOR UPDATE by the
// ROWID the INSERT returned. The selection names the row's own non-NULL
// LOB columns and is prepared again whenever that set changes, so every
// value lands in its own column.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "rows/lobs/lob_values.h"
#include "vlm_dbnames.h"
#include "vlm_row.h"

namespace
{

int32_t written_column_count(const DB_STREAM *stream)
{
  const DB_ANNO_COMPANIONS &c = stream->companions;
  return c.on ? c.extended_count : stream->row_values.column_count;
}

const char *column_name(const DB_STREAM *stream, int32_t k)
{
  const DB_ANNO_COMPANIONS &c = stream->companions;
  if (c.on && c.extended_names && k >= stream->row_values.column_count)
    return c.extended_names[k];
  return stream->row_values.columns[k].column_name;
}

// The columns whose locators the row needs: LOB columns of the table with a
// value.
std::vector<int32_t> lob_columns_with_values(const DB_STREAM *stream)
{
  std::vector<int32_t> columns;
  const DB_BLOB_TRANSFER &blobs = stream->blobs;
  const int32_t count = written_column_count(stream);
  for (int32_t k = 0; k < count && k < blobs.column_count; ++k) {
    const int32_t type = blobs.oracle_types[k];
    if ((type == DB_ORACLE_CLOB || type == DB_ORACLE_BLOB) &&
        stream->row_values.indicators[k] == 0) {
      columns.push_back(k);
    }
  }
  return columns;
}

// The set of columns a prepared selection names, kept in its record's first
// working buffer: the count, then the column indexes.
bool selection_names(const DB_LOB_TRANSFER &lob, const std::vector<int32_t> &columns)
{
  const auto *kept = static_cast<const int32_t *>(lob.buffers[0]);
  if (!lob.selection_prepared || !kept || kept[0] != static_cast<int32_t>(columns.size()))
    return false;
  return std::memcmp(kept + 1, columns.data(), columns.size() * sizeof(int32_t)) == 0;
}

int32_t keep_selection_set(DB_LOB_TRANSFER &lob, const std::vector<int32_t> &columns)
{
  std::free(lob.buffers[0]);
  auto *kept = static_cast<int32_t *>(std::malloc((columns.size() + 1) * sizeof(int32_t)));
  lob.buffers[0] = kept;
  if (!kept)
    return -12;
  kept[0] = static_cast<int32_t>(columns.size());
  std::memcpy(kept + 1, columns.data(), columns.size() * sizeof(int32_t));
  return 0;
}

int32_t selection_failure(DB_STREAM *stream, DB_SDA *selection)
{
  const DB_ORA_ERROR error = db_sda_oci_error(selection);
  VLS_print_vlmerr(stream->instance->log, 0, "db_LOB_get_attr_descriptors OCI Error (%d)\n",
                   error.code);
  db_stream_err(stream, error);
  db_sda_free(selection);
  return -51;
}

int32_t prepare_selection(DB_STREAM *stream, DB_LOB_TRANSFER &lob,
                          const std::vector<int32_t> &columns)
{
  if (!db_is_plain_identifier(stream->layer_owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(stream->layer_table, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  std::string sql;
  try {
    sql = "SELECT ";
    for (int32_t k : columns) {
      if (!db_is_plain_identifier(column_name(stream, k), DB_COLUMN_NAME_SIZE))
        return -66;
      sql += column_name(stream, k);
      sql += ",";
    }
    sql.pop_back();
    sql += std::string(" FROM ") + stream->layer_owner + "." + stream->layer_table +
           " WHERE ROWID IN ( :r0) FOR UPDATE ORDER BY (ROWID)";
  } catch (const std::bad_alloc &) {
    return -12;
  }
  DB_SDA *selection = &lob.statement;
  db_sda_free(selection);
  db_sda_init(stream->instance, selection);
  lob.selection_prepared = 0;
  selection->binds_requested = 1;
  selection->defines_requested = static_cast<int32_t>(columns.size()) + 1;
  if (int32_t status = db_stream_prepare_stmt(stream, selection, sql.c_str()); status != 0)
    return status;
  if (db_sda_bind_by_name(selection, ":r0", lob.row_ids[0], DB_ROWID_SIZE, SQLT_CHR,
                          &lob.row_id_indicator, nullptr) != 0) {
    return selection_failure(stream, selection);
  }
  int32_t position = 1;
  for (int32_t k : columns) {
    DB_LOB_TRANSFER &column = stream->blobs.lobs[k];
    if (db_sda_define_by_pos(selection, position++, column.locators, sizeof(OCILobLocator *),
                             static_cast<uint16_t>(stream->blobs.oracle_types[k]),
                             &lob.locator_indicator, nullptr, nullptr) != 0) {
      return selection_failure(stream, selection);
    }
  }
  if (int32_t status = keep_selection_set(lob, columns); status != 0)
    return status;
  lob.selection_prepared = 1;
  return 0;
}

} // namespace

int32_t db_LOB_get_attr_descriptors(DB_STREAM *stream, int32_t rows, int32_t *found)
{
  *found = 0;
  const std::vector<int32_t> columns = lob_columns_with_values(stream);
  if (columns.empty())
    return 0;
  *found = 1;
  // Every column the selection defines needs its one-row locator array.
  for (int32_t k : columns) {
    DB_LOB_TRANSFER &column = stream->blobs.lobs[k];
    if (!column.locators || !column.row_ids) {
      db_LOB_free_bind_arrays(&column, column.rows);
      if (int32_t status = db_LOB_alloc_bind_arrays(stream->instance, &column, 1); status != 0)
        return status;
    }
  }
  DB_LOB_TRANSFER &lob = stream->blobs.lobs[columns.back()];
  if (!selection_names(lob, columns)) {
    if (int32_t status = prepare_selection(stream, lob, columns); status != 0)
      return status;
  }
  const DB_RETURNED_VALUES &returned = stream->write_statement->returned;
  std::memset(lob.row_ids[0], 0, DB_ROW_ID_SIZE);
  if (returned.values && returned.rows_held > 0)
    std::memcpy(lob.row_ids[0], returned.values[0], DB_ROWID_SIZE);
  lob.row_id_indicator = 0;
  DB_SDA *selection = &lob.statement;
  const int32_t status = db_sda_execute_and_fetch(selection, rows > 1 ? 1 : rows);
  if (status == 1403) {
    VLS_print_vlmerr(stream->instance->log, 0,
                     "db_LOB_get_attr_descriptors::No locators retuned on fetch.\n");
    db_sda_free(selection);
    lob.selection_prepared = 0;
    return -22;
  }
  if (status != 0) {
    lob.selection_prepared = 0;
    return selection_failure(stream, selection);
  }
  return 0;
}

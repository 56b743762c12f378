// The batches of a query's attribute arrays: executed or fetched array by
// array, the sort lists of each batch built, and the rows handed out in
// order.
#include <algorithm>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/attribute_arrays/array_rows.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/query_fetch.h"
#include "query/search/search_run.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kInvalidSql = 920;
constexpr int32_t kPieceWanted = 99;

// A failed execution or fetch: -42 for ORA-920, else -51 with its message;
// the error recorded on the stream and the statement released either way.
int32_t fetch_failure(DB_STREAM *stream, DB_SDA *sda, const char *message)
{
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  db_stream_err(stream, error);
  db_sda_free(sda);
  if (error.code == kInvalidSql) {
    stream->error.vlm_error = -42;
    return -42;
  }
  VLS_print_vlmerr(stream->instance->log, 0, message, error.code);
  return -51;
}

} // namespace

int32_t db_execute_and_fetch_data(DB_STREAM *, DB_SDA *statement, int32_t rows)
{
  return db_sda_execute_and_fetch(statement, rows);
}

int32_t db_fetch_data(DB_STREAM *, DB_SDA *statement, int32_t rows)
{
  return db_sda_fetch(statement, rows);
}

int32_t db_array_fetch_attrs(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  DB_SDA *sda = &stream->attribute;
  const bool execute = fetch->execute_pending != 0;
  fetch->execute_pending = 0;
  if (execute)
    fetch->rows_seen = 0;
  int32_t status = 0;
  if (fetch->long_lengths) {
    // One row at a time, its long values in pieces.
    std::fill(fetch->long_lengths, fetch->long_lengths + fetch->count, 0);
    if (execute)
      status = db_sda_execute_stmt(sda, 0, DB_EXEC_DEFAULT);
    if (status == 0)
      status = db_fetch_data(stream, sda, 1);
    if (status == kPieceWanted && (status = db_fetch_long_pieces(stream, status)) < 0)
      return status;
  } else {
    status = execute ? db_execute_and_fetch_data(stream, sda, fetch->array_size)
                     : db_fetch_data(stream, sda, fetch->array_size);
  }
  if (status != 0 && status != kNoData)
    return fetch_failure(stream, sda,
                         execute ? "db_execute_sql OCI Execute Error (%d).\n"
                                 : "db_array_fetch_attrs OCI Fetch Error (%d)\n");
  const int32_t processed = db_sda_get_rpc(sda);
  fetch->rows_in_array = processed - fetch->rows_seen;
  fetch->rows_seen = processed;
  fetch->next = 0;
  fetch->current = -1;
  fetch->end_reached = status == kNoData;
  if (fetch->rows_in_array <= 0) {
    fetch->rows_in_array = 0;
    return kNoData;
  }
  if (fetch->shape_position >= 0 && stream->shape_selected) {
    if (int32_t built = db_buildSortSpColList(stream); built != 0)
      return built;
  }
  const int32_t raster = fetch->raster_position;
  if (raster >= 0 && raster < fetch->attribute_columns && fetch->values[raster] &&
      fetch->fetch_types[raster] == SQLT_INT && fetch->fetch_sizes[raster] == sizeof(int32_t)) {
    if (int32_t built = db_build_raster_sortlist(stream); built != 0)
      return built;
    if (int32_t bands = db_get_bands(stream); bands != 0)
      return bands;
  }
  return 0;
}

int32_t db_buildSortSpColList(DB_STREAM *stream)
{
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  DB_FEATURE_FETCH *features = stream->feature_fetch;
  const int32_t column = fetch->shape_position;
  if (!features)
    return 0;
  // An Oracle Spatial column holds objects, not feature ids: no list.
  if (column < 0 || column >= fetch->attribute_columns || !fetch->values[column] ||
      fetch->fetch_types[column] != SQLT_INT || fetch->fetch_sizes[column] != sizeof(int32_t)) {
    features->sort_list.clear();
    return 0;
  }
  db_fill_sort_list(features->sort_list, fetch->array_size,
                    static_cast<const int32_t *>(fetch->values[column]), fetch->indicators[column],
                    fetch->rows_in_array);
  return 0;
}

int32_t db_GetAttrRowPosition(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (fetch->next >= fetch->rows_in_array)
    return -4;
  const int32_t i = fetch->next++;
  // Shapes read apart (plans 3 and 5 outside a search) take the rows in
  // fid order; every other plan, the searches' attribute rows included
  // (matched to their shapes by their fid column), in the order fetched.
  const DB_FEATURE_FETCH *features = stream->feature_fetch;
  const bool fid_order =
      stream->shape_selected && features && !db_stream_searches(stream) &&
      (stream->query_plan == DB_PLAN_SEPARATE || stream->query_plan == DB_PLAN_JSF) &&
      i < static_cast<int32_t>(features->sort_list.size());
  return fid_order ? features->sort_list[static_cast<size_t>(i)].position : i;
}

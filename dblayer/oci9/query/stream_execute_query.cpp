// The execution of a stream's described attribute query: parameters and a
// pending log-file data id bound, the fetch arrays defined, the first
// array fetched; later calls re-bind and leave the execution to the fetch.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "core/value_conversions.h"
#include "query/added_row_id_column.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/filters/feature_fetch.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_execution.h"
#include "query/query_fetch.h"
#include "query/rasters/band_query.h"
#include "query/search/search_run.h"
#include "query/shapes_only_scan.h"
#include "query/stream_auto_log.h"
#include "versions/row_locks.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kIllegalVariableName = 1036; // a bind name the statement does not hold

// The shapes of a query that selects them: the feature fetch arrays of the
// layer's storage kind, and the caller's record of the shape column.
int32_t prepare_shapes(DB_STREAM *stream, DB_QUERY_FETCH *fetch, void *const *shapes)
{
  if (!stream->shape_selected || fetch->shape_position < 0)
    return 0;
  // A shape column joined behind the caller's columns has no record of
  // the caller's.
  fetch->shape_record = shapes && fetch->shape_position < fetch->visible
                            ? static_cast<VL_SHAPE *>(shapes[fetch->shape_position])
                            : nullptr;
  return db_init_feature_array_by_storage_kind(stream);
}

int32_t execute_failure(DB_STREAM *stream)
{
  const DB_ORA_ERROR error = db_sda_oci_error(&stream->attribute);
  VLS_print_vlmerr(stream->instance->log, 0, "db_execute_sql OCI Execute Error (%d).\n",
                   error.code);
  db_stream_err(stream, error);
  db_sda_free(&stream->attribute);
  return -51;
}

int32_t bind_pending_lf_data_id(DB_STREAM *stream)
{
  DB_INSTANCE *instance = stream->instance;
  if (!instance->lf_data_id_pending)
    return 0;
  instance->lf_data_id_pending = 0;
  if (db_sda_bind_by_name(&stream->attribute, ":lf_data_id", &instance->lf_data_id, sizeof(int32_t),
                          SQLT_INT, nullptr, nullptr) != 0) {
    db_stream_err(stream, db_sda_oci_error(&stream->attribute));
    return -51;
  }
  return 0;
}

int32_t bind_lineage(DB_STREAM *stream, DB_QUERY_FETCH *fetch, const StateFilter *state)
{
  if (!state || !stream->lineage_bind_requested)
    return 0;
  fetch->lineage_name = state->lineage_name;
  fetch->state_id = state->state_id;
  DB_SDA *sda = &stream->attribute;
  // A statement without one of the names (1036) needs no value for it.
  for (const auto &[name, value] : {std::pair{":lineage_name", &fetch->lineage_name},
                                    std::pair{":state_id1", &fetch->state_id}}) {
    const int32_t status =
        db_sda_bind_by_name(sda, name, value, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
    if (status != 0 && status != kIllegalVariableName) {
      db_stream_err(stream, db_sda_oci_error(sda));
      return -51;
    }
  }
  return 0;
}

int32_t attach_log(DB_STREAM *stream, int32_t log_descriptor)
{
  if (log_descriptor <= 0 || stream->auto_log.on)
    return 0;
  return db_stream_attach_logfile(stream, log_descriptor);
}

int32_t reexecute(DB_STREAM *stream, DB_QUERY_FETCH *fetch, int32_t log_descriptor,
                  const StateFilter *state)
{
  fetch->rows_in_array = fetch->rows_seen = fetch->next = 0;
  fetch->current = -1;
  fetch->end_reached = 0;
  if (fetch->features_only) {
    db_restart_shapes_only_scan(stream);
    return 0;
  }
  if (int32_t status = attach_log(stream, log_descriptor); status != 0)
    return status;
  if (int32_t status = bind_lineage(stream, fetch, state); status != 0)
    return status;
  if (stream->parameter_count > 0) {
    if (int32_t status = db_stream_set_parameter_values(stream, &stream->attribute); status != 0)
      return status;
  }
  fetch->execute_pending = fetch->count > 0;
  if (fetch->count == 0)
    return db_execute_sql(stream);
  return 0;
}

// The stream's auto-log of a layer query's table wants each row's id, and
// the select list has none yet.
bool logs_row_ids(const DB_STREAM *stream)
{
  return stream->auto_log.on && (stream->auto_log.loginfo.flags & DB_LOG_TABLE_TARGET) &&
         stream->row_id_position < 0 && stream->layer_query && !stream->layer_query->select.empty();
}

// Row locking of the fetched rows (or a lock filter) set up at the first
// execution.
int32_t init_row_locks(DB_STREAM *stream)
{
  constexpr int32_t kFetchLockModes = 0xE9;
  const DB_ROW_LOCK_STATE &locks = stream->row_locks;
  if (!locks.on || !(locks.mode & kFetchLockModes) || locks.initialised)
    return 0;
  return DB_row_lock_init(stream, nullptr, 1, -1, 0, locks.mode);
}

} // namespace

int32_t db_execute_sql(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = db_query_fetch_of(stream);
  if (!fetch)
    return -12;
  DB_SDA *sda = &stream->attribute;
  if (fetch->count == 0) {
    const int32_t status = db_sda_execute_stmt(sda, 1, DB_EXEC_DEFAULT);
    if (status != 0 && status != 1003 && status != 1403)
      return execute_failure(stream);
    return 0;
  }
  if (!fetch->values) {
    if (int32_t status = db_init_attr_array(stream); status != 0)
      return status;
  }
  return db_query_fetch_execute(stream, fetch);
}

int32_t db_query_fetch_execute(DB_STREAM *stream, DB_QUERY_FETCH *fetch)
{
  fetch->execute_pending = 1;
  const int32_t status = db_array_fetch_attrs(stream);
  return status == 1403 ? 0 : status;
}

extern "C" VL_ERROR_CODE DB_stream_execute_query(DB_STREAM *stream, int32_t log_descriptor,
                                                 int32_t feature_join, const StateFilter *state,
                                                 void *const *shapes)
{
  (void)feature_join;
  db_clear_vlm_error(stream->instance);
  DB_stream_clear_xerr(stream);
  DB_QUERY_FETCH *scan = stream->query_fetch;
  if (scan && scan->features_only && db_stream_searches(stream))
    scan->features_only = 0; // a search envelope set since: the search reads the rows
  if (stream->feature_fetch && !(scan && scan->features_only))
    stream->feature_fetch->shape_only = false; // until a shapes-only scan starts
  if (db_stream_searches(stream)) {
    if (DB_QUERY_FETCH *fetch = stream->query_fetch; fetch && fetch->shape_position >= 0)
      fetch->shape_record =
          shapes ? static_cast<VL_SHAPE *>(shapes[fetch->shape_position]) : nullptr;
    return db_execute_search_queries(stream);
  }
  DB_QUERY_FETCH *fetch = db_query_fetch_of(stream);
  if (!fetch)
    return -12;
  if (!fetch->executed && db_shapes_only_scan_applies(stream, log_descriptor)) {
    fetch->executed = 1;
    if (int32_t status = db_start_shapes_only_scan(
            stream, shapes ? static_cast<VL_SHAPE *>(shapes[0]) : nullptr);
        status != 0) {
      return status;
    }
    return stream->spatial_constraints ? db_init_non_search_filters(stream) : 0;
  }
  if (stream->spatial_constraints) {
    // The filters test each row's shape: a select without the shape column
    // is prepared again with the feature table joined.
    if (!fetch->executed && !stream->shape_selected && stream->layer && stream->layer_query) {
      if (int32_t status = db_rebuild_select_with_shape_column(stream); status != 0)
        return status;
    }
    if (int32_t status = db_init_non_search_filters(stream); status != 0)
      return status;
  }
  if (fetch->executed)
    return reexecute(stream, fetch, log_descriptor, state);
  fetch->executed = 1;
  if (int32_t status = attach_log(stream, log_descriptor); status != 0)
    return status;
  if (log_descriptor > 0 && logs_row_ids(stream)) {
    if (int32_t status = db_maybe_add_rowid_column(stream); status != 0)
      return status;
  }
  if (int32_t status = init_row_locks(stream); status != 0)
    return status;
  if (int32_t status = bind_lineage(stream, fetch, state); status != 0)
    return status;
  if (stream->parameter_count > 0) {
    if (int32_t status = db_stream_set_parameter_values(stream, &stream->attribute); status != 0)
      return status;
  }
  if (int32_t status = bind_pending_lf_data_id(stream); status != 0)
    return status;
  if (int32_t status = prepare_shapes(stream, fetch, shapes); status != 0)
    return status;
  return db_execute_sql(stream);
}

// The execution of a versioned update: the select over the state's view
// run, and each fetched row either copied into the adds and deletes tables
// (its visible version lives in another state) or updated in place in the
// adds table (it lives in the current state).
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "query/stream_auto_log.h"
#include "rows/state_updates/execution/update_execution.h"
#include "rows/state_updates/in_place/in_place_update.h"
#include "rows/state_updates/row_id_value.h"
#include "rows/state_updates/state_update.h"
#include "vlm_dbquery.h"
#include "vlm_dbstate_updates.h"

namespace
{

// Automatic logging into the caller's log file: checked against the table
// before the first completed execution, attached as it is after.
int32_t switch_log_on(DB_STREAM *stream, const DB_STATE_UPDATE *context, VL_LOG log)
{
  if (log <= 0 || stream->auto_log.on)
    return 0;
  return context->executed_once ? db_stream_attach_logfile(stream, log)
                                : DB_stream_set_auto_log(stream, log);
}

int32_t run_select(DB_STREAM *stream, StateFilter *filter, DB_STATE_UPDATE *context)
{
  const bool again = context->ordered && context->select_executed && stream->parameter_count == 0;
  if (again)
    return 0;
  if (int32_t status = DB_stream_execute_query(context->select, 0, 0, filter, nullptr);
      status != 0) {
    db_stream_set_xerr(stream, context->select->error);
    return status;
  }
  context->select_executed = 1;
  return 0;
}

int32_t value_as_id(const Row_Pointers &row, int32_t position)
{
  return db_row_id_of_value(row.columns[position].vlm_type, row.values[position], 0);
}

int32_t wrong_row(DB_STREAM *stream, const DB_STATE_UPDATE *context, int32_t row_id)
{
  VLS_print_vlmerr(stream->instance->log, 0,
                   "In DB_stream_execute_update_state(), performing an ordered update on %s\n"
                   "*** Expected row id %d, received row id %d ***\n",
                   context->table, context->expected_row_id, row_id);
  return -301;
}

// A row of the current state: changed in place in the adds table.
int32_t update_in_place(DB_STREAM *stream, const VL_REGINFO *registration, int16_t *indicators,
                        void **values, DB_STATE_UPDATE *context, int32_t row_id, int32_t state_id)
{
  StateUpdateInPlaceRow row{};
  row.registration = registration;
  row.table_name = context->table;
  row.adds_table_name = context->adds_table;
  row.update_columns = context->update_columns;
  row.update_column_count = context->update_column_count;
  row.row_mode = context->row_mode;
  row.expected_row_id = context->expected_row_id;
  row.spatial_index = context->spatial_index;
  row.shape_updated = context->shape_updated;
  row.raster_updated = context->raster_updated;
  row.layer = context->layer;
  row.indicators = indicators;
  row.values = values;
  row.fetched_indicators = context->fetch_row.indicators;
  row.fetched_values = context->fetch_row.values;
  row.row_id_position = context->row_id_position;
  row.spatial_position = context->spatial_position;
  row.row_id = row_id;
  row.state_id = state_id;
  StateUpdateInPlaceResult result{};
  const int32_t status = db_state_update_in_place(stream, &context->in_place, &row, &result);
  if (result.feature_updated)
    context->feature_updated = 1;
  return status;
}

// The grid index rows of the features updated in place, unless the layer
// keeps no spatial index, keeps its shapes in an SDO_GEOMETRY column or is
// in load-only mode.
int32_t flush_spatial_index(DB_STATE_UPDATE *context)
{
  constexpr int32_t kNoFlush =
      DB_LAYER_NO_SPATIAL_INDEX | DB_LAYER_STORAGE_SDO | DB_LAYER_LOAD_ONLY;
  if (!context->feature_updated || !context->layer || (context->layer->eflags & kNoFlush))
    return 0;
  if (int32_t status = db_state_update_in_place_flush_spatial_index(context->in_place);
      status != 0) {
    return status;
  }
  context->feature_updated = 0;
  return 0;
}

// Fetches the selected rows (an ordered call: the next one) and copies or
// updates each; *counted of them. A copy that failed sets *copy_failed.
int32_t update_rows(DB_STREAM *stream, const VL_REGINFO *registration, StateFilter *filter,
                    int16_t *indicators, void **values, VL_LOG log, DB_STATE_UPDATE *context,
                    int32_t *counted, bool *copy_failed)
{
  const Row_Pointers &fetched = context->fetch_row;
  const int32_t state_position = fetched.num_columns - 1;
  for (;;) {
    int16_t shape_indicator = 0;
    int32_t unused_row_id = 0;
    const int32_t status = DB_stream_fetch_row(
        context->select, 0, fetched.values, fetched.indicators, &shape_indicator, &unused_row_id);
    if (status == -4)
      return 0;
    if (status != 0) {
      db_stream_set_xerr(stream, context->select->error);
      return status;
    }
    const int32_t state_id = value_as_id(fetched, state_position);
    const int32_t row_id = value_as_id(fetched, context->row_id_position);
    if (context->ordered && row_id != context->expected_row_id)
      return wrong_row(stream, context, row_id);
    int32_t done = 0;
    if (state_id != filter->state_id) {
      done = db_state_update_copy_row(stream, registration, filter, indicators, values, log,
                                      context, row_id, state_id);
      *copy_failed = done != 0;
    } else {
      done = update_in_place(stream, registration, indicators, values, context, row_id, state_id);
    }
    if (done != 0)
      return done;
    ++*counted;
    if (context->ordered)
      return 0;
  }
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_execute_update_state(DB_STREAM *stream,
                                                        const VL_REGINFO *registration,
                                                        StateFilter *filter, int16_t *indicators,
                                                        void **values, VL_LOG log)
{
  if (!stream)
    return -66;
  DB_stream_clear_xerr(stream);
  DB_STATE_UPDATE *context = stream->state_update;
  if (!context || !registration || !filter || !filter->tables || filter->table_count < 1 ||
      !indicators || !values) {
    return -66;
  }
  if (int32_t status = switch_log_on(stream, context, log); status != 0)
    return status;
  db_state_update_make_names(stream, filter, context);
  if (!context->set_up) {
    if (int32_t status = db_state_update_set_up(stream, registration, filter, context);
        status != 0) {
      return status;
    }
  }
  if (context->row_mode) {
    const int16_t last = context->update_column_count - 1;
    context->expected_row_id = db_row_id_of_value(context->update_columns[last].vlm_type,
                                                  values[last], context->expected_row_id);
  }
  if (int32_t status = run_select(stream, filter, context); status != 0)
    return status;

  int32_t counted = 0;
  bool copy_failed = false;
  if (int32_t status = update_rows(stream, registration, filter, indicators, values, log, context,
                                   &counted, &copy_failed);
      status != 0) {
    // The copies of a failed insert are dropped; the rows done before
    // another failure are written.
    if (copy_failed)
      db_state_update_discard_copies(stream, context);
    else
      db_state_update_flush_copies(stream, context);
    return status;
  }
  if (int32_t status = db_state_update_flush_copies(stream, context); status != 0)
    return status;
  if (int32_t status = flush_spatial_index(context); status != 0)
    return status;
  if (context->row_mode)
    return 0;
  context->executed_once = 1;
  return counted > 0 ? 0 : -1005;
}

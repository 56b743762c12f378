// The set-based road of a delete under a state: the rows the clause selects
// in the state's view are never read by the client; the server writes the
// deletes-table rows of those seen through the lineage with one
// INSERT ... SELECT and removes those of the current state from the adds
// table with one DELETE, in the caller's transaction.
#include <cstdio>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "rows/deletes/deletes.h"
#include "rows/state_deletes/state_delete.h"

namespace
{

const char *const kStateId = "VLM_STATE_ID";

void release_set(StateDeleteContext *context)
{
  db_sda_free(&context->set_deletes_insert);
  db_sda_free(&context->set_adds_delete);
  context->set_prepared = 0;
}

// The two statements over the view of the state's rows that the clause
// selects (aliased V__SET).
void statement_texts(const VL_REGINFO *registration, const StateDeleteContext *context,
                     const std::string &view, int32_t state_id, std::string *insert,
                     std::string *remove)
{
  const std::string row_id = registration->rowid_column;
  const std::string state = std::to_string(state_id);
  *insert = std::string("INSERT INTO ") + context->deletes_table + " (VLM_DELETES_ROW_ID," +
            kStateId + ",DELETED_AT) SELECT " + row_id + "," + kStateId + "," + state + " FROM (" +
            view + ") V__SET WHERE " + kStateId + " <> " + state;
  *remove = std::string("DELETE FROM ") + context->adds_table + " WHERE (" + row_id + "," +
            kStateId + ") IN (SELECT " + row_id + "," + kStateId + " FROM (" + view +
            ") V__SET WHERE " + kStateId + " = " + state + ")";
}

int32_t prepare_one(DB_STREAM *stream, DB_SDA *sda, const std::string &text,
                    const StateDeleteView &view, StateDeleteContext *context)
{
  db_sda_free(sda);
  db_sda_init(stream->instance, sda);
  sda->binds_requested = db_state_delete_view_binds(stream, view);
  if (int32_t status = db_stream_prepare_stmt(stream, sda, text.c_str()); status != 0)
    return status;
  if (db_state_delete_bind_view(sda, view, context) != 0) {
    db_stream_err(stream, db_sda_oci_error(sda));
    return -51;
  }
  return 0;
}

int32_t prepare_set(DB_STREAM *stream, const VL_REGINFO *registration, const char *where,
                    StateFilter *filter, StateDeleteContext *context)
{
  std::string insert, remove;
  StateDeleteView view;
  try {
    const std::vector<std::string> list{registration->rowid_column, kStateId};
    if (int32_t status = db_state_delete_view(stream, where, filter, context, list, &view);
        status != 0) {
      return status;
    }
    statement_texts(registration, context, view.text, filter->state_id, &insert, &remove);
    context->set_where = where ? where : "";
  } catch (const std::bad_alloc &) {
    return -12;
  }
  int32_t status = prepare_one(stream, &context->set_deletes_insert, insert, view, context);
  if (status == 0)
    status = prepare_one(stream, &context->set_adds_delete, remove, view, context);
  if (status != 0) {
    release_set(context);
    return status;
  }
  context->set_state_id = filter->state_id;
  context->set_prepared = 1;
  return 0;
}

// Runs one of the statements with the stream's parameter values; the rows
// it wrote, or the OCI error.
int32_t run(DB_STREAM *stream, DB_SDA *sda, int32_t *rows, DB_ORA_ERROR *error)
{
  if (stream->input_bind_count > 0 && stream->parameter_count > 0) {
    if (int32_t status = db_stream_set_parameter_values(stream, sda); status != 0)
      return status;
  }
  if (db_sda_execute_stmt(sda, 1, DB_EXEC_DEFAULT) != 0) {
    *error = db_sda_oci_error(sda);
    return -51;
  }
  *rows = db_sda_get_rpc(sda);
  return 0;
}

} // namespace

bool db_state_delete_set_based(const VL_REGINFO *registration)
{
  return (registration->flags & (VL_REG_LAYER | VL_REG_RASTER | VL_REG_XML)) == 0;
}

int32_t db_state_delete_set(DB_STREAM *stream, const VL_REGINFO *registration, const char *where,
                            StateFilter *filter, StateDeleteContext *context)
{
  const char *clause = where ? where : "";
  if (context->set_prepared &&
      (context->set_where != clause || context->set_state_id != filter->state_id)) {
    release_set(context); // the stream keeps another clause or state now
  }
  if (!context->set_prepared) {
    if (int32_t status = prepare_set(stream, registration, where, filter, context); status != 0)
      return status;
  }
  DB_ORA_ERROR error{};
  int32_t through_lineage = 0, current = 0;
  if (int32_t status = run(stream, &context->set_deletes_insert, &through_lineage, &error);
      status != 0) {
    if (status == -51) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "OCI error in S_stream_delete_state_where()\n  table = %s\n  where = %s\n",
                       context->table, clause);
      db_stream_err(stream, error);
    }
    release_set(context);
    return status;
  }
  if (int32_t status = run(stream, &context->set_adds_delete, &current, &error); status != 0) {
    if (status == -51) {
      status = db_delete_error_status(stream, error);
      if (status == -51)
        VLS_print_vlmerr(stream->instance->log, 0, " OCI error in S_delete_from_adds()\n");
    }
    release_set(context);
    return status;
  }
  return through_lineage + current;
}

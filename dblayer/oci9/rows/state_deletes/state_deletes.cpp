// The three deletes under a state: by a clause, by an id list, and by the
// clause a stream keeps for repeated executions.
#include <cstdlib>
#include <memory>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "rows/deletes/deletes.h"
#include "rows/state_deletes/state_delete.h"
#include "rows/state_deletes/xml_state_deletes.h"
#include "rows/state_updates/ordered_ids.h"
#include "vlm_dblog.h"
#include "vlm_dbstate_deletes.h"

namespace
{

constexpr int32_t kNoRowsDeleted = -1002;

struct ContextFree {
  DB_STREAM *stream;
  void operator()(StateDeleteContext *context) const
  {
    db_state_delete_context_free(stream, context);
  }
};
using Context = std::unique_ptr<StateDeleteContext, ContextFree>;

int32_t status_of_selection(int32_t selected)
{
  if (selected < 0)
    return selected;
  return selected == 0 ? kNoRowsDeleted : 0;
}

// The finishing step's result replaces a success, or a "no rows" by a
// failure.
int32_t combine(int32_t status, int32_t finished)
{
  if (status == 0 || (status == kNoRowsDeleted && finished != 0))
    return finished;
  return status;
}

int32_t run_and_finish(DB_STREAM *stream, const VL_REGINFO *registration, const char *where,
                       StateFilter *filter, StateDeleteContext *context)
{
  const int32_t status = status_of_selection(
      S_stream_delete_state_where(stream, registration, where, filter, context));
  return combine(status, S_stream_delete_state_finish(stream, registration, context));
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_delete_state_where(DB_STREAM *stream,
                                                      const VL_REGINFO *registration,
                                                      const char *where, StateFilter *filter)
{
  DB_stream_clear_xerr(stream);
  Context context(db_state_delete_context_new(stream), ContextFree{stream});
  if (!context)
    return -12;
  return run_and_finish(stream, registration, where, filter, context.get());
}

extern "C" VL_ERROR_CODE DB_stream_delete_state_by_ids(DB_STREAM *stream,
                                                       const VL_REGINFO *registration,
                                                       const int32_t *ids, int32_t count,
                                                       StateFilter *filter)
{
  DB_stream_clear_xerr(stream);
  if (count <= 0 || !ids)
    return 0;
  Context context(db_state_delete_context_new(stream), ContextFree{stream});
  if (!context)
    return -12;
  if (count <= DB_STATE_DELETE_IN_LIST) {
    char *in_list = nullptr;
    if (int32_t status = db_make_id_in_list(registration->rowid_column, ids, count, &in_list);
        status != 0) {
      return status;
    }
    const int32_t status = run_and_finish(stream, registration, in_list, filter, context.get());
    std::free(in_list);
    return status;
  }
  DB_INSTANCE *instance = stream->instance;
  VL_LOGINFO log{};
  if (int32_t status = db_log_ids_in_temporary_logfile(instance, registration, ids, count, &log);
      status != 0) {
    return status;
  }
  StateFilter copy = *filter;
  copy.logfile = &log;
  const int32_t status = run_and_finish(stream, registration, nullptr, &copy, context.get());
  DB_log_delete(instance, log.logfile_name);
  return status;
}

extern "C" VL_ERROR_CODE DB_stream_execute_delete_state(DB_STREAM *stream,
                                                        const VL_REGINFO *registration,
                                                        StateFilter *filter)
{
  DB_stream_clear_xerr(stream);
  if (!stream->state_delete && !(stream->state_delete = db_state_delete_context_new(stream)))
    return -12;
  StateDeleteContext *context = stream->state_delete;
  int32_t status = status_of_selection(S_stream_delete_state_where(
      stream, registration, stream->table_delete ? stream->table_delete->where : nullptr, filter,
      context));
  if (status != 0 && status != kNoRowsDeleted)
    return status;
  DB_INSTANCE *instance = stream->instance;
  if (context->deletes_prepared && context->deletes_count > 0) {
    if (db_sda_execute_stmt(&context->deletes_insert, context->deletes_count, DB_EXEC_DEFAULT) !=
        0) {
      const DB_ORA_ERROR error = db_sda_oci_error(&context->deletes_insert);
      VLS_print_vlmerr(instance->log, 0, "Error in DB_stream_execute_delete_state(%d)\n",
                       error.code);
      dberr(instance, error);
      db_sda_free(&context->deletes_insert);
      context->deletes_prepared = 0;
      return -51;
    }
    context->deletes_count = 0;
  }
  const int16_t adds_rows = context->adds_count;
  if (status == 0 && context->adds_initialised && adds_rows > 0) {
    status = S_delete_from_adds(stream, registration, context);
    if (status == 0 && stream->xml_handle) {
      context->xml_placeholders = adds_rows;
      status = db_state_delete_xmldocs(stream, context);
    }
    context->adds_count = 0;
  }
  return status;
}

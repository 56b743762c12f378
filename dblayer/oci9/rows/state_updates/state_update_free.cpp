#include <cstdlib>

#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "rows/state_updates/in_place/in_place_update.h"
#include "rows/state_updates/state_update.h"
#include "rows/values/row_write_release.h"
#include "vlm_dblog.h"

void db_stream_state_update_free(DB_STREAM *stream)
{
  std::free(stream->update_where);
  stream->update_where = nullptr;
  DB_STATE_UPDATE *context = stream->state_update;
  if (!context)
    return;
  stream->state_update = nullptr;
  StateFilter *filter = stream->state_filter;
  if (context->ids_in_temporary_logfile && filter && filter->logfile) {
    DB_log_delete(stream->instance, filter->logfile->logfile_name);
    std::free(filter->logfile);
    filter->logfile = nullptr;
  }
  // The copies' insert on the stream ends with the update, also when a new
  // preparation ends it before the stream is closed.
  if (context->copy_prepared)
    db_row_write_release(stream);
  db_state_update_in_place_free(context->in_place);
  VLS_free_row_pointers(&context->fetch_row);
  db_stream_destroy(context->select);
  db_stream_destroy(context->deletes);
  db_free_integer_bind_array(context->id_bind_values, context->id_bind_names,
                             context->id_bind_count);
  delete context;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_STATE_UPDATE, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_stream_state_update_free(stream);
                        }});

} // namespace

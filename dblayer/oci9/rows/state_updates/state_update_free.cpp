#include <cstdlib>

#include "core/stream/stream.h"
#include "rows/state_updates/state_update.h"
#include "versions/state_select/state_filter.h"
#include "vlm_dblog.h"

void db_stream_state_update_free(DB_STREAM *stream)
{
  std::free(stream->update_where);
  stream->update_where = nullptr;
  DB_STATE_UPDATE *context = stream->state_update;
  StateFilter *filter = stream->state_filter;
  if (context && context->ids_in_temporary_logfile && filter && filter->logfile) {
    DB_log_delete(stream->instance, filter->logfile->logfile_name);
    std::free(filter->logfile);
    filter->logfile = nullptr;
  }
  std::free(context);
  stream->state_update = nullptr;
}

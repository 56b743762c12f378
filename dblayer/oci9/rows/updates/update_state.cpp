#include <cstdlib>

#include "core/stream/stream.h"
#include "rows/updates/update_state.h"

void db_stream_update_init(DB_STREAM *stream)
{
  stream->update = DB_STREAM_UPDATE{};
  db_sda_init(stream->instance, &stream->update.statement);
}

void db_stream_update_release(DB_STREAM *stream)
{
  DB_STREAM_UPDATE &update = stream->update;
  db_sda_free(&update.statement);
  std::free(update.xml_columns);
  update.xml_columns = nullptr;
  update.xml_count = 0;
  update.executed = 0;
  update.one_feature_prepared = 0;
  update.row_feature_prepared = 0;
}

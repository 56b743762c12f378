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

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_UPDATE, {db_stream_update_init, [](DB_STREAM *stream, int32_t) {
                          db_stream_update_release(stream);
                        }});

} // namespace

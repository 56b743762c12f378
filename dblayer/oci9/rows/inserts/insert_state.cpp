#include "rows/inserts/insert_state.h"

#include <cstdlib>

#include "core/cache/edit_cache.h"
#include "core/stream/stream.h"

int32_t db_insert_use_edit_cache(DB_STREAM *stream, int32_t registration_id, int32_t edit_mode)
{
  EditCacheEntry *entry = nullptr;
  if (int32_t status = db_cache_edit_get_by_id(stream->instance, registration_id, &entry);
      status != 0) {
    return status;
  }
  stream->inserts.edit_entry = entry;
  stream->inserts.edit_mode = edit_mode;
  return 0;
}

void db_insert_state_release(DB_STREAM *stream)
{
  std::free(stream->inserts.state_ids);
  std::free(stream->inserts.sql);
  stream->inserts = DB_INSERT_STATE{};
  stream->row_values.shape_column = -1;
  stream->row_values.row_id_column = -1;
  stream->row_values.long_raw_bind = -1;
}

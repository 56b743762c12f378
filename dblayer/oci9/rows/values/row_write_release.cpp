#include "rows/values/row_write_release.h"

#include <cstdlib>

#include "core/stream/stream.h"
#include "rows/inserts/insert_array.h"
#include "rows/inserts/insert_state.h"
#include "rows/values/row_values.h"

void db_row_write_release(DB_STREAM *stream)
{
  db_insert_array_free(stream);
  db_insert_state_release(stream);
  db_row_values_free(stream);
  DB_ANNO_COMPANIONS &c = stream->companions;
  for (int16_t i = 0; c.extended_names && i < c.extended_count; ++i)
    std::free(c.extended_names[i]);
  std::free(c.extended_names);
  std::free(c.cad_value);
  std::free(c.scratch);
  c = DB_ANNO_COMPANIONS{};
  c.text_index = -1;
  stream->write_statement = &stream->insert;
  stream->write_slot = nullptr;
}

namespace
{

void make_row_write(DB_STREAM *stream)
{
  stream->row_values.shape_column = -1;
  stream->row_values.row_id_column = -1;
  stream->row_values.long_raw_bind = -1;
  stream->companions.text_index = -1;
}

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_ROW_WRITE,
                        {make_row_write, [](DB_STREAM *stream, int32_t) {
                           db_row_write_release(stream);
                         }});

} // namespace

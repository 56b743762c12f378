#include "core/stream/buffered_rows.h"

#include "core/stream/stream.h"
#include "vlm_row.h"

bool db_is_sdo_shape_column(const DB_STREAM *stream, int32_t k)
{
  return stream->sdo.on && stream->row_values.columns[k].vlm_type == VL_SHAPE_TYPE;
}

void db_drop_buffered_rows(DB_STREAM *stream)
{
  DB_INSERT_ARRAY &array = stream->insert_array;
  DB_ROW_VALUES &rv = stream->row_values;
  for (int32_t k = 0; k < rv.column_count && array.areas; ++k) {
    if (!db_is_sdo_shape_column(stream, k))
      rv.slots[k] = array.areas[k];
  }
  array.rows_buffered = 0;
  array.sdo_rows_buffered = 0;
}

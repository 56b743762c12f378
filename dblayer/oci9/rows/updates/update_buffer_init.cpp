// The value slots of an update's columns.
#include <cstdio>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "rows/values/row_values.h"
#include "vlm_dbupdates.h"
#include "vlm_row.h"
#include "xml/xml_documents.h"

extern "C" VL_ERROR_CODE DB_stream_init_update_buffer(DB_STREAM *stream, int16_t column_count,
                                                      const VL_COLUMN_DEF *columns)
{
  bool xml = false;
  for (int16_t k = 0; k < column_count; ++k) {
    const int32_t type = columns[k].vlm_type;
    if (type < VL_COLUMN_INT16 || type > VL_COLUMN_NCLOB) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "DB_init_update_buffer::Invalid column data type (%d)\n", type);
      return -114;
    }
    xml = xml || type == VL_COLUMN_XML;
  }
  if (xml) {
    if (int32_t status =
            db_init_insert_update_xml_handle(stream, stream->layer_owner, stream->layer_table);
        status != 0) {
      return status;
    }
  }
  int32_t status = db_row_values_allocate(stream, columns, column_count, 1);
  if (status != 0)
    return status;
  int16_t &shape = stream->row_values.shape_column;
  shape = -1;
  for (int16_t k = 0; k < column_count; ++k) {
    if (columns[k].vlm_type == VL_COLUMN_SHAPE)
      shape = k;
  }
  return 0;
}

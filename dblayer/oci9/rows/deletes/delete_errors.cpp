// The status of a failed delete.
#include "core/stream/stream.h"
#include "rows/deletes/deletes.h"

int32_t db_delete_error_status(DB_STREAM *stream, const DB_ORA_ERROR &error)
{
  switch (error.code) {
  case 904:
    return -38;
  case 942:
    return -37;
  case 1031:
    return -25;
  case 920:
    db_stream_err(stream, error);
    return -42;
  default:
    db_stream_err(stream, error);
    return -51;
  }
}

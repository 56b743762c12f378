#include "versions/row_locks.h"

#include "core/stream/stream.h"

int32_t DB_row_lock_init(DB_STREAM *, const VL_REGINFO *, int32_t, int32_t, int32_t, int32_t)
{
  return -83;
}

int32_t DB_row_lock_add(DB_STREAM *, int32_t, const int32_t *, int32_t, const char *, int32_t *)
{
  return -83;
}

int32_t DB_row_lock_remove_by_ids(DB_STREAM *, int32_t, const int32_t *, int32_t, const char *,
                                  int32_t *)
{
  return -83;
}

int32_t db_row_lock_add_by_query(DB_STREAM *, const char *, const char *)
{
  return -83;
}

int32_t DB_row_lock_remove_by_query(DB_STREAM *, const char *, const char *)
{
  return -83;
}

int32_t DB_row_lock_flush(DB_STREAM *)
{
  return -83;
}

int32_t DB_stream_get_rowlocking(const DB_STREAM *stream, int32_t *mask)
{
  if (!mask)
    return -65;
  *mask = stream->row_locks.mode;
  return 0;
}

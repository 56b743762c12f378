// The operations of the parts of a stream that folders above core keep.
#include "core/stream/stream_parts.h"

namespace
{

// Filled as the library loads, before any stream is made.
DbStreamPartOperations parts[DB_STREAM_PART_COUNT];

} // namespace

bool db_stream_keep_part(DbStreamPart part, DbStreamPartOperations operations)
{
  parts[part] = operations;
  return true;
}

void db_stream_make_parts(DB_STREAM *stream)
{
  for (const DbStreamPartOperations &part : parts) {
    if (part.make)
      part.make(stream);
  }
}

void db_stream_release_part(DB_STREAM *stream, DbStreamPart part, int32_t free_all)
{
  if (parts[part].release)
    parts[part].release(stream, free_all);
}

// The table description of a stream's inserted columns.
#include <cstdlib>
#include <cstring>

#include "core/stream/stream.h"
#include "rows/inserts/insert_prepare.h"
#include "tables/table_describe.h"

namespace
{

constexpr const char *kDeletesColumns[] = {"VLM_DELETES_ROW_ID", "VLM_STATE_ID", "DELETED_AT"};

bool are_deletes_columns(int16_t count, const char *const *names)
{
  if (count != 3)
    return false;
  for (int k = 0; k < 3; ++k) {
    if (std::strcmp(names[k], kDeletesColumns[k]) != 0)
      return false;
  }
  return true;
}

} // namespace

int32_t db_describe_deletes_columns(DB_STREAM *stream)
{
  DB_BLOB_TRANSFER &blobs = stream->blobs;
  db_BLOBTYPE_free(&blobs);
  blobs.oracle_types = static_cast<int32_t *>(std::calloc(3, sizeof(int32_t)));
  if (!blobs.oracle_types)
    return -12;
  for (int k = 0; k < 3; ++k)
    blobs.oracle_types[k] = SQLT_INT;
  blobs.column_count = 3;
  blobs.described = 1;
  return 0;
}

int32_t db_describe_insert_columns(DB_STREAM *stream, int32_t registration_id, const char *owner,
                                   const char *table, int16_t count, const char *const *names)
{
  const DB_ANNO_COMPANIONS &companions = stream->companions;
  if (companions.on && companions.extended_names) {
    db_BLOBTYPE_free(&stream->blobs);
    return db_table_describe_by_column_names(stream, &stream->blobs, owner, table,
                                             companions.extended_count, companions.extended_names);
  }
  if (registration_id == 0 && are_deletes_columns(count, names))
    return db_describe_deletes_columns(stream);
  db_BLOBTYPE_free(&stream->blobs);
  return db_table_describe_by_column_names(stream, &stream->blobs, owner, table, count, names);
}

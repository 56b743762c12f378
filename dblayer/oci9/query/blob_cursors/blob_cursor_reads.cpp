// A LONG RAW value read whole through its blob cursor: the cursor's
// statement prepared on first use, bound to the row's identity, executed
// and fetched in pieces.
#include <new>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/blob_cursors/blob_cursors.h"

namespace
{

constexpr int32_t kNeedData = 99;
constexpr int32_t kNoData = 1403;

int32_t failure(DB_STREAM *stream, BlobCursor &cursor, const char *line)
{
  const DB_ORA_ERROR error = db_sda_oci_error(&cursor.sda);
  VLS_print_vlmerr(stream->instance->log, 0, line, error.code);
  db_stream_err(stream, error);
  db_sda_free(&cursor.sda);
  cursor.prepared = 0;
  cursor.value_row = -1;
  return -51;
}

int32_t prepare(DB_STREAM *stream, BlobCursor &cursor)
{
  if (cursor.prepared)
    return 0;
  db_sda_init(stream->instance, &cursor.sda);
  cursor.sda.binds_requested = cursor.versioned ? 2 : 1;
  cursor.sda.defines_requested = 1;
  if (db_sda_prepare_stmt(&cursor.sda, cursor.statement.c_str()) != 0)
    return failure(stream, cursor, "S_init_blob_statement OCI Prepare Error (%d).\n");
  cursor.prepared = 1;
  return 0;
}

} // namespace

BlobCursor *db_blob_cursor_of_column(DB_BLOB_CURSORS &blobs, int32_t column)
{
  for (BlobCursor &cursor : blobs.cursors)
    if (cursor.column_position == column)
      return &cursor;
  return nullptr;
}

int32_t db_blob_cursor_read(DB_STREAM *stream, BlobCursor &cursor, const DB_BLOB_IDENTITY &identity,
                            const DB_BLOB_IDENTITY &state)
{
  cursor.value.clear();
  cursor.value_row = -1;
  if (int32_t status = prepare(stream, cursor); status != 0)
    return status;
  DB_SDA *sda = &cursor.sda;
  // The binds are made again for every row: the identity is the row's.
  if (db_sda_bind_by_name(sda, ":rowid0", const_cast<void *>(identity.value), identity.size,
                          identity.type, nullptr, nullptr) != 0) {
    return failure(stream, cursor, "S_init_blob_statement OCI Bind Error (%d).\n");
  }
  if (cursor.versioned && db_sda_bind_by_name(sda, ":state_id0", const_cast<void *>(state.value),
                                              state.size, state.type, nullptr, nullptr) != 0) {
    return failure(stream, cursor, "S_init_blob_statement OCI Bind (state_id) Error (%d).\n");
  }
  if (db_sda_define_by_pos(sda, 1, nullptr, 0, SQLT_LBI, nullptr, nullptr, nullptr) != 0)
    return failure(stream, cursor, "S_init_blob_statement OCI Define Error (%d).\n");
  int32_t status = db_sda_execute_stmt(sda, 0, DB_EXEC_DEFAULT);
  if (status != 0)
    return failure(stream, cursor, "S_init_blob_statement OCI Execute Error (%d).\n");
  status = db_sda_fetch(sda, 1);
  try {
    while (status == kNeedData) {
      const size_t at = cursor.value.size();
      cursor.value.resize(at + DB_LONG_PIECE_SIZE);
      int16_t indicator = 0;
      uint32_t received = 0;
      if (db_sda_set_piecewise_info(sda, cursor.value.data() + at, DB_LONG_PIECE_SIZE, &indicator,
                                    &received, nullptr) != 0) {
        return failure(stream, cursor, "S_init_blob_statement OCI Piece Error (%d).\n");
      }
      status = db_sda_fetch(sda, 1);
      cursor.value.resize(at + (status == 0 || status == kNeedData ? received : 0));
    }
  } catch (const std::bad_alloc &) {
    cursor.value.clear();
    return -12;
  }
  if (status == kNoData)
    return -4;
  if (status != 0)
    return failure(stream, cursor, "S_init_blob_statement OCI Fetch Error (%d).\n");
  return 0;
}

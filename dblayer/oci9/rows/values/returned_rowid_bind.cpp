// The ROWIDs a stream's write statement returns through ":row_id", with
// one-row locator arrays for the LOB columns it writes.
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/returned_rowid.h"
#include "core/stream/stream.h"
#include "rows/values/row_values.h"

int32_t db_bind_returned_rowid(DB_STREAM *stream, DB_SDA *statement)
{
  if (db_sda_bind_returning_rowid(statement) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(statement);
    VLS_print_vlmerr(stream->instance->log, 0, "db_bind_returned_rowid OCI Bind Error (%d).\n",
                     error.code);
    db_stream_err(stream, error);
    return -51;
  }
  DB_BLOB_TRANSFER &blobs = stream->blobs;
  if (!blobs.lobs || !blobs.oracle_types)
    return 0;
  for (int32_t c = 0; c < blobs.column_count; ++c) {
    if (blobs.oracle_types[c] != DB_ORACLE_CLOB && blobs.oracle_types[c] != DB_ORACLE_BLOB)
      continue;
    DB_LOB_TRANSFER &lob = blobs.lobs[c];
    db_LOB_free_bind_arrays(&lob, lob.rows);
    if (int32_t status = db_LOB_alloc_bind_arrays(stream->instance, &lob, 1); status != 0)
      return status;
    lob.selection_prepared = 0;
  }
  return 0;
}

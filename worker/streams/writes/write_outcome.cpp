// What every row write records: the DBMS stream's error on failure, the
// process counter on success.
#include "main/server_connection.h"
#include "streams/writes/row_writes.h"
#include "vlm_dbstream.h"

extern "C" {

VL_ERROR_CODE S_write_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  const VL_ERROR_CODE mapped = status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
  stream->error = DB_stream_get_xerr(stream->dbms_stream);
  stream->error.vlm_error = mapped;
  return mapped;
}

void S_count_row_written(Server_Stream *stream)
{
  ++stream->rows_written;
  Server_Connection *conn = stream->connection;
  if (!conn->pinfo)
    return;
  ++conn->pinfo->wcount;
  SM_pinfo_update(conn->sm_server, conn->pinfo);
}

} // extern "C"

// Automatic logging of a stream's rows into an open log file, through the
// DBMS stream.
#include "query/stream_auto_log.h"
#include "streams/stream_requests.h"

extern "C" VL_ERROR_CODE set_logfile(Server_Stream *stream, VL_LOG descriptor, int32_t logfile_only)
{
  const VL_ERROR_CODE status = DB_stream_set_auto_log(stream->dbms_stream, descriptor);
  if (status != 0)
    return status;
  stream->logfile_id = descriptor;
  stream->logfile_only = logfile_only;
  return 0;
}

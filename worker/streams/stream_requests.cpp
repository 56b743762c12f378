// A stream's invalid-shape mode: the fetches of its DBMS stream keep the
// Oracle Spatial geometries that the geometry library refuses, marked
// invalid, in place of failing on them.
#include "streams/stream_requests.h"
#include "vlm_dbstream.h"

extern "C" VL_ERROR_CODE set_invalidshape_mode(Server_Stream *stream, int32_t fetch_invalid)
{
  return DB_stream_set_invalidshape_mode(stream->dbms_stream, fetch_invalid);
}

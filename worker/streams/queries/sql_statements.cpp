// A free SQL statement on a stream, prepared and described under the
// user's own login.
#include "main/server_connection.h"
#include "streams/queries/query_setup.h"
#include "streams/stream_pool.h"
#include "streams/stream_setups.h"
#include "vlm_dbquery.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNotASelect = -112;
constexpr VL_ERROR_CODE kObjectColumn = -307;

} // namespace

extern "C" VL_ERROR_CODE prepare_sql(Server_Stream *stream, const char *sql)
{
  VL_ERROR_CODE status = DB_trans_defwr_start(stream->connection->dbms);
  if (status == 0)
    status = DB_stream_prepare_sql(stream->dbms_stream, sql, 0);
  if (status == 0) {
    status = stream_describe(stream, nullptr);
    if (status == kNotASelect) {
      stream->row.num_columns = 0;
      status = 0;
    }
  }
  if (status != 0)
    return stream_dbms_failure(stream, status);
  for (int16_t i = 0; i < stream->row.num_columns; ++i)
    if (stream->row.columns[i].vlm_type == VL_SHAPE_TYPE)
      return kObjectColumn;
  status = stream_get_buffers(stream, 2);
  if (status == 0 && stream->row.num_columns > 0) {
    status = VLS_allocate_row_pointers(&stream->row, SV_BLOB_PIECE_SIZE);
    if (status == VLS_NO_MEMORY_INTERNAL)
      status = kNoMemory;
  }
  stream->query_prepared = 1;
  return status;
}

// One row of a registered table by its row id, set up, executed and
// fetched at once, then sent outside any buffer.
#include <cstdio>

#include "main/server_connection.h"
#include "schema/registry.h"
#include "streams/queries/query_setup.h"
#include "streams/queries/row_fill.h"
#include "streams/stream_setups.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbquery.h"
#include "vlm_dbversions.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"

namespace
{

constexpr VL_ERROR_CODE kEnd = -4;
constexpr VL_ERROR_CODE kRowNotFound = -22;
constexpr VL_ERROR_CODE kLoadOnly = -77;

// A layer in load-only mode is not read.
VL_ERROR_CODE check_layer(Server_Stream *stream, const VL_REGINFO &registration, const char *table)
{
  if ((registration.flags & VL_REG_LAYER) == 0)
    return 0;
  Server_Connection *conn = stream->connection;
  VL_LAYERINFO *layer = nullptr;
  const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
      conn->dbms, stream->dbms_stream, table, nullptr, conn->user_name, &layer);
  if (status != 0)
    return stream_dbms_failure(stream, status);
  return (layer->eflags & VL_LAYER_LOAD_ONLY) != 0 ? kLoadOnly : 0;
}

VL_ERROR_CODE execute_and_fetch(Server_Stream *stream)
{
  const VL_LOG log = stream->logfile_id > 0 ? stream->logfile_id : 0;
  VL_ERROR_CODE status = DB_stream_execute_query(stream->dbms_stream, log, 0, nullptr, nullptr);
  if (status != 0)
    return stream_dbms_failure(stream, status);
  int16_t shape_indicator = 0;
  int32_t row_id = 0;
  status = DB_stream_fetch_row(stream->dbms_stream, 1, stream->row.values, stream->row.indicators,
                               &shape_indicator, &row_id);
  if (status == 0)
    status = stream_write_fetched_locks(stream);
  if (status == 0) {
    stream_count_row_read(stream);
    stream->executed = 1;
    return 0;
  }
  if (status != kEnd)
    stream_dbms_failure(stream, status);
  stream_close(stream, 0);
  return status == kEnd ? kRowNotFound : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE init_fetch_row(CHANLSYS *, Server_Stream *stream, const char *table, int32_t row_id,
                             int16_t count, char **columns)
{
  Server_Connection *conn = stream->connection;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
  if (status != 0)
    return status;
  stream_copy_registration(stream, &registration);
  if ((status = check_layer(stream, registration, table)) != 0)
    return status;
  char column[DB_COLUMN_NAME_SIZE] = "";
  if ((status = DB_registered_table_get_row_query_column(conn->dbms, &registration, column)) != 0)
    return stream_dbms_failure(stream, status);
  char where[DB_COLUMN_NAME_SIZE + 32];
  std::snprintf(where, sizeof where, "%s = %d", column, row_id);
  char *tables[] = {const_cast<char *>(table)};
  VL_SQL_CONSTRUCT construct{1, tables, where};
  VL_QUERYINFO query{};
  VLS_initialize_queryinfo(&query);
  query.query_type = VL_QUERYTYPE_JSFA;
  query.num_columns = count;
  query.columns = columns;
  query.construct = &construct;
  if ((status = stream_query_setup(stream, &query, nullptr, nullptr)) != 0)
    return status;
  return execute_and_fetch(stream);
}

VL_ERROR_CODE send_fetch_row_data(CHANLSYS *channel, Server_Stream *stream)
{
  const bool only_logged = stream->logfile_only && stream->logfile_id > 0;
  const bool only_locked = stream->lock_only && stream->operation_kind == SV_STREAM_OPERATION_QUERY;
  if (only_logged || only_locked)
    return 0;
  const VL_ERROR_CODE status = VLS_write_out_of_band_row(channel, &stream->row);
  if (status == SB_BLOBS_FOLLOW) {
    stream->blob_pending = 1;
    return 0;
  }
  return status;
}

} // extern "C"

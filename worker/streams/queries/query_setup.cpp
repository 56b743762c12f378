// The common set-up of a stream's query, and the queries over tables and
// over log files that run it.
#include "streams/queries/query_setup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/state_filter.h"
#include "core/where_clause.h"
#include "gk_coordref.h"
#include "main/server_connection.h"
#include "query/layer_query/query_setup.h"
#include "schema/log_files.h"
#include "schema/registry.h"
#include "schema/tables.h"
#include "streams/queries/state_select_build.h"
#include "streams/state_selection.h"
#include "streams/stream_pool.h"
#include "streams/stream_setups.h"
#include "versions/row_locks.h"
#include "vlm_anno.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_shape.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr int32_t kQueryInfoRelease = 89000;

// Annotation layers' shape values carry an annotation record.
VL_ERROR_CODE attach_annotation(Server_Stream *stream)
{
  Row_Pointers &row = stream->row;
  for (int16_t i = 0; stream->column_layers && i < row.num_columns; ++i) {
    const VL_LAYERINFO *layer = stream->column_layers[i];
    if (row.columns[i].vlm_type != VL_SHAPE_TYPE || !layer ||
        (layer->eflags & VL_ENTITY_ANNOTATION) == 0)
      continue;
    auto *shape = static_cast<VL_SHAPE *>(row.storage[i]);
    if (shape->anno)
      continue;
    shape->anno = static_cast<VL_ANNO *>(std::calloc(1, sizeof(VL_ANNO)));
    if (!shape->anno)
      return kNoMemory;
    VLS_initialize_anno(shape->anno);
  }
  return 0;
}

// Older clients know neither 64-bit integers nor UUIDs: they read them
// as float and string columns, the integers converted as each row is
// fetched (column flag SV_COLUMN_INT64_AS_FLOAT).
VL_ERROR_CODE describe_for_release(Server_Stream *stream)
{
  if (stream->connection->peer_release >= kQueryInfoRelease || stream->row.num_columns <= 0)
    return 0;
  stream->column_flags = static_cast<int32_t *>(
      std::calloc(static_cast<size_t>(stream->row.num_columns), sizeof(int32_t)));
  if (!stream->column_flags)
    return kNoMemory;
  for (int16_t i = 0; i < stream->row.num_columns; ++i) {
    VL_COLUMN_DEF &column = stream->row.columns[i];
    if (column.vlm_type == VL_INT64_TYPE) {
      column.vlm_type = VL_FLOAT64_TYPE;
      stream->column_flags[i] = SV_COLUMN_INT64_AS_FLOAT;
    } else if (column.vlm_type == VL_UUID_TYPE) {
      column.vlm_type = VL_STRING_TYPE;
    }
  }
  return 0;
}

// The registration of the query's one table, or none; the DBMS stream's
// row locks take it, so that the rows fetched can be locked.
VL_ERROR_CODE single_table_registration(Server_Stream *stream, const VL_SQL_CONSTRUCT *construct,
                                        VL_REGINFO *registration)
{
  stream_copy_registration(stream, nullptr);
  if (stream->primary.active || !construct || construct->num_tables != 1)
    return 0;
  VL_ERROR_CODE status =
      registration_get_by_name(stream->connection->registry, construct->tables[0], registration);
  if (status == kNotRegistered)
    return 0;
  if (status != 0)
    return status;
  stream_copy_registration(stream, registration);
  if ((status = DB_row_lock_set_reginfo(stream->dbms_stream, registration)) != 0)
    return stream_dbms_failure(stream, status);
  return 0;
}

VL_ERROR_CODE keep_log_copy(Server_Stream *stream, const VL_LOGINFO *loginfo)
{
  StateFilter *filter = stream->state_select;
  if (!filter || !loginfo)
    return 0;
  filter->logfile = static_cast<VL_LOGINFO *>(std::malloc(sizeof(VL_LOGINFO)));
  if (!filter->logfile)
    return kNoMemory;
  *filter->logfile = *loginfo;
  return 0;
}

// The select list described, each column as its table registers it (a
// state's view unites business and adds columns of other precisions).
VL_ERROR_CODE describe(Server_Stream *stream, const VL_QUERYINFO *query,
                       const VL_REGINFO &registration)
{
  const VL_SQL_CONSTRUCT *construct = query->construct;
  const bool registered = construct && construct->num_tables == 1 && stream->registration_id != 0;
  VL_ERROR_CODE status = stream_describe(stream, registered ? &registration : nullptr);
  if (status == 0)
    status = registered_columns_fix_describe(stream->connection->registry, query,
                                             stream->row.num_columns, stream->row.columns);
  if (status == 0)
    status = DB_stream_retype_numeric_columns(stream->dbms_stream, stream->row.num_columns,
                                              stream->row.columns);
  return status;
}

// The layer's flag word and coordinate reference; an empty reference
// for a shape column of no layer.
VL_ERROR_CODE write_shape_column(CHANLSYS *channel, const VL_LAYERINFO *layer)
{
  if (CH_write_long(channel, layer ? layer->eflags : 0) != 0)
    return kNetworkError;
  if (layer && layer->coordref)
    return CH_write_coordref(channel, layer->coordref) == 0 ? 0 : kNetworkError;
  VL_COORDREF *empty = nullptr;
  if (GkCoordRefCreate(&empty) != GK_SUCCESS)
    return kNoMemory;
  const int written = CH_write_coordref(channel, empty);
  GkCoordRefFree(empty);
  return written == 0 ? 0 : kNetworkError;
}

} // namespace

extern "C" {

VL_ERROR_CODE stream_dbms_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  stream->error = DB_stream_get_xerr(stream->dbms_stream);
  if (stream->error.vlm_error == 0)
    stream->error.vlm_error = status;
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

VL_ERROR_CODE stream_describe(Server_Stream *stream, const VL_REGINFO *registration)
{
  std::free(stream->column_layers);
  stream->column_layers = nullptr;
  std::free(stream->column_flags);
  stream->column_flags = nullptr;
  VLS_free_row_pointers(&stream->row);
  if (!stream->plugin.ssa_described)
    std::free(stream->row.columns);
  stream->row.columns = nullptr;
  stream->row.num_columns = 0;
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  const VL_ERROR_CODE status = DB_stream_describe_sql(stream->dbms_stream, registration, &count,
                                                      &described, &stream->column_layers);
  if (status != 0 || count <= 0)
    return status;
  const size_t bytes = static_cast<size_t>(count) * sizeof(VL_COLUMN_DEF);
  stream->row.columns = static_cast<VL_COLUMN_DEF *>(std::malloc(bytes));
  if (!stream->row.columns)
    return kNoMemory;
  std::memcpy(stream->row.columns, described, bytes);
  stream->row.num_columns = count;
  return 0;
}

void stream_count_row_read(Server_Stream *stream)
{
  if (stream->connection->pinfo)
    ++stream->connection->pinfo->rcount;
}

VL_ERROR_CODE stream_prepare_state_read(Server_Stream *stream, const VL_QUERYINFO *query,
                                        const VL_LOGINFO *loginfo, VL_REGINFO *registration)
{
  stream->no_match = 0;
  const VL_SQL_CONSTRUCT *construct = query->construct;
  // A user's clause is one condition: nothing runs after it.
  if (construct && construct->where && !db_is_one_clause(construct->where))
    return kBadArgument;
  VL_ERROR_CODE status =
      state_select_initialize(stream, construct, query->columns, query->num_columns, 0);
  if (status != 0)
    return status;
  if ((status = single_table_registration(stream, construct, registration)) != 0 ||
      (status = keep_log_copy(stream, loginfo)) != 0)
    state_select_free(stream);
  return status;
}

VL_ERROR_CODE stream_query_setup(Server_Stream *stream, VL_QUERYINFO *query,
                                 const VL_LOGINFO *loginfo, VL_LAYERINFO *layer)
{
  VL_REGINFO registration{};
  VL_ERROR_CODE status = stream_prepare_state_read(stream, query, loginfo, &registration);
  if (status != 0)
    return status;
  // A failed set-up ends the DBMS stream's operation before the state
  // filter it was handed goes.
  const auto give_up = [stream] {
    DB_stream_close(stream->dbms_stream, 0, 0);
    state_select_free(stream);
  };
  if ((status = DB_stream_init_query_layer(stream->dbms_stream, query, stream->state_select,
                                           loginfo, layer)) != 0) {
    stream_dbms_failure(stream, status);
    give_up();
    return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  }
  if ((status = describe(stream, query, registration)) != 0) {
    status = stream_dbms_failure(stream, status);
    give_up();
    return status;
  }
  stream_get_buffers(stream, 2);
  status = describe_for_release(stream);
  if (status == 0)
    status = VLS_allocate_row_pointers(&stream->row, SV_BLOB_PIECE_SIZE);
  if (status == 0)
    status = attach_annotation(stream);
  if (status != 0) {
    give_up();
    return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  }
  stream->operation_kind = SV_STREAM_OPERATION_QUERY;
  return DB_stream_set_operation_mode(stream->dbms_stream, DB_STREAM_MODE_QUERY);
}

VL_ERROR_CODE init_query(Server_Stream *stream, VL_QUERYINFO *query_info)
{
  const VL_ERROR_CODE status = stream_query_setup(stream, query_info, nullptr, nullptr);
  stream->query_prepared = 1;
  return status;
}

VL_ERROR_CODE query_logfile(Server_Stream *stream, VL_QUERYINFO *query_info)
{
  Server_Connection *conn = stream->connection;
  VL_LOGINFO loginfo{};
  VL_ERROR_CODE status = DB_log_get_by_name(conn->dbms, query_info->logfile, &loginfo);
  VL_LAYERINFO *layer = nullptr;
  if (status == 0 && (loginfo.flags & DB_LOG_LAYER_TARGET) != 0) {
    status = DB_layer_get_info(conn->dbms, stream->dbms_stream, DB_LOG_LAYER_ID(&loginfo), &layer);
    if (status != 0)
      return stream_dbms_failure(stream, status);
  } else if (status == 0 &&
             DB_layer_get_info_by_table_name(conn->dbms, stream->dbms_stream, loginfo.table_name,
                                             nullptr, conn->user_name, &layer) == 0) {
    std::memcpy(loginfo.spatial_column, layer->spatial_column, sizeof loginfo.spatial_column);
    loginfo.spatial_column[sizeof loginfo.spatial_column - 1] = '\0';
    DB_LOG_LAYER_ID(&loginfo) = layer->layer_id;
  }
  VL_LOG descriptor = 0;
  if (status == 0)
    status = DB_log_open(conn->dbms, &loginfo, 0, &descriptor);
  if (status != 0) {
    stream->error.vlm_error = status;
    stream->error.ext_error = errno;
    return status;
  }
  stream->open_log = descriptor;
  status = stream_query_setup(stream, query_info, &loginfo, layer);
  if (status != 0) {
    close_logfile(conn, stream->open_log);
    stream->open_log = -1;
    return status;
  }
  stream->query_prepared = 1;
  return 0;
}

VL_ERROR_CODE send_query_results(CHANLSYS *channel, Server_Stream *stream)
{
  const Row_Pointers &row = stream->row;
  if (CH_write_column_def(channel, row.num_columns, row.columns) != 0)
    return kNetworkError;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    const int32_t type = row.columns[i].vlm_type;
    if (type == VL_SHAPE_TYPE) {
      const VL_LAYERINFO *layer = stream->column_layers ? stream->column_layers[i] : nullptr;
      if (const VL_ERROR_CODE status = write_shape_column(channel, layer); status != 0)
        return status;
    } else if (type == VL_RASTER_TYPE) {
      int32_t rastercolumn_id = 0;
      DB_stream_get_rastercolumn_id(stream->dbms_stream, &rastercolumn_id);
      if (CH_write_long(channel, rastercolumn_id) != 0)
        return kNetworkError;
    }
  }
  return 0;
}

} // extern "C"

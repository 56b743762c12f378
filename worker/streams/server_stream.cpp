// A connection's streams: creation, look-up by id, closing for reuse,
// freeing, and the end of all of them at shutdown.
#include "streams/server_stream.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "main/server_connection.h"
#include "plugins/plugin_host.h"
#include "schema/layers.h"
#include "schema/log_files.h"
#include "streams/state_selection.h"
#include "streams/stream_parameters.h"
#include "streams/stream_pool.h"
#include "vlm_dblayers.h"
#include "vlm_dbstream.h"
#include "vlm_dbtable_maintenance.h"
#include "vlm_filter_values.h"

namespace
{

constexpr VL_ERROR_CODE kStreamNotFound = -107;
constexpr VL_ERROR_CODE kExtentNotWritten = -1010;
constexpr VL_ERROR_CODE kNoMemory = -12;
// An insert of at least this many rows is a load whose tables are analyzed
// when it ends.
constexpr int32_t kLoadRows = 1000;

// The DEFAULT version's state, which a new stream follows.
void follow_default(Server_Stream *stream)
{
  Server_Connection *conn = stream->connection;
  const int32_t state =
      conn->sm_server
          ? static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_DEFAULT_STATE_ID))
          : 0;
  for (SV_STATE_SELECTION *selection : {&stream->primary, &stream->difference}) {
    selection->state.id = state;
    selection->active = state != 0 ? 1 : 0;
    selection->refresh_mode = SV_STATE_FOLLOW_DEFAULT;
    selection->state.lineage = nullptr;
  }
}

void append(Server_Connection *conn, Server_Stream *stream)
{
  Server_Stream **link = &conn->streams;
  while (*link)
    link = &(*link)->next;
  *link = stream;
}

// Writes the layer extent that an insert or a row update grew; the
// warning names the operation ("stream_close" or "stream_free").
VL_ERROR_CODE write_grown_extent(Server_Stream *stream, const char *operation)
{
  if (stream->operation_kind != SV_STREAM_OPERATION_INSERT &&
      stream->operation_kind != SV_STREAM_OPERATION_UPDATE_ROW)
    return 0;
  VL_LAYERINFO layer{};
  if (DB_layer_update_extent(stream->dbms_stream, &layer) != 0)
    return 0;
  Server_Connection *conn = stream->connection;
  const VL_ERROR_CODE status = layer_alter(conn, &layer, 0);
  if (status == 0)
    return 0;
  if (status == -51)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "WARNING: %s failed to alter layer extent for %d. The layer extent remains "
                     "unchanged. \nDBMS Error in %s(): %d\n%s\n%s\n",
                     operation, status, operation, conn->error.ext_error, conn->error.err_msg1,
                     conn->error.err_msg2);
  else
    VLS_print_vlmerr(&conn->error_log, 0,
                     "WARNING: %s failed to alter layer extent for %d. The layer extent remains "
                     "unchanged. \n",
                     operation, status);
  return kExtentNotWritten;
}

// The statistics of the registered table a load filled, with its layer's
// feature and grid index tables, once the load's rows are committed
// (outside a user transaction): later queries are planned on them. A
// failure costs only the plans and is logged.
void analyze_loaded_table(Server_Stream *stream)
{
  Server_Connection *conn = stream->connection;
  const VL_REGINFO &registration = stream->registration;
  if (stream->operation_kind != SV_STREAM_OPERATION_INSERT || stream->rows_written < kLoadRows ||
      conn->in_user_transaction || stream->registration_id == 0 ||
      (registration.flags & (VL_REG_MULTIVERSION | VL_REG_VIEW)) != 0)
    return;
  char table[sizeof registration.owner + sizeof registration.table_name + 1];
  std::snprintf(table, sizeof table, "%s.%s", registration.owner, registration.table_name);
  const int32_t mask =
      DB_STATS_TABLE | ((registration.flags & VL_REG_LAYER) != 0 ? DB_STATS_LAYER_TABLES : 0);
  if (const VL_ERROR_CODE status =
          DB_table_update_dbms_stats(conn->dbms, table, nullptr, "COMPUTE", mask);
      status != 0)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "WARNING: the statistics of %s after a load of %d rows failed (%d).\n",
                     table, stream->rows_written, status);
}

// The describe's columns and the parameters; columns a plug-in described
// are its own to free.
void free_row_definitions(Server_Stream *stream)
{
  stream_release_parameters(stream);
  if (!stream->plugin.ssa_described) {
    std::free(stream->row.columns);
    stream->row.columns = nullptr;
  }
}

// What closing and freeing both drop of the operation that ended.
void drop_operation(Server_Stream *stream)
{
  std::free(stream->filter_masks);
  stream->filter_masks = nullptr;
  stream->filter_mask_count = 0;
  stream->row.row_ids = nullptr;
  stream->row.num_row_ids = 0;
  std::free(stream->column_flags);
  stream->column_flags = nullptr;
  std::free(stream->column_layers); // the layers themselves are the layers cache's
  stream->column_layers = nullptr;
  std::free(stream->xml_column_ids);
  stream->xml_column_ids = nullptr;
  stream->registration_id = 0;
  stream->registration = VL_REGINFO{};
  stream->operation_kind = SV_STREAM_OPERATION_NONE;
  stream->write_flags = 0;
  std::free(stream->update_where);
  stream->update_where = nullptr;
  state_select_free(stream);
}

void close_open_log(Server_Stream *stream)
{
  if (stream->open_log > 0)
    close_logfile(stream->connection, stream->open_log);
  stream->open_log = -1;
}

void release_dbms_stream(Server_Stream *stream)
{
  DB_stream_free(stream->dbms_stream);
  std::free(stream->dbms_stream);
  stream->dbms_stream = nullptr;
}

void give_buffers_back(Server_Stream *stream)
{
  stream_pool_buffer_put(stream->connection, &stream->row_buffer);
  stream_pool_buffer_put(stream->connection, &stream->tile_buffer);
}

void free_selections(Server_Stream *stream)
{
  stream_unlock_filter_state(stream);
  for (SV_STATE_SELECTION *selection : {&stream->primary, &stream->difference}) {
    std::free(selection->state.lineage);
    selection->state.lineage = nullptr;
  }
}

} // namespace

extern "C" {

VL_ERROR_CODE get_stream_handle(int32_t stream_id, Server_Connection *conn, Server_Stream **stream)
{
  *stream = nullptr;
  for (Server_Stream *at = conn ? conn->streams : nullptr; at; at = at->next) {
    if (at->stream_id == stream_id) {
      *stream = at;
      return 0;
    }
  }
  return kStreamNotFound;
}

VL_ERROR_CODE stream_create(Server_Connection *conn, Server_Stream **out, int32_t)
{
  *out = nullptr;
  auto *stream = static_cast<Server_Stream *>(std::calloc(1, sizeof(Server_Stream)));
  if (!stream)
    return kNoMemory;
  stream->connection = conn;
  char name[32];
  std::snprintf(name, sizeof name, "%d_%d", conn->vlm_id, conn->next_stream_id);
  if (const VL_ERROR_CODE status = DB_stream_init(&stream->dbms_stream, conn->dbms, conn->user_name,
                                                  name, conn->stream_spec);
      status != 0) {
    std::free(stream->dbms_stream);
    std::free(stream);
    return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  }
  stream->stream_id = conn->next_stream_id++;
  ++conn->stream_count;
  append(conn, stream);
  stream->open_log = -1;
  stream->logfile_id = -1;
  VL_ERROR_CODE status =
      stream_pool_buffer_get(conn, SV_POOL_FILL_ROWS, &conn->stream_spec, &stream->row_buffer);
  if (status == 0)
    status = stream_pool_buffer_get(conn, SV_POOL_TILES, &conn->stream_spec, &stream->tile_buffer);
  follow_default(stream);
  *out = stream;
  return status;
}

VL_ERROR_CODE stream_close(Server_Stream *stream, int32_t reset)
{
  if (!stream)
    return kStreamNotFound;
  give_buffers_back(stream);
  if (stream->buffered)
    DB_stream_flush_buffered_inserts(stream->dbms_stream);
  VLS_free_row_pointers(&stream->row);
  // A plug-in filter runs over the stream's own insert or query: that
  // operation ends too, so that no DBMS state outlives its columns.
  VL_ERROR_CODE status = stream->plugin.ssa_loaded ? ssa_stream_close(stream, 0) : 0;
  const VL_ERROR_CODE extent = write_grown_extent(stream, "stream_close");
  if (status == 0)
    status = extent;
  analyze_loaded_table(stream);
  DB_stream_close(stream->dbms_stream, reset, 0);
  free_row_definitions(stream);
  drop_operation(stream);
  stream->error = VL_ERROR{};
  stream->error_from_connection = 0;
  if (reset) {
    free_filters(stream);
    stream->buffered = 0;
    stream->logfile_id = -1;
    if (stream->primary.active) {
      stream_unlock_filter_state(stream);
      stream->primary.refresh_mode = SV_STATE_FOLLOW_DEFAULT;
    }
    if (stream->difference.active)
      stream->difference.refresh_mode = SV_STATE_FOLLOW_DEFAULT;
    stream->difference_kind = 0;
    stream->lock_only = 0;
  }
  stream->blob_pending = 0;
  close_open_log(stream);
  stream->query_prepared = 0;
  stream->active_operation = 0;
  stream->row.num_columns = 0;
  stream->row.num_params = 0;
  stream->id_range_size = 0;
  stream->most_ids = 0;
  stream->executed = 0;
  stream->rows_written = 0;
  return status;
}

VL_ERROR_CODE stream_free(Server_Connection *conn, int32_t stream_id)
{
  Server_Stream **link = &conn->streams;
  while (*link && (*link)->stream_id != stream_id)
    link = &(*link)->next;
  Server_Stream *stream = *link;
  if (!stream)
    return kStreamNotFound;
  *link = stream->next;
  give_buffers_back(stream);
  VLS_free_row_pointers(&stream->row);
  VL_ERROR_CODE status = 0;
  if (stream->plugin.ssa_library)
    status = ssa_stream_close(stream, 1);
  else
    status = write_grown_extent(stream, "stream_free");
  analyze_loaded_table(stream);
  free_row_definitions(stream);
  release_dbms_stream(stream);
  free_filters(stream);
  drop_operation(stream);
  free_selections(stream);
  close_open_log(stream);
  std::free(stream);
  --conn->stream_count;
  return status;
}

void free_server_streams(Server_Connection *conn)
{
  stream_pool_destroy(conn);
  while (Server_Stream *stream = conn->streams) {
    conn->streams = stream->next;
    if (stream->plugin.ssa_library)
      ssa_stream_close(stream, 1);
    else
      write_grown_extent(stream, "stream_free");
    VLS_free_row_pointers(&stream->row);
    free_row_definitions(stream);
    release_dbms_stream(stream);
    free_filters(stream);
    drop_operation(stream);
    free_selections(stream);
    close_open_log(stream);
    std::free(stream);
  }
  conn->stream_count = 0;
}

void destroy_server_streams(Server_Connection *conn)
{
  free_server_streams(conn);
  std::free(conn->state_slot.state.lineage);
  conn->state_slot = SV_STATE_SELECTION{};
}

VL_ERROR_CODE stream_check_active_layers(Server_Connection *conn, int32_t layer_id)
{
  for (const Server_Stream *at = conn->streams; at; at = at->next) {
    for (int16_t i = 0; at->column_layers && i < at->row.num_columns; ++i)
      if (at->column_layers[i] && at->column_layers[i]->layer_id == layer_id)
        return -21;
  }
  return 0;
}

VL_ERROR_CODE stream_check_active_table(Server_Connection *conn, const VL_REGINFO *registration)
{
  for (const Server_Stream *at = conn->streams; at; at = at->next)
    if (at->registration_id != 0 && at->registration_id == registration->reg_id)
      return -329;
  return 0;
}

void free_filters(Server_Stream *stream)
{
  VLS_free_filter_array(stream->num_filters, stream->filters);
  stream->filters = nullptr;
  stream->num_filters = 0;
}

} // extern "C"

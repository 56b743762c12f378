// Binding a plug-in to a stream and running rows through its entry points.
#include "plugins/plugin_host.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "gk_coordref.h"
#include "gks_shape.h"
#include "main/server_connection.h"
#include "main/svr_loop.h"
#include "plugins/plugin_service.h"
#include "versions/row_locks.h"
#include "vlm_channel_records.h"
#include "vlm_client_routines.h"
#include "vlm_compressed_feature.h"
#include "vlm_shape.h"
#include "vlm_write_ops.h"

namespace
{

enum Entry { kInit, kDescribe, kExec, kFetch, kClose, kFreeDescription, kLastError };

constexpr int32_t kShapeType = 8;
constexpr int16_t kNullValue = 1;
constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr VL_ERROR_CODE kNoMemory = -12;
// "Operation is invalid for this stream": no plug-in is open on it.
constexpr VL_ERROR_CODE kNoPlugin = -128;
constexpr int32_t kAnnotationAndCad = VL_ENTITY_ANNOTATION | VL_ENTITY_CAD;
constexpr int32_t kCoordrefChanged = 0x10000000;

template <typename F> F entry(const SV_PLUGIN &plugin, Entry which)
{
  return reinterpret_cast<F>(plugin.ssa_functions[which]);
}

VL_ERROR_CODE memory_status(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL || status == -13 ? kNoMemory : status;
}

// -188 with the plug-in's status and last error text: after `message` when
// there is one, else as the message.
VL_ERROR_CODE plugin_failed(Server_Stream *stream, const char *message, int32_t result)
{
  char text[SSA_ERROR_TEXT_SIZE] = "";
  if (auto last = entry<SSA_GET_LAST_ERROR_FUNC>(stream->plugin, kLastError))
    last(text);
  text[sizeof text - 1] = '\0';
  VL_ERROR &error = stream->error;
  error = VL_ERROR{};
  error.vlm_error = SSA_ERROR_CALL;
  error.ext_error = result;
  if (message != nullptr) {
    std::snprintf(error.err_msg1, sizeof error.err_msg1, "%s", message);
    std::snprintf(error.err_msg2, sizeof error.err_msg2, "%s", text);
  } else {
    std::snprintf(error.err_msg1, sizeof error.err_msg1, "%.*s",
                  static_cast<int>(sizeof error.err_msg1 - 1), text);
  }
  return SSA_ERROR_CALL;
}

// Unloads after a failure, keeping the failure's error record.
VL_ERROR_CODE unload_after(Server_Stream *stream, VL_ERROR_CODE status)
{
  VL_ERROR ignored{};
  VLS_unload_ssa(&stream->plugin, &ignored);
  if (stream->error.vlm_error == 0)
    stream->error.vlm_error = status;
  return status;
}

// Each shape input's coordinate reference, answered with the status of
// making its shape whole.
VL_ERROR_CODE read_shape_coordrefs(Server_Connection *conn, const VL_INPUT_DESC *inputs,
                                   void **values, int16_t count)
{
  for (int16_t i = 0; i < count; ++i) {
    if (inputs[i].vlm_type != kShapeType)
      continue;
    auto *shape = static_cast<VL_SHAPE *>(values[i]);
    if (CH_read_coordref(conn->channel, shape->geometry.coordRef) != 0)
      return kNetworkError;
    VL_ERROR_CODE status = VLS_rebuild_transmitted_coordsys(shape->geometry.coordRef);
    if (status == 0)
      status = memory_status(VLS_feature_uncompress(0, shape));
    clntret(conn->channel, status);
    if (status != 0)
      return status;
  }
  return 0;
}

VL_ERROR_CODE load(Server_Connection *conn, Server_Stream *stream, const char *name)
{
  SV_PLUGIN &plugin = stream->plugin;
  if (plugin.ssa_library != nullptr && std::strcmp(plugin.ssa_name, name) == 0) {
    plugin.ssa_loaded = 1;
    return 0;
  }
  VL_ERROR ignored{};
  VLS_unload_ssa(&plugin, &ignored);
  if (const VL_ERROR_CODE status = VLS_load_ssa(&plugin, conn->home_path, name, &stream->error);
      status != 0)
    return status;
  const VL_ERROR_CODE status =
      locate_ssa_functions(&plugin, SSA_FUNCTION_COUNT, SSA_FUNC_NAMES, &conn->error_log);
  if (status != 0) {
    std::snprintf(stream->error.err_msg1, sizeof stream->error.err_msg1,
                  "A function of plug-in %s is missing.", name);
    return unload_after(stream, status);
  }
  return 0;
}

SSA_STREAM_INFO stream_info(const Server_Connection *conn, const Server_Stream *stream)
{
  SSA_STREAM_INFO info{};
  info.stream_spec = conn->stream_spec;
  info.logfile = stream->logfile_id;
  info.log_flag = stream->logfile_only;
  if (stream->dbms_stream != nullptr)
    DB_stream_get_rowlocking(stream->dbms_stream, &info.row_locking);
  info.filters = stream->filters;
  info.num_filters = stream->num_filters;
  info.write_mode = stream->buffered;
  info.state_id = stream->primary.active ? stream->primary.state.id : 0;
  info.difference_id = stream->difference.active ? stream->difference.state.id : 0;
  info.difference_type = stream->difference_kind;
  return info;
}

bool is_live_shape(const Row_Pointers &row, int16_t column)
{
  return row.columns[column].vlm_type == kShapeType && row.values != nullptr &&
         row.values[column] != nullptr &&
         (row.indicators == nullptr || row.indicators[column] != kNullValue);
}

} // namespace

extern "C" VL_ERROR_CODE init_SSA(Server_Connection *conn, Server_Stream *stream,
                                  const VL_INPUT_DESC *inputs, void **values, const char *name,
                                  int16_t count, VL_COORDREF *coordref)
{
  if (const VL_ERROR_CODE status = read_shape_coordrefs(conn, inputs, values, count); status != 0)
    return status;
  if (const VL_ERROR_CODE status = load(conn, stream, name); status != 0)
    return status;
  SV_PLUGIN &plugin = stream->plugin;
  if (plugin.ssa_connection == nullptr || plugin.ssa_channel == nullptr) {
    if (const VL_ERROR_CODE status = ssa_connect_plugin(conn, &plugin, &stream->error); status != 0)
      return unload_after(stream, status);
  }
  const SSA_STREAM_INFO info = stream_info(conn, stream);
  std::vector<int32_t> words(2 * static_cast<size_t>(count > 0 ? count : 0));
  for (int16_t i = 0; i < count; ++i) {
    words[2 * static_cast<size_t>(i)] = inputs[i].vlm_type;
    words[2 * static_cast<size_t>(i) + 1] = inputs[i].size;
  }
  char message[SSA_NAME_SIZE + 64];
  const int32_t started = entry<SSA_INIT_FUNC>(plugin, kInit)(
      &plugin.ssa_handle, plugin.ssa_connection, count, words.data(), values,
      stream->row.num_columns, stream->row.columns, &info, coordref);
  if (started != 0) {
    std::snprintf(message, sizeof message, "Error while calling SSA_init() function in %s.", name);
    return unload_after(stream, plugin_failed(stream, message, started));
  }
  if (stream->row.columns == nullptr || stream->row.num_columns == 0) {
    int16_t columns = 0;
    VL_COLUMN_DEF *definitions = nullptr;
    const int32_t described = entry<SSA_DESCRIBE_FUNC>(plugin, kDescribe)(
        plugin.ssa_handle, plugin.ssa_connection, &columns, &definitions);
    if (described != 0) {
      std::snprintf(message, sizeof message, "Error while calling SSA_describe() function in %s.",
                    name);
      return unload_after(stream, plugin_failed(stream, message, described));
    }
    stream->row.num_columns = columns;
    stream->row.columns = definitions;
    plugin.ssa_described = 1;
  }
  return 0;
}

extern "C" VL_ERROR_CODE SSA_stream_execute(Server_Stream *stream, int32_t flag)
{
  SV_PLUGIN &plugin = stream->plugin;
  Row_Pointers &row = stream->row;
  if (!plugin.ssa_loaded)
    return kNoPlugin;
  if (stream->active_operation || stream->ssa_mode == SV_SSA_MODE_WRITE) {
    for (int16_t i = 0; i < row.num_columns; ++i) {
      if (!is_live_shape(row, i))
        continue;
      auto *shape = static_cast<VL_SHAPE *>(row.values[i]);
      if (const VL_ERROR_CODE status = VLS_feature_uncompress(0, shape); status != 0)
        return memory_status(status);
      GksShapeSetActive(&shape->geometry);
    }
  }
  const int32_t result = entry<SSA_EXEC_FUNC>(plugin, kExec)(
      plugin.ssa_handle, plugin.ssa_connection, row.values, row.indicators, flag);
  if (result == 0 || result == SSA_NO_MORE_ROWS)
    return result;
  return plugin_failed(stream, nullptr, result);
}

extern "C" VL_ERROR_CODE SSA_stream_fetch(Server_Stream *stream)
{
  SV_PLUGIN &plugin = stream->plugin;
  Row_Pointers &row = stream->row;
  if (!plugin.ssa_loaded)
    return kNoPlugin;
  const int32_t result = entry<SSA_FETCH_FUNC>(plugin, kFetch)(
      plugin.ssa_handle, plugin.ssa_connection, row.values, row.indicators);
  if (result == SSA_NO_MORE_ROWS)
    return result;
  if (result != 0)
    return plugin_failed(stream, nullptr, result);
  VL_ERROR_CODE status = 0;
  for (int16_t i = 0; i < row.num_columns && status == 0; ++i) {
    if (!is_live_shape(row, i))
      continue;
    auto *shape = static_cast<VL_SHAPE *>(row.values[i]);
    const int32_t flags = VLS_shape_compression_flags(shape);
    status = VLS_allocate_for_compression(shape, flags, shape);
    if (status == 0)
      status = VLS_feature_compress(shape, flags);
    status = memory_status(status);
    plugin.ssa_shape_flags = flags & kAnnotationAndCad;
    const VL_COORDREF *reference = shape->geometry.coordRef;
    if (status == 0 && reference != nullptr && plugin.ssa_coordref != nullptr &&
        !GkCoordRefIsEqual(reference, plugin.ssa_coordref)) {
      plugin.ssa_shape_flags |= kCoordrefChanged;
      status = GkCoordRefDuplicate(reference, plugin.ssa_coordref) == 0 ? 0 : kNoMemory;
    }
  }
  return status;
}

extern "C" VL_ERROR_CODE ssa_stream_close(Server_Stream *stream, int32_t final)
{
  SV_PLUGIN &plugin = stream->plugin;
  if (plugin.ssa_library == nullptr)
    return 0;
  if (plugin.ssa_loaded)
    entry<SSA_CLOSE_FUNC>(plugin, kClose)(plugin.ssa_handle, plugin.ssa_connection, final);
  if (plugin.ssa_described) {
    VLS_free_row_pointers(&stream->row);
    entry<SSA_FREE_DESCRIPTION_FUNC>(plugin, kFreeDescription)(stream->row.columns);
    stream->row.columns = nullptr;
    stream->row.num_columns = 0;
    plugin.ssa_described = 0;
  }
  plugin.ssa_loaded = 0;
  plugin.ssa_shape_flags = 0;
  stream->ssa_mode = SV_SSA_MODE_NONE;
  if (final)
    return VLS_unload_ssa(&plugin, &stream->error);
  GkCoordRefFree(plugin.ssa_coordref);
  if (GkCoordRefCreate(&plugin.ssa_coordref) != 0)
    plugin.ssa_coordref = nullptr;
  return 0;
}

extern "C" void VLS_set_ssa_stream_error(void) {}

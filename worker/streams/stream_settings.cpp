// The connection's stream buffer settings and the transfer counters
// of the row buffers sent.
#include <cstdint>

#include "main/server_connection.h"
#include "streams/stream_requests.h"

namespace
{

constexpr VL_ERROR_CODE kInvalidParameter = -66;
constexpr VL_ERROR_CODE kAboveConfiguration = -159;

// An obsolete field outside 0..its configured value is stored 0, with a
// warning and no error.
void ignore_obsolete(Server_Connection *conn, int32_t &field, int32_t limit, const char *name)
{
  if (field >= 0 && field <= limit)
    return;
  field = 0;
  VLS_print_vlmerr(&conn->error_log, 0,
                   "\nWarning: \"%s\" is an obsolete parameter.\nModification of this parameter "
                   "has been ignored.\n",
                   name);
}

} // namespace

extern "C" {

VL_ERROR_CODE set_stream_spec(Server_Connection *conn, const VL_STREAM_SPEC *given)
{
  const VL_STREAM_SPEC &current = conn->stream_spec;
  VL_STREAM_SPEC settings = *given;
  auto keep = [](int32_t &field, int32_t value) {
    if (field == 0)
      field = value;
  };
  keep(settings.min_size, current.min_size);
  keep(settings.max_size, current.max_size);
  keep(settings.min_objects, current.min_objects);
  keep(settings.max_array_size, current.max_array_size);
  keep(settings.attribute_bytes, current.attribute_bytes);
  keep(settings.shape_point_bytes, current.shape_point_bytes);
  keep(settings.blob_bytes, current.blob_bytes);
  keep(settings.max_bytes_per_blob, current.max_bytes_per_blob);
  keep(settings.raster_buffer_size, current.raster_buffer_size);
  if (settings.min_size < 0 || settings.max_size < 0 || settings.min_size > settings.max_size ||
      settings.min_objects < 0 || settings.max_array_size < 0 || settings.attribute_bytes < 0 ||
      settings.shape_point_bytes < 0 || settings.stream_pool_size < 0 ||
      settings.raster_buffer_size < 0)
    return kInvalidParameter;
  const VL_STREAM_SPEC &limits = conn->stream_spec_limits;
  if (settings.max_array_size > limits.max_array_size ||
      settings.attribute_bytes > limits.attribute_bytes ||
      settings.shape_point_bytes > limits.shape_point_bytes)
    return kAboveConfiguration;
  ignore_obsolete(conn, settings.blob_bytes, limits.blob_bytes, "blob_bytes");
  ignore_obsolete(conn, settings.max_bytes_per_blob, limits.max_bytes_per_blob,
                  "max_bytes_per_blob");
  conn->stream_spec = settings;
  return 0;
}

void update_buffer_stats(Server_Stream *stream)
{
  Server_Connection *conn = stream->connection;
  if (!conn->pinfo || !stream->row_buffer)
    return;
  const SB_Buffer *buffer = stream->row_buffer->rows;
  pinfo_record_t &counters = *conn->pinfo;
  if (SB_is_out_of_band(buffer)) {
    ++counters.fb_partial;
  } else if (!SB_is_empty(buffer)) {
    ++counters.fb_count;
    counters.fb_fcount += SB_get_object_count(buffer);
    counters.fb_kbytes += static_cast<int32_t>(SB_get_bytes_used(buffer) * 0.0009765625 + 0.5);
  } else {
    return;
  }
  if (conn->sm_server)
    SM_pinfo_update(conn->sm_server, conn->pinfo);
}

} // extern "C"

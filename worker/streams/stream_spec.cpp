// The connection's stream buffer specification and the transfer counters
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
  VL_STREAM_SPEC spec = *given;
  auto keep = [](int32_t &field, int32_t value) {
    if (field == 0)
      field = value;
  };
  keep(spec.min_size, current.min_size);
  keep(spec.max_size, current.max_size);
  keep(spec.min_objects, current.min_objects);
  keep(spec.max_array_size, current.max_array_size);
  keep(spec.attribute_bytes, current.attribute_bytes);
  keep(spec.shape_point_bytes, current.shape_point_bytes);
  keep(spec.blob_bytes, current.blob_bytes);
  keep(spec.max_bytes_per_blob, current.max_bytes_per_blob);
  keep(spec.raster_buffer_size, current.raster_buffer_size);
  if (spec.min_size < 0 || spec.max_size < 0 || spec.min_size > spec.max_size ||
      spec.min_objects < 0 || spec.max_array_size < 0 || spec.attribute_bytes < 0 ||
      spec.shape_point_bytes < 0 || spec.stream_pool_size < 0 || spec.raster_buffer_size < 0)
    return kInvalidParameter;
  const VL_STREAM_SPEC &limits = conn->stream_spec_limits;
  if (spec.max_array_size > limits.max_array_size ||
      spec.attribute_bytes > limits.attribute_bytes ||
      spec.shape_point_bytes > limits.shape_point_bytes)
    return kAboveConfiguration;
  ignore_obsolete(conn, spec.blob_bytes, limits.blob_bytes, "blob_bytes");
  ignore_obsolete(conn, spec.max_bytes_per_blob, limits.max_bytes_per_blob, "max_bytes_per_blob");
  conn->stream_spec = spec;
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

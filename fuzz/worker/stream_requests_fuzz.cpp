// The worker's handlers of the stream requests that set streams up, run
// statistics and bind plug-ins, reading what a client sent: byte 0 picks
// the channel (bit 0: XDR), the client's release (bit 1: before the query
// information record) and a small MAXBLOBSIZE (bit 2); the rest is a run
// of stream requests, served until a read fails or another code arrives.
// The connection has one stream (id 1); the operations are scripted (no
// plug-in is ever loaded); the replies are drained.
#include "request_session.h"

#include <cstdint>

#include "main/handlers/stream_setup_operations.h"
#include "streams/stream_parameters.h"
#include "vlm_channel_values.h"
#include "vlm_filter_values.h"

namespace
{

bool served(int32_t code)
{
  switch (code) {
  case 49:
  case 53:
  case 55:
  case 56:
  case 57:
  case 59:
  case 61:
  case 64:
  case 65:
  case 126:
  case 127:
  case 189:
  case 190:
  case 191:
  case 204:
  case 214:
  case 256:
    return true;
  default:
    return false;
  }
}

VL_COLUMN_DEF columns[2] = {{"ID", 2, 4, 0, 0, 3}, {"IMAGE", 9, 4, 0, 1, 3}};

// Every set-up succeeds and leaves two columns, one of them a raster.
VL_ERROR_CODE set_up(Server_Stream *stream)
{
  stream->row.num_columns = 2;
  stream->row.columns = columns;
  return 0;
}

void script_operations()
{
  SV_STREAM_SETUP_OPERATIONS &o = SV_stream_setup_operations;
  o.prepare_sql = [](Server_Stream *s, const char *) { return set_up(s); };
  o.init_query = [](Server_Stream *s, VL_QUERYINFO *) { return set_up(s); };
  o.query_logfile = o.init_query;
  o.send_query_results = [](CHANLSYS *c, Server_Stream *) { return CH_write_long(c, 0); };
  // Accepted constraints belong to the stream; this one has no use for them.
  o.set_spatial_constraints = [](Server_Stream *, int16_t, int16_t count, VL_FILTER *filters) {
    VLS_free_filter_array(count, filters);
    return VL_ERROR_CODE{0};
  };
  // The statistics answer empty figures.
  o.stream_calculate_layer_envelope = [](Server_Stream *, VL_QUERYINFO *, VL_ENVELOPE *,
                                         double *, double *) { return VL_ERROR_CODE{0}; };
  o.stream_calculate_layer_stats = [](Server_Stream *, VL_QUERYINFO *, VL_LAYER_STATS *) {
    return VL_ERROR_CODE{0};
  };
  o.stream_calculate_table_stats = [](Server_Stream *, const char *, int32_t, VL_QUERYINFO *,
                                      int32_t, int32_t *, VL_STATS *) { return VL_ERROR_CODE{0}; };
  o.init_fetch_row = [](CHANLSYS *, Server_Stream *s, const char *, int32_t, int16_t, char **) {
    return set_up(s);
  };
  o.send_fetch_row_data = o.send_query_results;
  o.init_insert_table = [](Server_Stream *s, const char *, int16_t, char **) { return set_up(s); };
  o.init_update_table = [](Server_Stream *s, const char *, int16_t, char **, const char *) {
    return set_up(s);
  };
  o.init_set_row = [](Server_Stream *s, const char *, int32_t, int16_t, char **) {
    return set_up(s);
  };
  o.init_update_row = o.init_insert_table;
  o.init_update_ordered = [](Server_Stream *s, const char *, const int32_t *, int32_t, int16_t,
                             char **) { return set_up(s); };
  o.query_rowid_by_uuid = [](Server_Stream *, const char *, const char *, const char *, int32_t,
                             uint32_t *, VL_LOGINFO *) { return VL_ERROR_CODE{0}; };
  o.stream_close = [](Server_Stream *, int32_t) { return VL_ERROR_CODE{0}; };
  o.registration_get_by_name = [](Registration_Cache *, const char *, VL_REGINFO *registration) {
    registration->reg_id = 7;
    registration->flags = 0x2;
    registration->rowid_column[0] = 'R';
    return VL_ERROR_CODE{0};
  };
  o.stream_raster_column_id = [](Server_Connection *, Server_Stream *, const char *,
                                 const VL_COLUMN_DEF *, int32_t *id) {
    *id = 3;
    return VL_ERROR_CODE{0};
  };
  o.init_SSA = [](Server_Connection *, Server_Stream *, const VL_INPUT_DESC *, void **,
                  const char *, int16_t, VL_COORDREF *) { return VL_ERROR_CODE{-183}; };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool scripted = [] {
    script_operations();
    return true;
  }();
  (void)scripted;
  Server_Stream stream{};
  const int result = vlm_fuzz::serve_requests(
      data, size,
      [&](Server_Connection &conn, uint8_t flags) {
        conn.max_blob_size = (flags & 4) ? 64 : 1000000;
        conn.peer_release = (flags & 2) ? 88000 : 91003;
        stream.stream_id = 1;
        stream.connection = &conn;
        conn.streams = &stream;
      },
      served);
  stream_release_parameters(&stream);
  return result;
}

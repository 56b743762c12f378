// The extent of a layer's shapes (envelope and z range): of the whole
// layer or the rows a where clause selects, of the features a log file
// lists, of the rows of a stream's query.
#include "connection/request_frame.h"
#include "schema/layers/layer_names.h"
#include "schema/layers/stream_query_checks.h"
#include "vlm_channel_records.h"
#include "vlm_command.h"
#include "vlm_layer_api.h"

using namespace request_frame;

namespace
{

// A construct given with a negative table count or a name longer than
// the wire carries (-66), or counted tables that are not there (-65).
VL_ERROR_CODE construct_ok(const CHANLSYS *channel, const VL_SQL_CONSTRUCT *construct)
{
  if (construct == nullptr)
    return 0;
  if (construct->num_tables < 0)
    return invalid_value;
  if (construct->num_tables > 0 && construct->tables == nullptr)
    return invalid_pointer;
  return CH_construct_fits(channel, construct) != 0 ? 0 : invalid_value;
}

// A NULL construct travels as an empty one.
VL_ERROR_CODE construct_sent(CHANLSYS *channel, const VL_SQL_CONSTRUCT *construct)
{
  const VL_SQL_CONSTRUCT empty{};
  return sent(CH_write_construct(channel, construct != nullptr ? construct : &empty));
}

// The envelope, then the z range into the cells that are given.
VL_ERROR_CODE read_extent(CHANLSYS *channel, VL_ENVELOPE *e, LFLOAT *minz, LFLOAT *maxz)
{
  double lowest = 0, highest = 0;
  if (CH_read_lfloat(channel, &e->minx) != 0 || CH_read_lfloat(channel, &e->miny) != 0 ||
      CH_read_lfloat(channel, &e->maxx) != 0 || CH_read_lfloat(channel, &e->maxy) != 0 ||
      CH_read_lfloat(channel, &lowest) != 0 || CH_read_lfloat(channel, &highest) != 0)
    return network_error;
  if (minz != nullptr)
    *minz = lowest;
  if (maxz != nullptr)
    *maxz = highest;
  return 0;
}

bool has_where_clause(const VL_SQL_CONSTRUCT *construct)
{
  return construct != nullptr && construct->where != nullptr && construct->where[0] != '\0';
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_layer_calculate_extent_API(VL_CONNECTION *handle, const char *table,
                                            const char *column, int32_t use_index, VL_ENVELOPE *e,
                                            LFLOAT *minz, LFLOAT *maxz,
                                            const VL_SQL_CONSTRUCT *construct)
{
  return run(
      handle, LayerGetEnvelope,
      [&] {
        if (const VL_ERROR_CODE status = layer_names::checked(table, column); status != 0)
          return status;
        if (e == nullptr)
          return invalid_pointer;
        if (use_index != 0 && has_where_clause(construct))
          return invalid_value;
        return construct_ok(handle->channel, construct);
      },
      [&](CHANLSYS *channel) {
        if (const VL_ERROR_CODE status = layer_names::sent(channel, table, column); status != 0)
          return status;
        if (CH_write_long(channel, use_index) != 0)
          return network_error;
        return construct_sent(channel, construct);
      },
      [&](CHANLSYS *channel) { return read_extent(channel, e, minz, maxz); });
}

VL_ERROR_CODE VL_log_calculate_extent_API(VL_CONNECTION *handle, const char *logname,
                                          VL_ENVELOPE *e, LFLOAT *minz, LFLOAT *maxz,
                                          const VL_SQL_CONSTRUCT *construct)
{
  return run(
      handle, GetEnvelopeByLog,
      [&] {
        return logname == nullptr || e == nullptr ? invalid_pointer
                                                  : construct_ok(handle->channel, construct);
      },
      [&](CHANLSYS *channel) {
        if (CH_write_string(channel, logname) != 0)
          return network_error;
        return construct_sent(channel, construct);
      },
      [&](CHANLSYS *channel) { return read_extent(channel, e, minz, maxz); });
}

VL_ERROR_CODE VL_stream_calculate_layer_extent_API(VL_STREAM *stream,
                                                   const VL_QUERYINFO *query_info, VL_ENVELOPE *e,
                                                   LFLOAT *minz, LFLOAT *maxz)
{
  return stream_query::run(
      stream, StreamCalcLayerEnvelope, query_info,
      [&] {
        if (const VL_ERROR_CODE status = VLS_query_info_ok(query_info); status != 0)
          return status;
        if (query_info->construct == nullptr)
          return invalid_pointer;
        if (query_info->num_columns != 0)
          return invalid_value;
        if (const VL_ERROR_CODE status = stream_query::tables_ok(query_info); status != 0)
          return status;
        if (e == nullptr)
          return invalid_pointer;
        return stream_query::idle(*stream);
      },
      [&](CHANLSYS *channel) { return read_extent(channel, e, minz, maxz); });
}

} // extern "C"

// One row fetched by its row id without a query (request 57).
#include "connection/fetch/fetch_steps.h"
#include "connection/stream/stream_members.h"

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_compressed_feature.h"
#include "vlm_fetch_api.h"
#include "vlm_fetch_ops.h"
#include "vlm_request.h"
#include "vlm_row_transfer.h"

#include <cstdlib>
#include <cstring>

using namespace fetchsteps;

namespace
{

constexpr int16_t largest_column_count = 256;
constexpr size_t longest_table_name = 226;

VL_ERROR_CODE check(const VL_STREAM &stream, const char *table, int32_t feature_id,
                    int16_t num_attributes, char *const *columns)
{
  if (feature_id <= 0 || num_attributes < 1 || num_attributes > largest_column_count)
    return invalid_value;
  if (table == nullptr)
    return invalid_pointer;
  if (table[0] == '\0' || std::strlen(table) > longest_table_name)
    return invalid_value;
  if (columns == nullptr || columns[0] == nullptr)
    return invalid_pointer;
  for (int16_t i = 0; i < num_attributes; ++i) {
    if (columns[i] == nullptr)
      return invalid_pointer;
    if (columns[i][0] == '\0')
      return invalid_value;
  }
  return stream.state >= VL_STREAM_STATE_SET_UP ? stream_in_progress : 0;
}

// The description of the row's columns: definitions, and per shape
// column its mask and coordinate reference.
VL_ERROR_CODE read_description(VL_STREAM &stream)
{
  CHANLSYS *channel = stream.connection->channel;
  Row_Pointers &row = stream.row;
  if (const int status = CH_read_column_def(channel, &row.num_columns, &row.columns); status != 0)
    return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : -1;
  if (row.num_columns < 0)
    row.num_columns = 0;
  if (streams::allocate_column_records(stream) != 0)
    return out_of_memory;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    if (CH_read_long(channel, &stream.column_shape_flags[i]) != 0)
      return network_error;
    if (const GK_ERROR_CODE made = GkCoordRefCreate(&stream.column_coordrefs[i]);
        made != GK_SUCCESS)
      return VLS_map_shape_error_to_client(made);
    if (const int read = CH_read_coordref(channel, stream.column_coordrefs[i]); read != 0)
      return read == VLS_NO_MEMORY_INTERNAL ? out_of_memory : network_error;
    if (const VL_ERROR_CODE status = VLS_rebuild_transmitted_coordsys(stream.column_coordrefs[i]);
        status != 0)
      return status;
  }
  return 0;
}

// The row's value storage, shapes with their records, and the row.
VL_ERROR_CODE read_row(VL_STREAM &stream)
{
  Row_Pointers &row = stream.row;
  if (const VL_ERROR_CODE status = client_status(VLS_allocate_row_pointers(&row, 0)); status != 0)
    return status;
  for (int16_t i = 0; i < row.num_columns; ++i)
    if (row.columns[i].vlm_type == VL_SHAPE_TYPE)
      if (const VL_ERROR_CODE status = prepare_shape_value(static_cast<VL_SHAPE *>(row.storage[i]),
                                                           stream.column_shape_flags[i], false);
          status != 0)
        return status;
  return client_status(VLS_read_out_of_band_row(stream.connection->channel, &row, 1));
}

VL_ERROR_CODE fetch_row(VL_STREAM &stream, const char *table, int32_t feature_id,
                        int16_t num_attributes, char **columns)
{
  if (const VL_ERROR_CODE status = check(stream, table, feature_id, num_attributes, columns);
      status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, FetchRow); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_string(channel, table) != 0 || CH_write_long(channel, feature_id) != 0 ||
      CH_write_short(channel, num_attributes) != 0)
    return network_error;
  for (int16_t i = 0; i < num_attributes; ++i)
    if (CH_write_dynamic_string(channel, columns[i]) != 0)
      return network_error;
  int32_t status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  streams::release_result(stream);
  if (const VL_ERROR_CODE read = read_description(stream); read != 0)
    return read;
  // A row only logged, or only locked, is not sent.
  const bool no_row = stream.logfile_only != 0 || stream.row_locking != 0;
  if (!no_row)
    if (const VL_ERROR_CODE read = read_row(stream); read != 0)
      return read;
  stream.operation = VL_STREAM_OP_FETCH_ROW;
  stream.state = no_row ? VL_STREAM_STATE_FINISHED : VL_STREAM_STATE_FETCHING;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_fetch_row_API(VL_STREAM *stream, const char *table,
                                                 int32_t feature_id, int16_t num_attributes,
                                                 char **columns)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, fetch_row(*stream, table, feature_id, num_attributes, columns),
                           1);
}

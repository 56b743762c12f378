// Looking up the row ids of a table's rows by their UUIDs into a new log
// file.
#include "connection/query/query_steps.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_query_api.h"
#include "vlm_request.h"

#include <cstring>

using namespace querysteps;

namespace
{

constexpr VL_ERROR_CODE invalid_loginfo = -249;
constexpr char kLogTag[4] = {'L', 'o', 'G', '\0'};

VL_ERROR_CODE check(const VL_STREAM &stream, int32_t num_uuids, char *const *uuid_array,
                    const VL_LOGINFO *loginfo)
{
  if (num_uuids <= 0)
    return invalid_value;
  if (uuid_array == nullptr)
    return invalid_pointer;
  for (int32_t i = 0; i < num_uuids; ++i) {
    if (uuid_array[i] == nullptr)
      return invalid_pointer;
    if (uuid_array[i][0] == '\0')
      return invalid_value;
  }
  if (VLS_loginfo_is_ok(loginfo) == 0)
    return invalid_loginfo;
  if (stream.state >= VL_STREAM_STATE_SET_UP)
    return stream_in_progress;
  return peer_release(stream) < release_90 ? not_supported : 0;
}

VL_ERROR_CODE query_rowids(VL_STREAM &stream, const char *table, const char *uuid_column,
                           int32_t num_uuids, char **uuid_array, uint32_t *not_found,
                           VL_LOGINFO *loginfo)
{
  if (const VL_ERROR_CODE status = check(stream, num_uuids, uuid_array, loginfo); status != 0)
    return status;
  if (table == nullptr || uuid_column == nullptr || not_found == nullptr)
    return invalid_pointer;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, QueryRowidByUuid); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_string(channel, table) != 0 || CH_write_string(channel, uuid_column) != 0 ||
      CH_write_long(channel, num_uuids) != 0)
    return network_error;
  for (int32_t i = 0; i < num_uuids; ++i)
    if (CH_write_string(channel, uuid_array[i]) != 0)
      return network_error;
  int32_t status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  std::memset(loginfo, 0, sizeof *loginfo);
  const VL_ERROR_CODE read = wire_status(CH_read_logfile(channel, loginfo));
  std::memcpy(loginfo->tag, kLogTag, sizeof kLogTag);
  if (read != 0)
    return read;
  // One bit a UUID: exactly the words that hold num_uuids bits.
  const int32_t words = static_cast<int32_t>((int64_t{num_uuids} + 31) / 32);
  std::memset(not_found, 0, static_cast<size_t>(words) * sizeof(uint32_t));
  for (int32_t i = 0; i < words; ++i)
    if (CH_read_ulong(channel, &not_found[i]) != 0)
      return network_error;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_query_rowid_by_uuid_API(VL_STREAM *stream, const char *table,
                                                           const char *uuid_column,
                                                           int32_t num_uuids, char **uuid_array,
                                                           uint32_t *not_found_bit_array,
                                                           VL_LOGINFO *loginfo)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream,
                           query_rowids(*stream, table, uuid_column, num_uuids, uuid_array,
                                        not_found_bit_array, loginfo),
                           1);
}

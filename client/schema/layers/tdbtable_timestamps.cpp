// The change counters that the worker keeps for versioned tables: one
// table's, or every table's. The connection's last error stays as it was
// unless the request fails.
#include "connection/request_frame.h"
#include "vlm_command.h"
#include "vlm_layer_api.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace request_frame;

namespace
{

constexpr VL_ERROR_CODE not_supported = -88;
constexpr int32_t last_release_without_timestamps = 90000;
// More versioned tables than a database holds: the count is refused.
constexpr int32_t largest_timestamp_list = 1 << 20;

VL_ERROR_CODE release_ok(const VL_CONNECTION &connection)
{
  return connection.release.release > last_release_without_timestamps ? 0 : not_supported;
}

// One entry: a table name longer than its field is refused.
VL_ERROR_CODE read_entry(CHANLSYS *channel, VL_TDBTABLE_TIMESTAMP *entry)
{
  char name[CH_STRING_BUFFER_SIZE];
  if (CH_read_string(channel, name) != 0 ||
      CH_read_ulong(channel, &entry->last_modified_count) != 0)
    return network_error;
  const size_t length = strnlen(name, sizeof entry->table_name);
  if (length == sizeof entry->table_name)
    return network_error;
  std::memcpy(entry->table_name, name, length + 1);
  return 0;
}

// The list after request 251's status. The array that cannot be had is
// -13 with the list read and dropped.
VL_ERROR_CODE read_list(CHANLSYS *channel, VL_TDBTABLE_TIMESTAMP **timestamps,
                        int32_t *num_timestamps)
{
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0 || count > largest_timestamp_list)
    return network_error;
  *num_timestamps = count;
  if (count <= 0)
    return 0;
  auto *list = static_cast<VL_TDBTABLE_TIMESTAMP *>(
      std::calloc(static_cast<size_t>(count), sizeof(VL_TDBTABLE_TIMESTAMP)));
  if (list == nullptr) {
    *num_timestamps = 0;
    for (int32_t i = 0; i < count; ++i) {
      VL_TDBTABLE_TIMESTAMP dropped{};
      if (read_entry(channel, &dropped) != 0)
        return network_error;
    }
    return client_memory;
  }
  *timestamps = list;
  for (int32_t i = 0; i < count; ++i)
    if (const VL_ERROR_CODE status = read_entry(channel, &list[i]); status != 0)
      return status;
  return 0;
}

// The request frame without the clearing of the last error.
template <typename Checks, typename Send, typename Answer>
VL_ERROR_CODE run_keeping_error(VL_CONNECTION *connection, CH_COMMAND_CODE code, Checks checks,
                                Send send, Answer answer)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  CHANLSYS *channel = connection->channel;
  VL_ERROR_CODE status = checks();
  if (status == 0)
    status = release_ok(*connection);
  if (status == 0)
    status = VLS_srvr_command(channel, code);
  if (status == 0)
    status = send(channel);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = network_error;
  if (status == 0)
    status = answer(channel);
  return VLS_connection_return(connection, status, 1);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_tdbtable_get_timestamp_API(VL_CONNECTION *connection,
                                            VL_TDBTABLE_TIMESTAMP *timestamp)
{
  return run_keeping_error(
      connection, TDBTableGetTimestamp,
      [&] {
        if (timestamp == nullptr)
          return invalid_pointer;
        return timestamp->table_name[0] == '\0' ? invalid_value : 0;
      },
      [&](CHANLSYS *channel) {
        return sent(CH_write_string(
            channel, std::string(timestamp->table_name,
                                 strnlen(timestamp->table_name, sizeof timestamp->table_name))
                         .c_str()));
      },
      [&](CHANLSYS *channel) {
        return sent(CH_read_ulong(channel, &timestamp->last_modified_count));
      });
}

VL_ERROR_CODE VL_tdbtable_get_timestamp_list_API(VL_CONNECTION *connection,
                                                 VL_TDBTABLE_TIMESTAMP **timestamps,
                                                 int32_t *num_timestamps)
{
  return run_keeping_error(
      connection, TDBTableGetTimestampList,
      [&] { return timestamps == nullptr || num_timestamps == nullptr ? invalid_pointer : 0; },
      [](CHANLSYS *) { return 0; },
      [&](CHANLSYS *channel) { return read_list(channel, timestamps, num_timestamps); });
}

void VL_tdbtable_free_timestamp_list_API(VL_TDBTABLE_TIMESTAMP *timestamps)
{
  std::free(timestamps);
}

} // extern "C"

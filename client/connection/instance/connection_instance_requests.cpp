// The instance's locks, statistics, users and status as the worker of an
// open connection reports them, and pausing or resuming the instance
// through it.
#include "connection/record_list_block.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_instance_api.h"
#include "vlm_objectlock_api.h"
#include "vlm_xdr_record_lists.h"

#include <cstdlib>
#include <cstring>

using request_frame::client_memory;
using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::network_error;

namespace
{

constexpr VL_ERROR_CODE release_too_old = -88;
constexpr int32_t instance_requests_release = 90000;

VL_ERROR_CODE release_check(const VL_CONNECTION *connection)
{
  return connection->release.release < instance_requests_release ? release_too_old : 0;
}

VL_ERROR_CODE nothing_sent(CHANLSYS *)
{
  return 0;
}

// Reads the count, then a list that must repeat it. The result is the
// count when it is 0 or negative (the worker's status), with *count 0.
template <typename Block, typename Allocate, typename Read, typename Release>
VL_ERROR_CODE read_counted(CHANLSYS *channel, Allocate allocate, Read read, Release release,
                           Block *list, int32_t *count)
{
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return network_error;
  if (announced <= 0)
    return announced;
  // No list of the instance is longer; a larger count is a broken answer.
  if (announced > XDR_MAX_LOCK_LIST)
    return network_error;
  Block block = allocate(announced);
  if (block == nullptr)
    return client_memory;
  int32_t received = announced;
  const VL_ERROR_CODE status = read(channel, block, announced, &received);
  if (status != 0 || received != announced) {
    release(block, announced);
    return status == -999 ? client_memory : network_error;
  }
  *list = block;
  *count = announced;
  return 0;
}

template <typename T>
VL_ERROR_CODE instance_list(VL_CONNECTION *connection, CH_COMMAND_CODE code,
                            VL_ERROR_CODE (*read_list)(CHANLSYS *, T *, int32_t *), T **list,
                            int32_t *count)
{
  return request_frame::run(
      connection, code,
      [&] {
        if (list == nullptr || count == nullptr)
          return invalid_pointer;
        *list = nullptr;
        *count = 0;
        return release_check(connection);
      },
      nothing_sent,
      [&](CHANLSYS *channel) {
        return read_counted(
            channel,
            [](int32_t announced) {
              return static_cast<T *>(std::calloc(static_cast<size_t>(announced), sizeof(T)));
            },
            [read_list](CHANLSYS *from, T *records, int32_t, int32_t *received) {
              return read_list(from, records, received);
            },
            [](T *records, int32_t) { std::free(records); }, list, count);
      });
}

} // namespace

extern "C" VL_ERROR_CODE VL_connection_get_instance_layerlocks_API(
    VL_CONNECTION *connection, VL_INSTANCE_LOCK **lock_list_addr, int32_t *lock_count_addr)
{
  return instance_list(connection, GetAllLayerLocks, CH_read_vl_instance_layer_lock_list,
                       lock_list_addr, lock_count_addr);
}

extern "C" VL_ERROR_CODE VL_connection_get_instance_statelocks_API(
    VL_CONNECTION *connection, VL_INSTANCE_STATE_LOCK **lock_list_addr, int32_t *lock_count_addr)
{
  return instance_list(connection, GetAllStateLocks, CH_read_vl_instance_state_lock_list,
                       lock_list_addr, lock_count_addr);
}

extern "C" VL_ERROR_CODE VL_connection_get_instance_tablelocks_API(
    VL_CONNECTION *connection, VL_INSTANCE_TABLE_LOCK **lock_list_addr, int32_t *lock_count_addr)
{
  return instance_list(connection, GetAllTableLocks, CH_read_vl_instance_table_lock_list,
                       lock_list_addr, lock_count_addr);
}

extern "C" VL_ERROR_CODE VL_connection_get_instance_versionlocks_API(
    VL_CONNECTION *connection, VL_INSTANCE_VERSION_LOCK **lock_list_addr, int32_t *lock_count_addr)
{
  return instance_list(connection, GetAllVersionLocks, CH_read_vl_instance_version_lock_list,
                       lock_list_addr, lock_count_addr);
}

extern "C" VL_ERROR_CODE VL_connection_get_instance_statistics_API(
    VL_CONNECTION *connection, VL_INSTANCE_STATS **stats_list_addr, int32_t *stats_count_addr)
{
  return instance_list(connection, GetAllUserStatistics, CH_read_vl_instance_statistics_lock_list,
                       stats_list_addr, stats_count_addr);
}

extern "C" VL_ERROR_CODE VL_connection_get_instance_users_API(VL_CONNECTION *connection,
                                                              VL_INSTANCE_USER **user_list_addr,
                                                              int32_t *user_count_addr)
{
  return instance_list(connection, GetAllUsersList, CH_read_vl_instance_user_list, user_list_addr,
                       user_count_addr);
}

extern "C" VL_ERROR_CODE VL_connection_get_instance_objectlocks_API(
    VL_CONNECTION *connection, VL_OBJECTLOCKINFO ***lock_list_addr, int32_t *lock_count_addr)
{
  return request_frame::run(
      connection, GetAllObjectLocks,
      [&] {
        if (lock_list_addr == nullptr || lock_count_addr == nullptr)
          return invalid_pointer;
        *lock_list_addr = nullptr;
        *lock_count_addr = 0;
        return release_check(connection);
      },
      nothing_sent,
      [&](CHANLSYS *channel) {
        const VL_ERROR_CODE status = read_counted(
            channel,
            [](int32_t announced) {
              return record_list::allocate<VL_OBJECTLOCKINFO>(announced,
                                                              VLS_initialize_objectlockinfo);
            },
            [](CHANLSYS *from, VL_OBJECTLOCKINFO **block, int32_t announced, int32_t *received) {
              return CH_read_object_lock_list(from, record_list::records(block, announced),
                                              received);
            },
            record_list::release<VL_OBJECTLOCKINFO>, lock_list_addr, lock_count_addr);
        // A native image carries the worker's tag bytes: the records are
        // made live again.
        for (int32_t i = 0; status == 0 && i < *lock_count_addr; ++i)
          std::memcpy((*lock_list_addr)[i]->tag, "ObL", 4);
        return status;
      });
}

extern "C" VL_ERROR_CODE VL_connection_get_instance_status_API(VL_CONNECTION *connection,
                                                               VL_INSTANCE_STATUS *status)
{
  return request_frame::run(
      connection, GetInstanceStatus,
      [&] { return status == nullptr ? invalid_pointer : release_check(connection); }, nothing_sent,
      [&](CHANLSYS *channel) {
        return CH_read_vl_instance_status(channel, status) == 0 ? VL_ERROR_CODE{0}
                                                                : release_too_old;
      });
}

extern "C" VL_ERROR_CODE VL_connection_instance_control_API(VL_CONNECTION *connection,
                                                            int32_t option)
{
  int32_t value = 0;
  return request_frame::run(
      connection, InstanceControl,
      [&] {
        if (option == 0)
          return invalid_pointer;
        if (option == VL_INSTANCE_CONTROL_PAUSE)
          value = VL_INSTANCE_BLOCKING;
        else if (option == VL_INSTANCE_CONTROL_RESUME)
          value = VL_INSTANCE_ACCEPTING;
        else
          return invalid_value;
        return release_check(connection);
      },
      [&](CHANLSYS *channel) {
        return CH_write_long(channel, value) == 0 ? VL_ERROR_CODE{0} : release_too_old;
      },
      request_frame::nothing);
}

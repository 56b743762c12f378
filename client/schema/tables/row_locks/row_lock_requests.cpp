// Row-lock requests of a table: adding and removing locks on row ids, and
// the two lock listings.
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_row_lock_api.h"
#include "vlm_xdr_values.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using request_frame::client_memory;
using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::network_error;
using request_frame::no_memory_internal;

namespace
{

constexpr size_t user_slot = 32;

VL_ERROR_CODE change(VL_CONNECTION *handle, CH_COMMAND_CODE code, const char *table,
                     int32_t num_locks, const int32_t *row_ids, int32_t state_id,
                     int32_t *failed_row)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (code == RowLockAdd && failed_row != nullptr)
    *failed_row = 0;
  VL_ERROR_CODE status = 0;
  if (table == nullptr || row_ids == nullptr)
    status = invalid_pointer;
  else if (*table == '\0' || num_locks < 1)
    status = invalid_value;
  if (status != 0)
    return VLS_connection_return(handle, status, 1);
  if (failed_row != nullptr)
    *failed_row = 0;
  CHANLSYS *channel = handle->channel;
  status = VLS_srvr_command(channel, code);
  if (status == 0 &&
      (CH_write_string(channel, table) != 0 || CH_write_long(channel, num_locks) != 0 ||
       CH_write_fid_array(channel, row_ids, num_locks) != 0 ||
       CH_write_long(channel, state_id) != 0 || CH_read_long(channel, &status) != 0))
    status = network_error;
  if (status != 0 && status != network_error) {
    int32_t failed = 0;
    if (CH_read_long(channel, &failed) != 0)
      status = network_error;
    else if (failed_row != nullptr)
      *failed_row = failed;
  }
  return VLS_connection_return(handle, status, 1);
}

// Reads `count` row ids and drops them, in pieces no XDR array exceeds.
VL_ERROR_CODE drain_ids(CHANLSYS *channel, int32_t count)
{
  std::vector<int32_t> piece;
  try {
    piece.resize(static_cast<size_t>(count < XDR_MAX_FID_ARRAY ? count : XDR_MAX_FID_ARRAY));
  } catch (...) {
    return network_error;
  }
  for (int32_t done = 0; done < count; done += XDR_MAX_FID_ARRAY) {
    const int32_t chunk = count - done < XDR_MAX_FID_ARRAY ? count - done : XDR_MAX_FID_ARRAY;
    if (CH_read_fid_array(channel, piece.data(), chunk) != 0)
      return network_error;
  }
  return 0;
}

VL_ERROR_CODE drain_names(CHANLSYS *channel, int32_t count)
{
  for (int32_t i = 0; i < count; ++i) {
    char *name = nullptr;
    const VL_ERROR_CODE status = CH_read_dynamic_string(channel, &name);
    std::free(name);
    if (status != 0)
      return status == no_memory_internal ? status : network_error;
  }
  return 0;
}

// The row ids of a listing into a new array; a list that cannot be held
// is read and dropped (-13), the names after it too when `names` is set.
VL_ERROR_CODE read_ids(CHANLSYS *channel, int32_t count, bool names, int32_t **row_ids)
{
  int32_t *ids = record_list::within_announced_bound(count, sizeof(int32_t))
                     ? static_cast<int32_t *>(std::malloc(sizeof(int32_t) * count))
                     : nullptr;
  if (ids == nullptr) {
    VL_ERROR_CODE status = drain_ids(channel, count);
    if (status == 0 && names)
      status = drain_names(channel, count);
    return status == 0 ? client_memory : status;
  }
  *row_ids = ids;
  return CH_read_fid_array(channel, ids, count) == 0 ? 0 : network_error;
}

// The user names of a listing: one block of the pointers and a 32-byte
// slot per name; a longer name is cut to 31 characters.
VL_ERROR_CODE read_names(CHANLSYS *channel, int32_t count, char ***user_names)
{
  const size_t entry = sizeof(char *) + user_slot;
  char **block = record_list::within_announced_bound(count, entry)
                     ? static_cast<char **>(std::calloc(static_cast<size_t>(count), entry))
                     : nullptr;
  if (block == nullptr) {
    const VL_ERROR_CODE status = drain_names(channel, count);
    return status == 0 ? client_memory : status;
  }
  *user_names = block;
  char *slots = reinterpret_cast<char *>(block + count);
  for (int32_t i = 0; i < count; ++i) {
    char *name = nullptr;
    const VL_ERROR_CODE status = CH_read_dynamic_string(channel, &name);
    if (status != 0) {
      std::free(name);
      return status == no_memory_internal ? status : network_error;
    }
    block[i] = slots + user_slot * static_cast<size_t>(i);
    if (name != nullptr)
      std::strncpy(block[i], name, user_slot - 1);
    std::free(name);
  }
  return 0;
}

VL_ERROR_CODE listing(VL_CONNECTION *handle, CH_COMMAND_CODE code, const char *table,
                      const char *user, int32_t *num_locks, int32_t **row_ids, char ***user_names)
{
  if (num_locks != nullptr)
    *num_locks = 0;
  if (row_ids != nullptr)
    *row_ids = nullptr;
  if (user_names != nullptr)
    *user_names = nullptr;
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  const bool by_user = code == RowLockGetByUser;
  VL_ERROR_CODE status = 0;
  if (num_locks == nullptr || row_ids == nullptr || (!by_user && user_names == nullptr) ||
      table == nullptr || (by_user && user == nullptr))
    status = invalid_pointer;
  else if (*table == '\0' || (by_user && *user == '\0'))
    status = invalid_value;
  if (status != 0)
    return VLS_connection_return(handle, status, 1);
  CHANLSYS *channel = handle->channel;
  status = VLS_srvr_command(channel, code);
  if (status == 0 &&
      (CH_write_string(channel, table) != 0 || (by_user && CH_write_string(channel, user) != 0) ||
       CH_read_long(channel, &status) != 0))
    status = network_error;
  int32_t count = 0;
  if (status == 0 && CH_read_long(channel, &count) != 0)
    status = network_error;
  if (status == 0 && count > 0) {
    *num_locks = count;
    status = read_ids(channel, count, !by_user, row_ids);
    if (status == 0 && !by_user)
      status = read_names(channel, count, user_names);
    if (status == client_memory) {
      std::free(*row_ids);
      *row_ids = nullptr;
      *num_locks = 0;
    }
  }
  return VLS_connection_return(handle, status, 1);
}

} // namespace

extern "C" VL_ERROR_CODE VL_table_add_rowlocks_API(VL_CONNECTION *handle, const char *table,
                                                   int32_t num_locks, const int32_t *row_ids,
                                                   int32_t state_ID, int32_t *failed_rowID)
{
  return change(handle, RowLockAdd, table, num_locks, row_ids, state_ID, failed_rowID);
}

extern "C" VL_ERROR_CODE VL_table_remove_rowlocks_API(VL_CONNECTION *handle, const char *table,
                                                      int32_t num_locks, const int32_t *row_ids,
                                                      int32_t state_ID, int32_t *failed_rowID)
{
  return change(handle, RowLockRemove, table, num_locks, row_ids, state_ID, failed_rowID);
}

extern "C" VL_ERROR_CODE VL_table_get_rowlocks_API(VL_CONNECTION *handle, const char *table,
                                                   int32_t *num_locks, int32_t **row_ids,
                                                   char ***user_names)
{
  return listing(handle, RowLockGet, table, nullptr, num_locks, row_ids, user_names);
}

extern "C" VL_ERROR_CODE VL_table_get_rowlocks_by_user_API(VL_CONNECTION *handle, const char *table,
                                                           const char *user_name,
                                                           int32_t *num_locks, int32_t **row_ids)
{
  return listing(handle, RowLockGetByUser, table, user_name, num_locks, row_ids, nullptr);
}

extern "C" void VL_table_free_rowlocks_list_API(int32_t num_locks, int32_t *row_ids,
                                                char **user_names)
{
  if (num_locks <= 0)
    return;
  std::free(row_ids);
  std::free(user_names);
}

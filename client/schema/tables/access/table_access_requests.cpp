// Grants, schema locks and row-id ranges of a table.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "schema/tables/table_checks.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_lock_types.h"
#include "vlm_table_access_api.h"
#include "vlm_wire_tables.h"

#include <cstdlib>
#include <cstring>

using request_frame::all_sent;
using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

constexpr VL_ERROR_CODE bad_login_user = -9;
constexpr VL_ERROR_CODE invalid_lock_mode = -34;
constexpr size_t longest_user = 31;

// A table for a grant: -65 none, else the table-name rule.
VL_ERROR_CODE granted_table(const char *table)
{
  return table == nullptr ? invalid_pointer : table_checks::table_name(table);
}

// A grantee: -65 none, -9 empty, blanks only or longer than 31.
VL_ERROR_CODE grantee(const char *user)
{
  if (user == nullptr)
    return invalid_pointer;
  const size_t length = strnlen(user, longest_user + 1);
  if (length == 0 || length > longest_user || user[std::strspn(user, " ")] == '\0')
    return bad_login_user;
  return 0;
}

// A table of the lock and id requests: -65 none, -66 empty.
VL_ERROR_CODE named(const char *table)
{
  if (table == nullptr)
    return invalid_pointer;
  return table[0] == '\0' ? invalid_value : VL_ERROR_CODE{0};
}

} // namespace

extern "C" VL_ERROR_CODE VL_table_grant_access_API(VL_CONNECTION *handle, const char *table,
                                                   int32_t privilege, int32_t grant,
                                                   const char *user)
{
  return run(
      handle, TableGrantAccess,
      [&] {
        if (const VL_ERROR_CODE status = granted_table(table); status != 0)
          return status;
        return grantee(user);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_long(channel, privilege) == 0 &&
                        CH_write_short(channel, static_cast<int16_t>(grant != 0 ? 1 : 0)) == 0 &&
                        CH_write_string(channel, user) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_revoke_access_API(VL_CONNECTION *handle, const char *table,
                                                    int32_t privilege, const char *user)
{
  return run(
      handle, TableRevokeAccess,
      [&] {
        if (const VL_ERROR_CODE status = granted_table(table); status != 0)
          return status;
        return grantee(user);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_long(channel, privilege) == 0 &&
                        CH_write_string(channel, user) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_lock_API(VL_CONNECTION *handle, const char *table,
                                           int32_t lock_mode)
{
  return run(
      handle, TableLock,
      [&] {
        if (const VL_ERROR_CODE status = named(table); status != 0)
          return status;
        return lock_mode == VL_TABLE_SHARED_SCHEMA_LOCK ||
                       lock_mode == VL_TABLE_EXCLUSIVE_SCHEMA_LOCK
                   ? VL_ERROR_CODE{0}
                   : invalid_lock_mode;
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_long(channel, lock_mode) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_free_lock_API(VL_CONNECTION *handle, const char *table)
{
  return run(
      handle, TableFreeLock, [&] { return named(table); },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, table)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_table_get_locks_API(VL_CONNECTION *handle, const char *table,
                                                int32_t *lock_count, VL_TABLE_LOCK **lock_list)
{
  if (lock_count != nullptr)
    *lock_count = 0;
  if (lock_list != nullptr)
    *lock_list = nullptr;
  return run(
      handle, TableGetLocks,
      [&] {
        if (lock_count == nullptr || lock_list == nullptr)
          return invalid_pointer;
        return named(table);
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, table)); },
      [&](CHANLSYS *channel) {
        return record_list::read_lock_list(channel, CH_read_vl_table_lock_list, lock_count,
                                           lock_list);
      });
}

extern "C" void VL_table_free_locks_API(VL_TABLE_LOCK *lock_list, int32_t lock_count)
{
  if (lock_list != nullptr && lock_count >= 0)
    std::free(lock_list);
}

extern "C" VL_ERROR_CODE VL_table_get_ids_API(VL_CONNECTION *handle, const char *table,
                                              int32_t num_ids, int32_t *start_id, int32_t *id_count)
{
  return run(
      handle, RowIdsGetRangeByName,
      [&] {
        if (start_id == nullptr || id_count == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = named(table); status != 0)
          return status;
        return num_ids <= 0 ? invalid_value : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_long(channel, num_ids) == 0);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_read_long(channel, start_id) == 0 &&
                        CH_read_long(channel, id_count) == 0);
      });
}

extern "C" VL_ERROR_CODE VL_table_return_ids_API(VL_CONNECTION *handle, const char *table,
                                                 int32_t start_id, int32_t ids_returned)
{
  return run(
      handle, RowIdsReturnRangeByName,
      [&] {
        if (const VL_ERROR_CODE status = named(table); status != 0)
          return status;
        return start_id < 0 || ids_returned <= 0 ? invalid_value : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_long(channel, start_id) == 0 &&
                        CH_write_long(channel, ids_returned) == 0);
      },
      nothing);
}

// Version requests: create, alter, move to a state, rename, delete,
// describe by name or id, list, and version locks.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_record_checks.h"
#include "vlm_version_api.h"
#include "vlm_wire_tables.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using request_frame::all_sent;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

constexpr VL_ERROR_CODE invalid_name = -171;
constexpr VL_ERROR_CODE invalid_state = -181;
constexpr VL_ERROR_CODE invalid_version_id = -298;

bool too_long(const char *name)
{
  return strnlen(name, VL_VERSION_NAME_MAX + 1) > VL_VERSION_NAME_MAX;
}

// A version named in a request: not null (-65), not too long (-66).
VL_ERROR_CODE name_ok(const char *name)
{
  if (name == nullptr)
    return request_frame::invalid_pointer;
  return too_long(name) ? request_frame::invalid_value : 0;
}

// A live record fit to send.
VL_ERROR_CODE record_ok(const VL_VERSIONINFO *version)
{
  if (const VL_ERROR_CODE status = VLS_version_info_ok(version); status != 0)
    return status;
  return VLS_verify_version(version);
}

// Reads a version into a live record, which stays live whatever arrives.
VL_ERROR_CODE read_version(CHANLSYS *channel, VL_VERSIONINFO *version)
{
  const VL_ERROR_CODE status = CH_read_version(channel, version);
  std::memcpy(version->tag, "VeR", 4);
  return sent(status);
}

// A request that sends a version's name and answers its status.
VL_ERROR_CODE by_name(VL_CONNECTION *handle, CH_COMMAND_CODE code, const char *name)
{
  return run(
      handle, code, [&] { return name_ok(name); },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, name)); }, nothing);
}

} // namespace

extern "C" VL_ERROR_CODE VL_version_create_API(VL_CONNECTION *handle, const VL_VERSIONINFO *version,
                                               int16_t unique_name, VL_VERSIONINFO *result_version)
{
  return run(
      handle, VersionCreate,
      [&] {
        if (const VL_ERROR_CODE status = VLS_version_info_ok(version); status != 0)
          return status;
        if (const VL_ERROR_CODE status = VLS_version_info_ok(result_version); status != 0)
          return status;
        return VLS_verify_version(version);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_version(channel, version) == 0 &&
                        CH_write_short(channel, unique_name) == 0);
      },
      [&](CHANLSYS *channel) { return read_version(channel, result_version); });
}

extern "C" VL_ERROR_CODE VL_version_alter_API(VL_CONNECTION *handle, const VL_VERSIONINFO *version)
{
  return run(
      handle, VersionAlter, [&] { return record_ok(version); },
      [&](CHANLSYS *channel) { return sent(CH_write_version(channel, version)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_version_change_state_API(VL_CONNECTION *handle,
                                                     const VL_VERSIONINFO *version,
                                                     int32_t new_state_id)
{
  return run(
      handle, VersionChangeState,
      [&] {
        if (const VL_ERROR_CODE status = record_ok(version); status != 0)
          return status;
        return new_state_id < 0 ? invalid_state : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_version(channel, version) == 0 &&
                        CH_write_long(channel, new_state_id) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_version_rename_API(VL_CONNECTION *handle, const char *old_name,
                                               const char *new_name)
{
  return run(
      handle, VersionRename,
      [&] {
        if (old_name == nullptr || new_name == nullptr)
          return request_frame::invalid_pointer;
        return too_long(new_name) || too_long(old_name) ? invalid_name : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, old_name) == 0 &&
                        CH_write_string(channel, new_name) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_version_delete_API(VL_CONNECTION *handle, const char *version)
{
  return by_name(handle, VersionDelete, version);
}

extern "C" VL_ERROR_CODE VL_version_get_info_API(VL_CONNECTION *handle, const char *name,
                                                 VL_VERSIONINFO *version)
{
  return run(
      handle, VersionGet,
      [&] {
        if (const VL_ERROR_CODE status = VLS_version_info_ok(version); status != 0)
          return status;
        return name_ok(name);
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, name)); },
      [&](CHANLSYS *channel) { return read_version(channel, version); });
}

extern "C" VL_ERROR_CODE VL_version_get_info_by_id_API(VL_CONNECTION *handle, int32_t id,
                                                       VL_VERSIONINFO *version)
{
  return run(
      handle, VersionGetById,
      [&] { return id <= 0 ? invalid_version_id : VLS_version_info_ok(version); },
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, id)); },
      [&](CHANLSYS *channel) { return read_version(channel, version); });
}

extern "C" VL_ERROR_CODE VL_version_get_info_list_API(VL_CONNECTION *handle,
                                                      const char *where_clause,
                                                      VL_VERSIONINFO ***version_list,
                                                      int32_t *count)
{
  return run(
      handle, VersionGetList,
      [&] {
        return version_list == nullptr || count == nullptr ? request_frame::invalid_pointer
                                                           : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return sent(CH_write_dynamic_string(channel, where_clause != nullptr ? where_clause : ""));
      },
      [&](CHANLSYS *channel) {
        return record_list::read_announced(
            channel, VLS_initialize_versioninfo,
            [channel](VL_VERSIONINFO *records, int32_t *received) {
              return CH_read_version_list(channel, records, received);
            },
            [channel](int32_t announced) {
              return list_drain::plain(channel, announced, CH_read_version);
            },
            [](VL_VERSIONINFO *record) { std::memcpy(record->tag, "VeR", 4); },
            [](VL_VERSIONINFO *) {}, version_list, count);
      });
}

extern "C" void VL_version_free_info_list_API(int32_t count, VL_VERSIONINFO **version_list)
{
  record_list::release(version_list, count);
}

extern "C" VL_ERROR_CODE VL_version_lock_API(VL_CONNECTION *handle, const char *version,
                                             int32_t lock_mode)
{
  return run(
      handle, VersionLock,
      [&] {
        if (const VL_ERROR_CODE status = name_ok(version); status != 0)
          return status;
        return lock_mode == VL_VERSION_SHARED_LOCK || lock_mode == VL_VERSION_EXCLUSIVE_LOCK
                   ? VL_ERROR_CODE{0}
                   : request_frame::invalid_value;
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, version) == 0 &&
                        CH_write_short(channel, static_cast<int16_t>(lock_mode)) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_version_free_lock_API(VL_CONNECTION *handle, const char *version)
{
  return by_name(handle, VersionUnlock, version);
}

extern "C" VL_ERROR_CODE VL_version_get_locks_API(VL_CONNECTION *handle, const char *version,
                                                  int32_t *num_locks, VL_VERSION_LOCK **locks)
{
  return run(
      handle, VersionGetLocks,
      [&] {
        if (const VL_ERROR_CODE status = name_ok(version); status != 0)
          return status;
        if (num_locks == nullptr || locks == nullptr)
          return request_frame::invalid_pointer;
        *num_locks = 0;
        *locks = nullptr;
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, version)); },
      [&](CHANLSYS *channel) {
        return record_list::read_lock_list(channel, CH_read_vl_version_lock_list, num_locks, locks);
      });
}

extern "C" void VL_version_free_locks_API(VL_VERSION_LOCK *lock_list, int32_t lock_count)
{
  if (lock_list != nullptr && lock_count >= 0)
    std::free(lock_list);
}

// Object lock requests: take a lock, release it, list the locks that match
// an example.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_objectlock_api.h"

#include <cstring>

using request_frame::all_sent;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

extern "C" VL_ERROR_CODE VL_objectlock_lock_API(VL_CONNECTION *handle,
                                                const VL_OBJECTLOCKINFO *objectlock,
                                                int32_t lock_mode)
{
  return run(
      handle, ObjectLockLock,
      [&] {
        if (const VL_ERROR_CODE status = VLS_objectlock_info_ok(objectlock); status != 0)
          return status;
        return lock_mode == VL_OBJECTLOCK_SHARED_LOCK || lock_mode == VL_OBJECTLOCK_EXCLUSIVE_LOCK
                   ? VL_ERROR_CODE{0}
                   : request_frame::invalid_value;
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_object_lock(channel, objectlock) == 0 &&
                        CH_write_short(channel, static_cast<int16_t>(lock_mode)) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_objectlock_free_lock_API(VL_CONNECTION *handle,
                                                     const VL_OBJECTLOCKINFO *objectlock)
{
  return run(
      handle, ObjectLockUnlock, [&] { return VLS_objectlock_info_ok(objectlock); },
      [&](CHANLSYS *channel) { return sent(CH_write_object_lock(channel, objectlock)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_objectlock_get_list_API(VL_CONNECTION *handle,
                                                    const VL_OBJECTLOCKINFO *example,
                                                    VL_OBJECTLOCKINFO ***lock_list, int32_t *count)
{
  return run(
      handle, ObjectLockGetList,
      [&] {
        if (lock_list == nullptr || count == nullptr)
          return request_frame::invalid_pointer;
        return example == nullptr ? VL_ERROR_CODE{0} : VLS_objectlock_info_ok(example);
      },
      [&](CHANLSYS *channel) {
        VL_OBJECTLOCKINFO fresh{};
        VLS_initialize_objectlockinfo(&fresh);
        return sent(CH_write_object_lock(channel, example != nullptr ? example : &fresh));
      },
      [&](CHANLSYS *channel) {
        return record_list::read_announced(
            channel, VLS_initialize_objectlockinfo,
            [channel](VL_OBJECTLOCKINFO *records, int32_t *received) {
              return CH_read_object_lock_list(channel, records, received);
            },
            [channel](int32_t announced) {
              return list_drain::plain(channel, announced, CH_read_object_lock);
            },
            // A native image carries the worker's tag bytes: the record is
            // made live again.
            [](VL_OBJECTLOCKINFO *record) { std::memcpy(record->tag, "ObL", 4); },
            [](VL_OBJECTLOCKINFO *) {}, lock_list, count);
      });
}

extern "C" void VL_objectlock_free_list_API(int32_t count, VL_OBJECTLOCKINFO **objectlock_list)
{
  record_list::release(objectlock_list, count);
}

// Object lock info records: constructor, copy, free and accessors.
#include "vlm_objectlock_api.h"

#include <cstdlib>
#include <cstring>

static_assert(sizeof(VL_OBJECTLOCKINFO) == 56);

namespace
{

constexpr char kLiveTag[4] = {'O', 'b', 'L', '\0'};
constexpr char kFreedTag[4] = {'l', 'B', 'o', '\0'};
constexpr VL_ERROR_CODE not_live = -293;
constexpr VL_ERROR_CODE invalid_pointer = -65;

// The checks every accessor starts with: a connection in the process, a
// live record, an output.
VL_ERROR_CODE usable(const VL_OBJECTLOCKINFO *objectlock, const void *output)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_objectlock_info_ok(objectlock); status != 0)
    return status;
  return output == nullptr ? invalid_pointer : 0;
}

template <typename Get>
VL_ERROR_CODE get(const VL_OBJECTLOCKINFO *objectlock, int32_t *value, Get field)
{
  const VL_ERROR_CODE status = usable(objectlock, value);
  if (status == 0)
    *value = field(*objectlock);
  return status;
}

template <typename Set> VL_ERROR_CODE set(VL_OBJECTLOCKINFO *objectlock, Set change)
{
  const VL_ERROR_CODE status = usable(objectlock, objectlock);
  if (status == 0)
    change(*objectlock);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_objectlock_info_ok(const VL_OBJECTLOCKINFO *objectlock)
{
  return objectlock != nullptr && std::memcmp(objectlock->tag, kLiveTag, sizeof kLiveTag) == 0
             ? 0
             : not_live;
}

extern "C" VL_ERROR_CODE VLS_initialize_objectlockinfo(VL_OBJECTLOCKINFO *objectlock)
{
  std::memcpy(objectlock->tag, kLiveTag, sizeof kLiveTag);
  objectlock->application = VL_OBJECTLOCK_APPLICATION_USER;
  objectlock->lock_type = VL_OBJECTLOCK_NO_LOCK_SET;
  return 0;
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_create_API(VL_OBJECTLOCKINFO **objectlock)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (objectlock == nullptr)
    return invalid_pointer;
  auto *record = static_cast<VL_OBJECTLOCKINFO *>(std::calloc(1, sizeof(VL_OBJECTLOCKINFO)));
  if (record == nullptr)
    return -12;
  VLS_initialize_objectlockinfo(record);
  *objectlock = record;
  return 0;
}

extern "C" void VL_objectlockinfo_free_API(VL_OBJECTLOCKINFO *objectlock)
{
  // A record already freed is left alone, so no record is freed twice.
  if (VLS_objectlock_info_ok(objectlock) != 0)
    return;
  std::memcpy(objectlock->tag, kFreedTag, sizeof kFreedTag);
  std::free(objectlock);
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_duplicate_API(const VL_OBJECTLOCKINFO *src_objectlock,
                                                         VL_OBJECTLOCKINFO *tgt_objectlock)
{
  VL_ERROR_CODE status = usable(src_objectlock, tgt_objectlock);
  if (status == 0)
    status = VLS_objectlock_info_ok(tgt_objectlock);
  if (status == 0 && src_objectlock != tgt_objectlock)
    std::memcpy(tgt_objectlock, src_objectlock, sizeof *tgt_objectlock);
  return status;
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_get_object_id_API(const VL_OBJECTLOCKINFO *objectlock,
                                                             int32_t *object_id)
{
  return get(objectlock, object_id, [](const VL_OBJECTLOCKINFO &r) { return r.object_id; });
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_get_object_type_API(const VL_OBJECTLOCKINFO *objectlock,
                                                               int32_t *object_type)
{
  return get(objectlock, object_type, [](const VL_OBJECTLOCKINFO &r) { return r.object_type; });
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_get_application_id(const VL_OBJECTLOCKINFO *objectlock,
                                                              int32_t *application_id)
{
  return get(objectlock, application_id, [](const VL_OBJECTLOCKINFO &r) { return r.application; });
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_get_lock_mode_API(const VL_OBJECTLOCKINFO *objectlock,
                                                             int32_t *lock_mode)
{
  return get(objectlock, lock_mode,
             [](const VL_OBJECTLOCKINFO &r) { return static_cast<int32_t>(r.lock_type); });
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_get_owner_API(const VL_OBJECTLOCKINFO *objectlock,
                                                         char *owner, int32_t *svrpid)
{
  VL_ERROR_CODE status = usable(objectlock, owner);
  if (status == 0 && svrpid == nullptr)
    status = invalid_pointer;
  if (status != 0)
    return status;
  // A native image may fill the field without a NUL: the copy ends inside.
  const size_t length = strnlen(objectlock->owner, sizeof objectlock->owner - 1);
  std::memcpy(owner, objectlock->owner, length);
  owner[length] = '\0';
  *svrpid = objectlock->pid;
  return 0;
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_set_object_id_API(VL_OBJECTLOCKINFO *objectlock,
                                                             int32_t object_id)
{
  return set(objectlock, [object_id](VL_OBJECTLOCKINFO &r) { r.object_id = object_id; });
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_set_object_type_API(VL_OBJECTLOCKINFO *objectlock,
                                                               int32_t object_type)
{
  return set(objectlock, [object_type](VL_OBJECTLOCKINFO &r) { r.object_type = object_type; });
}

extern "C" VL_ERROR_CODE VL_objectlockinfo_set_application_id(VL_OBJECTLOCKINFO *objectlock,
                                                              int32_t application_id)
{
  return set(objectlock,
             [application_id](VL_OBJECTLOCKINFO &r) { r.application = application_id; });
}

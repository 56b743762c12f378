// The public object lock operations, each passing the call to its implementation.
#include "vlm_objectlock_api.h"

extern "C" {

VL_ERROR_CODE VL_objectlockinfo_create(VL_OBJECTLOCKINFO **objectlock)
{
  return VL_objectlockinfo_create_API(objectlock);
}

void VL_objectlockinfo_free(VL_OBJECTLOCKINFO *objectlock)
{
  VL_objectlockinfo_free_API(objectlock);
}

VL_ERROR_CODE VL_objectlockinfo_duplicate(const VL_OBJECTLOCKINFO *src_objectlock,
                                          VL_OBJECTLOCKINFO *tgt_objectlock)
{
  return VL_objectlockinfo_duplicate_API(src_objectlock, tgt_objectlock);
}

VL_ERROR_CODE VL_objectlockinfo_get_object_id(const VL_OBJECTLOCKINFO *objectlock,
                                              int32_t *object_id)
{
  return VL_objectlockinfo_get_object_id_API(objectlock, object_id);
}

VL_ERROR_CODE VL_objectlockinfo_get_object_type(const VL_OBJECTLOCKINFO *objectlock,
                                                int32_t *object_type)
{
  return VL_objectlockinfo_get_object_type_API(objectlock, object_type);
}

VL_ERROR_CODE VL_objectlockinfo_get_lock_mode(const VL_OBJECTLOCKINFO *objectlock,
                                              int32_t *lock_mode)
{
  return VL_objectlockinfo_get_lock_mode_API(objectlock, lock_mode);
}

VL_ERROR_CODE VL_objectlockinfo_get_owner(const VL_OBJECTLOCKINFO *objectlock, char *owner,
                                          int32_t *svrpid)
{
  return VL_objectlockinfo_get_owner_API(objectlock, owner, svrpid);
}

VL_ERROR_CODE VL_objectlockinfo_set_object_id(VL_OBJECTLOCKINFO *objectlock, int32_t object_id)
{
  return VL_objectlockinfo_set_object_id_API(objectlock, object_id);
}

VL_ERROR_CODE VL_objectlockinfo_set_object_type(VL_OBJECTLOCKINFO *objectlock, int32_t object_type)
{
  return VL_objectlockinfo_set_object_type_API(objectlock, object_type);
}

VL_ERROR_CODE VL_objectlock_lock(VL_CONNECTION *handle, const VL_OBJECTLOCKINFO *objectlock,
                                 int32_t lock_mode)
{
  return VL_objectlock_lock_API(handle, objectlock, lock_mode);
}

VL_ERROR_CODE VL_objectlock_free_lock(VL_CONNECTION *handle, const VL_OBJECTLOCKINFO *objectlock)
{
  return VL_objectlock_free_lock_API(handle, objectlock);
}

VL_ERROR_CODE VL_objectlock_get_list(VL_CONNECTION *handle, const VL_OBJECTLOCKINFO *example,
                                     VL_OBJECTLOCKINFO ***lock_list, int32_t *count)
{
  return VL_objectlock_get_list_API(handle, example, lock_list, count);
}

void VL_objectlock_free_list(int32_t count, VL_OBJECTLOCKINFO **objectlock_list)
{
  VL_objectlock_free_list_API(count, objectlock_list);
}

} // extern "C"

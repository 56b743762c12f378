// The public operations of log info records, over the record functions.
#include "vlm_log_api.h"

#include <cstdlib>
#include <cstring>

extern "C" VL_ERROR_CODE VL_loginfo_create_API(VL_LOGINFO **loginfo)
{
  const VL_ERROR_CODE status = VLS_loginfo_create(loginfo);
  return status == VLS_NO_MEMORY_INTERNAL ? -13 : status;
}

extern "C" void VL_loginfo_free_API(VL_LOGINFO *loginfo)
{
  // A record already freed is left alone, so no record is freed twice.
  if (VLS_loginfo_is_ok(loginfo))
    VLS_loginfo_free(loginfo);
}

extern "C" VL_ERROR_CODE VL_loginfo_duplicate_API(const VL_LOGINFO *src_loginfo,
                                                  VL_LOGINFO *tgt_loginfo)
{
  return VLS_loginfo_duplicate(src_loginfo, tgt_loginfo);
}

extern "C" void VL_loginfo_free_list_API(VL_LOGINFO **loginfo_list, int32_t count)
{
  if (loginfo_list == nullptr || count <= 0 || !VLS_loginfo_is_ok(loginfo_list[0]))
    return;
  for (int32_t i = 0; i < count; ++i)
    if (loginfo_list[i] != nullptr)
      std::memcpy(loginfo_list[i]->tag, "gOl", 4);
  // The records share one block, which starts at the first.
  std::free(loginfo_list[0]);
  std::memset(loginfo_list, 0, sizeof(VL_LOGINFO *) * static_cast<size_t>(count));
  std::free(loginfo_list);
}

extern "C" VL_ERROR_CODE VL_loginfo_get_id_API(const VL_LOGINFO *loginfo, int32_t *log_id)
{
  return VLS_loginfo_get_id(loginfo, log_id);
}

extern "C" VL_ERROR_CODE VL_loginfo_get_name_API(const VL_LOGINFO *loginfo, char *name)
{
  return VLS_loginfo_get_name(loginfo, name);
}

extern "C" VL_ERROR_CODE VL_loginfo_get_target_object_API(const VL_LOGINFO *loginfo,
                                                          int32_t *target_type,
                                                          char *table_specifier,
                                                          char *spatial_column)
{
  return VLS_loginfo_get_target_object(loginfo, target_type, table_specifier, spatial_column);
}

extern "C" VL_ERROR_CODE VL_loginfo_get_delete_mode_API(const VL_LOGINFO *loginfo,
                                                        int32_t *delete_mode)
{
  return VLS_loginfo_get_delete_mode(loginfo, delete_mode);
}

extern "C" int32_t VL_loginfo_is_persistent_API(const VL_LOGINFO *loginfo)
{
  int32_t persistence = 0;
  return VLS_loginfo_get_persistence(loginfo, &persistence) == 0 &&
                 persistence == VL_LOG_PERSISTENCE_ON
             ? 1
             : 0;
}

extern "C" VL_ERROR_CODE VL_loginfo_set_name_API(VL_LOGINFO *loginfo, const char *name)
{
  return VLS_loginfo_set_name(loginfo, name);
}

extern "C" VL_ERROR_CODE VL_loginfo_set_target_object_API(VL_LOGINFO *loginfo, int32_t target_type,
                                                          const char *table_specifier,
                                                          const char *spatial_column)
{
  return VLS_loginfo_set_target_object(loginfo, target_type, table_specifier, spatial_column);
}

extern "C" VL_ERROR_CODE VL_loginfo_set_persistence_API(VL_LOGINFO *loginfo, int32_t is_persistent)
{
  return VLS_loginfo_set_persistence(loginfo, is_persistent != 0 ? VL_LOG_PERSISTENCE_ON
                                                                 : VL_LOG_PERSISTENCE_OFF);
}

extern "C" VL_ERROR_CODE VL_loginfo_set_delete_mode_API(VL_LOGINFO *loginfo, int32_t delete_mode)
{
  return VLS_loginfo_set_delete_mode(loginfo, delete_mode);
}

// Log-file information records: defaults, validity tag and accessors.
#include "vlm_loginfo.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

static_assert(sizeof(VL_REGINFO) == 536);
static_assert(sizeof(VL_LOGINFO) == 1344);
static_assert(offsetof(VL_LOGINFO, registration) == 512);
static_assert(offsetof(VL_LOGINFO, idtable_name) == 1116);

namespace
{

constexpr char kLiveTag[4] = {'L', 'o', 'G', '\0'};
constexpr char kFreedTag[4] = {'g', 'O', 'l', '\0'};
constexpr VL_ERROR_CODE kInvalidRecord = -249;

// The bits that a client setting keeps: persistence and delete mode.
constexpr int32_t kClientBits = VL_LOG_PERSISTENT | VL_LOG_DELETE_MODE;

bool loginfo_ok(const VL_LOGINFO *loginfo)
{
  return loginfo != nullptr && std::memcmp(loginfo->tag, kLiveTag, sizeof kLiveTag) == 0;
}

void loginfo_init(VL_LOGINFO *loginfo)
{
  std::memset(loginfo, 0, sizeof *loginfo);
  std::memcpy(loginfo->tag, kLiveTag, sizeof kLiveTag);
  loginfo->flags = VL_LOG_DELETE_MODE;
}

// Copies text into a field of `size` bytes, cutting it to size - 1.
template <size_t size> void copy_text(char (&field)[size], const char *text)
{
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

} // namespace

extern "C" int32_t VLS_loginfo_is_ok(const VL_LOGINFO *loginfo)
{
  return loginfo_ok(loginfo) ? 1 : 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_create(VL_LOGINFO **cell)
{
  if (cell == nullptr)
    return -65;
  *cell = static_cast<VL_LOGINFO *>(std::malloc(sizeof(VL_LOGINFO)));
  if (*cell == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  loginfo_init(*cell);
  return 0;
}

extern "C" void VLS_loginfo_free(VL_LOGINFO *loginfo)
{
  if (loginfo == nullptr)
    return;
  std::memcpy(loginfo->tag, kFreedTag, sizeof kFreedTag);
  std::free(loginfo);
}

extern "C" VL_ERROR_CODE VLS_loginfo_duplicate(const VL_LOGINFO *source, VL_LOGINFO *target)
{
  if (!loginfo_ok(source) || !loginfo_ok(target))
    return kInvalidRecord;
  if (source != target)
    std::memcpy(target, source, sizeof *target);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_get_id(const VL_LOGINFO *loginfo, int32_t *id)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if (id == nullptr)
    return -65;
  *id = loginfo->logfile_id;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_get_name(const VL_LOGINFO *loginfo, char *name)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if (name == nullptr)
    return -65;
  std::memcpy(name, loginfo->logfile_name, sizeof loginfo->logfile_name);
  name[VL_LOG_NAME_SIZE - 1] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_set_name(VL_LOGINFO *loginfo, const char *name)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if (name == nullptr)
    return -65;
  copy_text(loginfo->logfile_name, name);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_get_target_object(const VL_LOGINFO *loginfo, int32_t *kind,
                                                       char *table, char *column)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if (kind == nullptr || table == nullptr || column == nullptr)
    return -65;
  *kind = (loginfo->flags & VL_LOG_LAYER_TARGET) != 0 ? VL_LOG_TARGET_LAYER : VL_LOG_TARGET_TABLE;
  std::memcpy(table, loginfo->table_name, sizeof loginfo->table_name);
  table[VL_LOG_NAME_SIZE - 1] = '\0';
  std::memcpy(column, loginfo->spatial_column, sizeof loginfo->spatial_column);
  column[VL_LOG_COLUMN_SIZE - 1] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_set_target_object(VL_LOGINFO *loginfo, int32_t kind,
                                                       const char *table, const char *column)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if ((kind != VL_LOG_TARGET_TABLE && kind != VL_LOG_TARGET_LAYER) || table == nullptr)
    return -65;
  if (kind == VL_LOG_TARGET_LAYER) {
    if (column == nullptr || column[0] == '\0')
      return -66;
    loginfo->flags = (loginfo->flags & kClientBits) | VL_LOG_LAYER_TARGET;
    copy_text(loginfo->spatial_column, column);
  } else {
    loginfo->flags = (loginfo->flags & kClientBits) | VL_LOG_TABLE_TARGET;
    std::memset(loginfo->spatial_column, 0, sizeof loginfo->spatial_column);
  }
  copy_text(loginfo->table_name, table);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_get_persistence(const VL_LOGINFO *loginfo,
                                                     int32_t *persistence)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if (persistence == nullptr)
    return -65;
  *persistence =
      (loginfo->flags & VL_LOG_PERSISTENT) != 0 ? VL_LOG_PERSISTENCE_ON : VL_LOG_PERSISTENCE_OFF;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_set_persistence(VL_LOGINFO *loginfo, int32_t persistence)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if (persistence == VL_LOG_PERSISTENCE_ON)
    loginfo->flags |= VL_LOG_PERSISTENT;
  else if (persistence == VL_LOG_PERSISTENCE_OFF)
    loginfo->flags &= VL_LOG_TABLE_TARGET | VL_LOG_LAYER_TARGET | VL_LOG_DELETE_MODE;
  else
    return -66;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_get_delete_mode(const VL_LOGINFO *loginfo, int32_t *mode)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if (mode == nullptr)
    return -65;
  *mode = (loginfo->flags & VL_LOG_DELETE_MODE) != 0 ? 1 : 0;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_loginfo_set_delete_mode(VL_LOGINFO *loginfo, int32_t mode)
{
  if (!loginfo_ok(loginfo))
    return kInvalidRecord;
  if (mode == 1)
    loginfo->flags |= VL_LOG_DELETE_MODE;
  else if (mode == 0)
    loginfo->flags &= ~VL_LOG_DELETE_MODE;
  else
    return -66;
  return 0;
}

// Version info records: constructor, copy, free, names and access rules.
#include "vlm_system.h"
#include "vlm_version_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{

constexpr char kLiveTag[4] = {'V', 'e', 'R', '\0'};
constexpr char kFreedTag[4] = {'r', 'E', 'v', '\0'};
constexpr VL_ERROR_CODE not_live = -180;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE invalid_state = -181;
constexpr uint32_t public_bit = 0x1;
constexpr uint32_t protected_bit = 0x2;
constexpr size_t longest_name = 62;
constexpr size_t longest_parent_name = 63;
constexpr size_t longest_parent_owner = 31;

// The checks every accessor starts with: a connection in the process, a
// live record, an argument.
VL_ERROR_CODE usable(const VL_VERSIONINFO *version, const void *argument)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_version_info_ok(version); status != 0)
    return status;
  return argument == nullptr ? invalid_pointer : 0;
}

// A field's text, which ends inside the field even when a native image
// filled it without a NUL.
template <size_t size> std::string_view text(const char (&field)[size])
{
  return {field, strnlen(field, size - 1)};
}

template <size_t size> void put(char (&field)[size], std::string_view value)
{
  std::memset(field, 0, size);
  std::memcpy(field, value.data(), value.size());
}

// "owner.name" into VL_VERSION_QUALIFIED_NAME_SIZE bytes.
void qualified(std::string_view owner, std::string_view name, char *out)
{
  std::snprintf(out, VL_VERSION_QUALIFIED_NAME_SIZE, "%.*s.%.*s", static_cast<int>(owner.size()),
                owner.data(), static_cast<int>(name.size()), name.data());
}

} // namespace

extern "C" VL_ERROR_CODE VLS_version_info_ok(const VL_VERSIONINFO *version)
{
  return version != nullptr && std::memcmp(version->tag, kLiveTag, sizeof kLiveTag) == 0 ? 0
                                                                                         : not_live;
}

extern "C" VL_ERROR_CODE VLS_initialize_versioninfo(VL_VERSIONINFO *version)
{
  std::memcpy(version->tag, kLiveTag, sizeof kLiveTag);
  version->state_id = -1;
  version->access |= public_bit;
  return 0;
}

extern "C" VL_ERROR_CODE VL_versioninfo_create_API(VL_VERSIONINFO **version)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (version == nullptr)
    return invalid_pointer;
  auto *record = static_cast<VL_VERSIONINFO *>(std::calloc(1, sizeof(VL_VERSIONINFO)));
  if (record == nullptr)
    return -12;
  VLS_initialize_versioninfo(record);
  *version = record;
  return 0;
}

extern "C" void VL_versioninfo_free_API(VL_VERSIONINFO *version)
{
  // A record already freed is left alone, so no record is freed twice.
  if (VLS_version_info_ok(version) != 0)
    return;
  std::memcpy(version->tag, kFreedTag, sizeof kFreedTag);
  std::free(version);
}

extern "C" VL_ERROR_CODE VL_versioninfo_duplicate_API(const VL_VERSIONINFO *src_version,
                                                      VL_VERSIONINFO *tgt_version)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (VLS_version_info_ok(src_version) != 0 || VLS_version_info_ok(tgt_version) != 0)
    return not_live;
  if (src_version != tgt_version)
    *tgt_version = *src_version;
  return 0;
}

extern "C" VL_ERROR_CODE VL_versioninfo_get_name_API(const VL_VERSIONINFO *version, char *name)
{
  const VL_ERROR_CODE status = usable(version, name);
  if (status == 0)
    qualified(text(version->owner), text(version->name), name);
  return status;
}

extern "C" VL_ERROR_CODE VL_versioninfo_set_name_API(VL_VERSIONINFO *version, const char *name)
{
  if (const VL_ERROR_CODE status = usable(version, name); status != 0)
    return status;
  const size_t length = strnlen(name, longest_name + 1);
  if (length == 0 || length > longest_name || std::memchr(name, '.', length) != nullptr)
    return invalid_value;
  put(version->name, {name, length});
  return 0;
}

extern "C" VL_ERROR_CODE VL_versioninfo_get_parent_name_API(const VL_VERSIONINFO *version,
                                                            char *parent_name)
{
  if (const VL_ERROR_CODE status = usable(version, parent_name); status != 0)
    return status;
  const std::string_view owner = text(version->parent_owner);
  if (owner.empty())
    parent_name[0] = '\0';
  else
    qualified(owner, text(version->parent_name), parent_name);
  return 0;
}

extern "C" VL_ERROR_CODE VL_versioninfo_set_parent_name_API(VL_VERSIONINFO *version,
                                                            const char *parent_name)
{
  if (const VL_ERROR_CODE status = usable(version, parent_name); status != 0)
    return status;
  const std::string_view whole(parent_name, strnlen(parent_name, VL_VERSION_NAME_MAX + 1));
  if (whole.empty() || whole.size() > VL_VERSION_NAME_MAX)
    return invalid_value;
  const size_t dot = whole.find('.');
  const std::string_view owner = dot == std::string_view::npos ? "" : whole.substr(0, dot);
  const std::string_view name = dot == std::string_view::npos ? whole : whole.substr(dot + 1);
  if ((dot != std::string_view::npos && (owner.empty() || owner.size() > longest_parent_owner)) ||
      name.size() > longest_parent_name)
    return invalid_value;
  put(version->parent_owner, owner);
  put(version->parent_name, name);
  return 0;
}

extern "C" VL_ERROR_CODE VL_versioninfo_get_description_API(const VL_VERSIONINFO *version,
                                                            char *description)
{
  if (const VL_ERROR_CODE status = usable(version, description); status != 0)
    return status;
  const std::string_view value = text(version->description);
  std::memcpy(description, value.data(), value.size());
  description[value.size()] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE VL_versioninfo_set_description_API(VL_VERSIONINFO *version,
                                                            const char *description)
{
  if (const VL_ERROR_CODE status = usable(version, version); status != 0)
    return status;
  const char *value = description != nullptr ? description : "";
  const size_t length = strnlen(value, sizeof version->description);
  if (length >= sizeof version->description)
    return invalid_value;
  put(version->description, {value, length});
  return 0;
}

extern "C" VL_ERROR_CODE VL_versioninfo_get_id_API(const VL_VERSIONINFO *version, int32_t *id)
{
  const VL_ERROR_CODE status = usable(version, id);
  if (status == 0)
    *id = version->version_id;
  return status;
}

extern "C" VL_ERROR_CODE VL_versioninfo_get_parent_id_API(const VL_VERSIONINFO *version,
                                                          int32_t *parent_id)
{
  const VL_ERROR_CODE status = usable(version, parent_id);
  if (status == 0)
    *parent_id = version->parent_version_id;
  return status;
}

extern "C" VL_ERROR_CODE VL_versioninfo_get_state_id_API(const VL_VERSIONINFO *version,
                                                         int32_t *state_id)
{
  const VL_ERROR_CODE status = usable(version, state_id);
  if (status == 0)
    *state_id = version->state_id;
  return status;
}

extern "C" VL_ERROR_CODE VL_versioninfo_set_state_id_API(VL_VERSIONINFO *version, int32_t state_id)
{
  VL_ERROR_CODE status = usable(version, version);
  if (status == 0 && state_id < 0)
    status = invalid_state;
  if (status == 0)
    version->state_id = state_id;
  return status;
}

extern "C" VL_ERROR_CODE VL_versioninfo_get_access_API(const VL_VERSIONINFO *version,
                                                       int32_t *access)
{
  const VL_ERROR_CODE status = usable(version, access);
  if (status == 0)
    *access = (version->access & public_bit) != 0      ? VL_VERSION_PUBLIC
              : (version->access & protected_bit) != 0 ? VL_VERSION_PROTECTED
                                                       : VL_VERSION_PRIVATE;
  return status;
}

extern "C" VL_ERROR_CODE VL_versioninfo_set_access_API(VL_VERSIONINFO *version, int32_t access)
{
  if (const VL_ERROR_CODE status = usable(version, version); status != 0)
    return status;
  if (access < VL_VERSION_PUBLIC || access > VL_VERSION_PRIVATE)
    return invalid_value;
  version->access &= ~(public_bit | protected_bit);
  if (access == VL_VERSION_PUBLIC)
    version->access |= public_bit;
  else if (access == VL_VERSION_PROTECTED)
    version->access |= protected_bit;
  return 0;
}

extern "C" VL_ERROR_CODE VL_versioninfo_get_creation_time_API(const VL_VERSIONINFO *version,
                                                              struct tm *created_time)
{
  const VL_ERROR_CODE status = usable(version, created_time);
  if (status == 0) {
    *created_time = {};
    VLS_localtime(static_cast<time_t>(version->creation_time), created_time);
  }
  return status;
}

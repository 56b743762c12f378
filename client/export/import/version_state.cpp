// The version and state an import writes under.
#include "export/handle/vlmx_handle.h"

#include "vlm_connection_info.h"
#include "vlm_state_api.h"
#include "vlm_version_api.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace
{

constexpr VL_ERROR_CODE kNoVersion = -126;
constexpr VL_ERROR_CODE kNotPermitted = -25;

// The owner of a version: its full name up to the first '.'.
std::string owner_of(const char *full_name)
{
  const char *dot = std::strchr(full_name, '.');
  return dot != nullptr ? std::string(full_name, dot) : std::string(full_name);
}

// Whether the connection's user may write into the version: public ones
// by everyone, private ones by their owner, protected ones by nobody.
VL_ERROR_CODE check_writable(VL_VLMXINFO *handle, const VL_VERSIONINFO *version)
{
  int32_t access = VL_VERSION_PUBLIC;
  VL_ERROR_CODE rc = VL_versioninfo_get_access(version, &access);
  if (rc != 0)
    return rc;
  if (access == VL_VERSION_PROTECTED)
    return kNotPermitted;
  if (access != VL_VERSION_PRIVATE)
    return 0;
  char user[VL_NAME_SIZE] = "";
  rc = VL_connection_get_user_name(handle->connection, user);
  if (rc != 0)
    return rc;
  return strcasecmp(owner_of(handle->version_full_name).c_str(), user) == 0 ? 0 : kNotPermitted;
}

} // namespace

extern "C" VL_ERROR_CODE VL_vlmxfile_init_version_info(VL_VLMXINFO *handle, int32_t for_writing)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  VL_versioninfo_free(handle->versioninfo);
  VL_stateinfo_free(handle->stateinfo);
  handle->versioninfo = nullptr;
  handle->stateinfo = nullptr;
  handle->state_id = handle->new_state_id = -1;
  if (handle->version_name[0] == '\0')
    return kNoVersion;
  std::memcpy(handle->version_full_name, handle->version_name, sizeof handle->version_name);
  if (for_writing) {
    int32_t count = 0;
    VL_VERSION_LOCK *locks = nullptr;
    rc = VL_version_get_locks(handle->connection, handle->version_name, &count, &locks);
    VL_version_free_locks(locks, count);
    if (rc != 0)
      return rc;
    if (count > 0)
      return kNotPermitted;
  }
  rc = VL_versioninfo_create(&handle->versioninfo);
  if (rc == 0)
    rc = VL_version_get_info(handle->connection, handle->version_name, handle->versioninfo);
  if (rc == 0)
    rc = VL_versioninfo_get_name(handle->versioninfo, handle->version_full_name);
  if (rc == 0 && for_writing)
    rc = check_writable(handle, handle->versioninfo);
  if (rc == 0)
    rc = VL_versioninfo_get_state_id(handle->versioninfo, &handle->state_id);
  return rc;
}

extern "C" VL_ERROR_CODE VL_vlmxfile_init_state_info(VL_VLMXINFO *handle, int32_t open_new_state,
                                                     int32_t *state_id, int32_t *created)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (state_id == nullptr || created == nullptr)
    return -65;
  *created = 0;
  if (handle->versioninfo == nullptr)
    return kNoVersion;
  rc = VL_versioninfo_get_state_id(handle->versioninfo, &handle->state_id);
  if (rc != 0)
    return rc;
  *state_id = handle->state_id;
  VL_stateinfo_free(handle->stateinfo);
  handle->stateinfo = nullptr;
  rc = VL_stateinfo_create(&handle->stateinfo);
  if (rc == 0)
    rc = VL_state_get_info(handle->connection, handle->state_id, handle->stateinfo);
  if (rc != 0)
    return rc;
  const VL_ERROR_CODE open = VL_stateinfo_is_open(handle->stateinfo);
  if (open < 0)
    return open;
  if (open == 1 || !open_new_state)
    return 0;
  VL_stateinfo_free(handle->new_stateinfo);
  handle->new_stateinfo = nullptr;
  rc = VL_stateinfo_create(&handle->new_stateinfo);
  if (rc == 0)
    rc = VL_state_create(handle->connection, handle->stateinfo, handle->state_id,
                         handle->new_stateinfo);
  if (rc == 0)
    rc = VL_stateinfo_get_id(handle->new_stateinfo, &handle->new_state_id);
  if (rc != 0)
    return rc;
  const VL_ERROR_CODE child_open = VL_stateinfo_is_open(handle->new_stateinfo);
  if (child_open < 0)
    return child_open;
  if (child_open == 0 && (rc = VL_state_open(handle->connection, handle->new_state_id)) != 0)
    return rc;
  *created = 1;
  *state_id = handle->new_state_id;
  return 0;
}

// Creating, opening and closing an export file on its handle.
#include "export/header/header_access.h"

#include "export/volumes/vlx_volume.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr int32_t kSmallestVolume = 29;

struct VersionBytes {
  uint8_t major, minor, patch, release_sub;
};

// The version bytes of a version asked; false for one not written.
bool version_bytes(int32_t version, VersionBytes *bytes)
{
  if (version >= 900)
    *bytes = {9, 0, 0, 2};
  else if (version == 812)
    *bytes = {8, 1, 2, 1};
  else if (version == 302)
    *bytes = {3, 0, 2, 0};
  else
    return false;
  return true;
}

VL_ERROR_CODE fail_create(VL_VLMXINFO *handle, VL_ERROR_CODE rc)
{
  VL_vlmxinfo_free(handle);
  return rc;
}

} // namespace

extern "C" VL_ERROR_CODE VL_vlmxfile_create_handle(VL_VLMXINFO *handle, const char *name,
                                                   int32_t version, int32_t variant)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > VL_VLMXFILE_NAME_MAX)
    return -66;
  int64_t volume_size = 0;
  if (handle->volume_size != 0) {
    volume_size = (handle->volume_size + 3) & ~int64_t{3};
    if (volume_size < kSmallestVolume)
      return -66;
  }
  if (variant == 0)
    variant = VLX_VARIANT_FINAL;
  else if (!VLS_vlmxfile_variant_is_valid(variant))
    return -66;
  VersionBytes bytes{};
  if (!version_bytes(version, &bytes))
    return -66;
  if (version == 302 && variant == VLX_VARIANT_SPATIAL_INDEX_ORDER) {
    VL_vlmxinfo_set_spatial_idxord(handle, 1);
    variant = VLX_VARIANT_FINAL;
  }
  if (version != 302 && variant != VLX_VARIANT_FINAL)
    return -66;
  if (version == 302)
    volume_size = 0;

  VL_VLMXRELEASE &image = handle->image;
  std::memcpy(image.magic, "VLMX", 4);
  image.version_major = bytes.major;
  image.version_minor = bytes.minor;
  image.version_patch = bytes.patch;
  image.variant = static_cast<uint8_t>(variant);
  image.release_sub = bytes.release_sub;
  image.version = bytes.major * 100 + bytes.minor * 10 + bytes.patch;
  image.release = image.version * 100 + bytes.release_sub;

  bool standard_output = std::strcmp(name, "-") == 0;
  if (!standard_output) {
    char path[VLX_VOLUME_NAME_SIZE];
    if (volume_size > 0)
      VLXVOL_add_extension(name, "000", path);
    else
      std::strcpy(path, name);
    if (VL_vlmxfile_exist(path))
      return fail_create(handle, -281);
    std::free(handle->file_name);
    handle->file_name = strdup(name);
    if (handle->file_name == nullptr)
      return fail_create(handle, -13);
  }
  handle->volume_size = volume_size;
  rc = VLXVOLINFO_create(&handle->volinfo, name, volume_size, VLX_MODE_WRITE,
                         VLX_STREAM_BUFFER_SIZE, handle);
  if (rc == 0)
    rc = VLXVOLINFO_set_vlxversion(handle->volinfo, &image);
  return rc == 0 ? 0 : fail_create(handle, rc);
}

extern "C" VL_ERROR_CODE VL_vlmxfile_open_handle(VL_VLMXINFO *handle, const char *name,
                                                 int32_t *major, int32_t *minor, int32_t *patch,
                                                 int32_t *variant)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (name == nullptr)
    return -65;
  if (name[0] == '\0')
    return -66;
  if (handle->message_stream == nullptr)
    handle->message_stream = VLS_vlmxfile_message_stream();
  if (handle->volinfo != nullptr)
    return -66;
  const char *path = name;
  char found[VLX_VOLUME_NAME_SIZE];
  if (std::strcmp(name, "-") != 0) {
    if (!VL_vlmxfile_find(name, found))
      return -280;
    std::free(handle->file_name);
    handle->file_name = strdup(found);
    if (handle->file_name == nullptr)
      return -13;
    path = found;
  }
  rc = VLXVOLINFO_create(&handle->volinfo, path, 0, VLX_MODE_READ, VLX_STREAM_BUFFER_SIZE, handle);
  if (handle->volinfo != nullptr) {
    handle->image = *VLXVOLINFO_header_image(handle->volinfo);
    VLS_vlmxfile_get_version(&handle->image, major, minor, patch, variant);
  }
  return rc;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_get_version(const VL_VLMXRELEASE *image, int32_t *major,
                                                  int32_t *minor, int32_t *patch, int32_t *variant)
{
  if (image == nullptr)
    return -65;
  const auto signed_byte = [](uint8_t byte) {
    return static_cast<int32_t>(static_cast<int8_t>(byte));
  };
  if (major != nullptr)
    *major = signed_byte(image->version_major);
  if (minor != nullptr)
    *minor = signed_byte(image->version_minor);
  if (patch != nullptr)
    *patch = std::max(0, signed_byte(image->version_patch));
  if (variant != nullptr)
    *variant = signed_byte(image->variant);
  return 0;
}

extern "C" VL_ERROR_CODE VL_vlmxfile_close_handle(VL_VLMXINFO *handle)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (handle->volinfo != nullptr) {
    rc = VLXVOL_close(handle->volinfo);
    if (rc != 0)
      return rc;
    handle->volinfo = nullptr;
  }
  VL_vlmxinfo_free(handle);
  return 0;
}

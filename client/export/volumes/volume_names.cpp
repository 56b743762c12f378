// Names of volumes and the look-ups of an export file by name.
#include "export/volumes/vlx_volume.h"

#include "vlm_files.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace
{

bool name_fits(const char *name)
{
  return std::strlen(name) <= VL_VLMXFILE_NAME_MAX;
}

} // namespace

extern "C" void VLXVOL_volume_name(const char *base, int32_t number, char *name)
{
  std::snprintf(name, VLX_VOLUME_NAME_SIZE, "%s.%3.3d", base, number);
}

extern "C" void VLXVOL_add_extension(const char *name, const char *extension, char *path)
{
  const char *slash = std::strrchr(name, '/');
  const char *component = slash != nullptr ? slash + 1 : name;
  const char *dot = std::strrchr(component, '.');
  size_t length = std::strlen(name);
  if (dot != nullptr && dot[1] != '\0' && strcasecmp(dot + 1, extension) == 0) {
    std::snprintf(path, VLX_VOLUME_NAME_SIZE, "%s", name);
  } else if (length > 0 && name[length - 1] == '.' && component[0] != '\0') {
    std::snprintf(path, VLX_VOLUME_NAME_SIZE, "%s%s", name, extension);
  } else {
    std::snprintf(path, VLX_VOLUME_NAME_SIZE, "%s.%s", name, extension);
  }
}

extern "C" int32_t VL_vlmxfile_exist(const char *name)
{
  struct stat info;
  return name != nullptr && VLS_lfstat(name, &info) == 0 ? 1 : 0;
}

extern "C" int32_t VL_vlmxfile_find(const char *name, char *path)
{
  if (name == nullptr || path == nullptr)
    return 0;
  path[0] = '\0';
  if (!name_fits(name))
    return 0;
  std::strcpy(path, name);
  if (VL_vlmxfile_exist(path))
    return 1;
  for (const char *extension : {"000", "vlx", "VLX"}) {
    VLXVOL_add_extension(name, extension, path);
    if (VL_vlmxfile_exist(path))
      return 1;
  }
  return 0;
}

extern "C" int32_t VL_vlmxfile_find_by_ext(const char *name, const char *extension, char *path)
{
  if (name == nullptr || extension == nullptr || path == nullptr)
    return -65;
  if (name[0] == '\0' || extension[0] == '\0' || !name_fits(name) || std::strlen(extension) > 3)
    return -66;
  VLXVOL_add_extension(name, extension, path);
  return VL_vlmxfile_exist(path);
}

// Joining paths and taking their folder part.
#include "vlm_files.h"

#include <cstring>

extern "C" char *VLS_pathcat(char *path, const char *component)
{
  size_t length = strlen(path);
  if (length == 0 || path[length - 1] != '/')
    path[length++] = '/';
  strcpy(path + length, component);
  return path;
}

extern "C" char *VLS_pathdir(const char *path, char *result)
{
  result[0] = '\0';
  if (path == nullptr || path[0] == '\0')
    return result;
  strcpy(result, path);
  char *slash = strrchr(result, '/');
  if (slash == nullptr)
    return result;
  // The root slash, and one right behind a drive colon, belong to the folder.
  if (slash == result || slash[-1] == ':')
    slash[1] = '\0';
  else
    slash[0] = '\0';
  return result;
}

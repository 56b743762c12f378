// File names of portable library names.
#include "le_com.h"
#include "vlm_home_libraries.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Characters the file name adds to the portable name at most ("lib",
// ".so" and the NUL).
constexpr size_t ADDED = 7;

} // namespace

extern "C" int32_t _LE_portable_lib_name_make(const char *name, char **out)
{
  if (name == nullptr || out == nullptr)
    return -65;
  *out = nullptr;
  const size_t size = strlen(name) + ADDED;
  if (size > static_cast<size_t>(INT32_MAX))
    return -12;
  char *file = static_cast<char *>(malloc(size));
  if (file == nullptr)
    return -12;
  const int32_t status = VLS_library_file_name(name, file, static_cast<int32_t>(size));
  if (status != 0) {
    free(file);
    return status;
  }
  *out = file;
  return 0;
}

extern "C" void _LE_portable_lib_name_free(char *name)
{
  free(name);
}

// The dynamic loader under the engine's names.
#include "le_com.h"

#include <dlfcn.h>

extern "C" void *_dyn_library_load(const char *file)
{
  return file != nullptr ? dlopen(file, RTLD_LAZY | RTLD_GLOBAL) : nullptr;
}

extern "C" int32_t _dyn_library_unload(void *handle)
{
  return handle != nullptr && dlclose(handle) == 0 ? 0 : -1;
}

extern "C" void *_dyn_library_get_func(void *handle, const char *name)
{
  return handle != nullptr && name != nullptr ? dlsym(handle, name) : nullptr;
}

extern "C" void *_dyn_library_get_local(void)
{
  return dlopen(nullptr, RTLD_LAZY | RTLD_GLOBAL);
}

// The loader of component libraries and its list of loaded libraries.
#include "le_com.h"

#include "le_trace.h"
#include "le_status.h"
#include "vlm_env.h"
#include "vlm_home_libraries.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/MiniCom";
constexpr const char *HELPER_LABEL = "ssa/location/LocationEngine/HelperFunctions";

VLS_MUTEX *g_CoMutex = nullptr;
// Newest first.
CO_LIBRARY *g_LibList = nullptr;

// The file of a portable name under <VLMHOME>/lib, when the name is bare
// and its file is on the home folder's allow-list; "" otherwise.
std::string admitted_path(const char *name)
{
  const char *home = VLS_getenv("VLMHOME");
  if (home == nullptr || home[0] == '\0' || !VLS_is_bare_library_name(name))
    return "";
  char *file = nullptr;
  if (_LE_portable_lib_name_make(name, &file) != 0)
    return "";
  std::string path;
  if (VLS_library_allowed(home, file))
    path = std::string(home) + (home[strlen(home) - 1] == '/' ? "" : "/") + "lib/" + file;
  _LE_portable_lib_name_free(file);
  return path;
}

// The entry point `name` of the library itself: a symbol the dynamic
// loader finds in one of its dependencies (the engine exports the same five
// names) does not count.
template <typename Func> bool resolve(void *handle, const char *name, Func &entry)
{
  void *symbol = _CO_library_get_func(handle, name);
  link_map *library = nullptr;
  link_map *owner = nullptr;
  Dl_info info;
  entry = nullptr;
  if (symbol == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &library) != 0 ||
      dladdr1(symbol, &info, reinterpret_cast<void **>(&owner), RTLD_DL_LINKMAP) == 0 ||
      owner != library)
    return false;
  entry = reinterpret_cast<Func>(symbol);
  return true;
}

// Opens the library and resolves its five entry points into a new record;
// NULL (the file closed again) when either fails.
CO_LIBRARY *open_library(const char *name)
{
  void *handle = _CO_library_load(name);
  if (handle == nullptr)
    return nullptr;
  auto record = std::unique_ptr<CO_LIBRARY>(new (std::nothrow) CO_LIBRARY{});
  if (record == nullptr || !resolve(handle, "create_instance", record->create_instance) ||
      !resolve(handle, "register_server", record->register_server) ||
      !resolve(handle, "unregister_server", record->unregister_server) ||
      !resolve(handle, "can_unload_now", record->can_unload_now) ||
      !resolve(handle, "library_startup", record->library_startup)) {
    _CO_library_unload(handle);
    return nullptr;
  }
  record->handle = handle;
  snprintf(record->name, sizeof record->name, "%s", name);
  return record.release();
}

CO_LIBRARY *find_library(const char *name)
{
  for (CO_LIBRARY *record = g_LibList; record != nullptr; record = record->next)
    if (strcasecmp(record->name, name) == 0)
      return record;
  return nullptr;
}

// Under the loader mutex: the record of `name`, found or loaded.
int32_t find_or_load(const char *name, CO_LIBRARY **out)
{
  if (CO_LIBRARY *found = find_library(name); found != nullptr) {
    *out = found;
    return 0;
  }
  if (strlen(name) >= CO_LIBRARY_NAME_SIZE)
    return LE_LIBRARY_LOAD_FAILED;
  CO_LIBRARY *record = open_library(name);
  if (record == nullptr)
    return LE_LIBRARY_LOAD_FAILED;
  record->library_startup(record);
  record->next = g_LibList;
  g_LibList = record;
  *out = record;
  return 0;
}

// Whether the walk may unload the library now.
bool unloadable(CO_LIBRARY *record, int32_t all)
{
  VLS_MUTEX *mutex = record->mutex != nullptr ? *record->mutex : nullptr;
  const bool locked = mutex != nullptr && VLS_Mutex_Lock(mutex) == 0;
  const bool unload = all != 0 || record->can_unload_now(record) == 0;
  if (locked)
    VLS_Mutex_UnLock(mutex);
  return unload;
}

void unload_library(CO_LIBRARY *record)
{
  if (record->mutex != nullptr) {
    VLS_Mutex_Destroy(*record->mutex);
    *record->mutex = nullptr;
  }
  _CO_library_unload(record->handle);
  delete record;
}

} // namespace

extern "C" int32_t CO_init(void)
{
  return VLS_Mutex_Create(0, 0, &g_CoMutex);
}

extern "C" int32_t CO_done(void)
{
  CO_library_list_unload_all();
  const int32_t status = VLS_Mutex_Destroy(g_CoMutex);
  g_CoMutex = nullptr;
  return status;
}

extern "C" void *_CO_library_load(const char *name)
{
  const std::string path = admitted_path(name);
  return path.empty() ? nullptr : _dyn_library_load(path.c_str());
}

extern "C" int32_t _CO_library_unload(void *handle)
{
  return _dyn_library_unload(handle);
}

extern "C" void *_CO_library_get_func(void *handle, const char *name)
{
  return _dyn_library_get_func(handle, name);
}

extern "C" int32_t CO_load_library(const char *name, CO_LIBRARY **out)
{
  if (name == nullptr || out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "name && out", -65);
  *out = nullptr;
  const int32_t locked = VLS_Mutex_Lock(g_CoMutex);
  if (locked != 0)
    return le::trace_failed_call(LABEL, __LINE__, "VLS_Mutex_Lock(g_CoMutex)", locked);
  const int32_t status = find_or_load(name, out);
  VLS_Mutex_UnLock(g_CoMutex);
  if (status != 0)
    return le::trace_failed_check(LABEL, __LINE__, "_CO_library_load(name)", status, name);
  return 0;
}

extern "C" int32_t CO_create_instance_from_lib(const char *name, const GUID *clsid, const GUID *iid,
                                               void **out)
{
  if (out == nullptr)
    return le::trace_failed_check(HELPER_LABEL, __LINE__, "out", -65);
  *out = nullptr;
  CO_LIBRARY *library = nullptr;
  int32_t status = CO_load_library(name, &library);
  if (status != 0)
    return le::trace_failed_call(HELPER_LABEL, __LINE__, "CO_load_library(name, &library)", status);
  status = library->create_instance(clsid, iid, out);
  if (status != 0) {
    *out = nullptr;
    return le::trace_failed_call(HELPER_LABEL, __LINE__,
                                 "library->create_instance(clsid, iid, out)", status);
  }
  return 0;
}

extern "C" int32_t CO_register_library(const char *name)
{
  CO_LIBRARY *library = nullptr;
  if (CO_load_library(name, &library) != 0)
    return -1;
  const int32_t status = library->register_server();
  CO_library_list_unload_unused();
  return status;
}

extern "C" int32_t CO_library_list_unload(int32_t all)
{
  // Under the loader mutex, so a walk never races a load.
  const bool locked = VLS_Mutex_Lock(g_CoMutex) == 0;
  CO_LIBRARY **link = &g_LibList;
  while (*link != nullptr) {
    CO_LIBRARY *record = *link;
    if (unloadable(record, all)) {
      *link = record->next;
      unload_library(record);
    } else {
      link = &record->next;
    }
  }
  if (locked)
    VLS_Mutex_UnLock(g_CoMutex);
  return 0;
}

extern "C" int32_t CO_library_list_unload_all(void)
{
  return CO_library_list_unload(1);
}

extern "C" int32_t CO_library_list_unload_unused(void)
{
  return CO_library_list_unload(0);
}

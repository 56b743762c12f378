// The DBMS layer library of a direct-connect instance: its release, and
// pausing or resuming the instance through it.
#include "connection/instance/instance_target.h"
#include "listener/scrambled_password.h"
#include "vlm_direct_connect.h"
#include "vlm_instance_api.h"

#include <dlfcn.h>
#include <string>
#include <strings.h>

using namespace instance_admin;

namespace
{

const char *library_name(const char *dbms_name)
{
  struct Library {
    const char *dbms;
    const char *file;
  };
  constexpr Library libraries[] = {
      {"oracle", "libvlmdbora_8i.so"},     {"oracle9i", "libvlmdbora.so"},
      {"oracle10g", "libvlmdbora_10g.so"}, {"informix", "libvlmdbinf.so"},
      {"db2", "libvlmdbdb2.so"},           {"sqlserver", "vlmdbsql.dll"},
  };
  for (const Library &library : libraries)
    if (strcasecmp(library.dbms, dbms_name) == 0)
      return library.file;
  return "libvlmdb.so";
}

// Opens the library of `dbms_name` under the home folder and looks
// `entry_name` up. Without a home folder nothing is loaded: a library is
// never looked for in system or working folders. 0 or -324.
VL_ERROR_CODE load(const char *dbms_name, const char *entry_name, void **library, void **entry)
{
  const std::string home = home_folder();
  if (dbms_name == nullptr || home.empty())
    return library_not_loaded;
  const std::string path = home + "/lib/" + library_name(dbms_name);
  return VLS_load_vlmworker_dll(library, path.c_str(), entry_name, entry) == 0 ? VL_ERROR_CODE{0}
                                                                               : library_not_loaded;
}

} // namespace

extern "C" VL_ERROR_CODE S_get_release(const char *dbms_name, VL_RELEASE *release)
{
  if (release == nullptr)
    return invalid_pointer;
  void *library = nullptr;
  void *entry = nullptr;
  if (const VL_ERROR_CODE status = load(dbms_name, VLS_DBMS_GET_RELEASE_NAME, &library, &entry);
      status != 0)
    return status;
  reinterpret_cast<VLS_DBMS_GET_RELEASE>(entry)(release);
  return 0;
}

extern "C" VL_ERROR_CODE S_set_status(const char *server, const char *instance,
                                      const char *dbms_name, const char *password, int32_t option)
{
  if (password == nullptr)
    return invalid_pointer;
  VL_INSTANCE_STATUS status{};
  if (option != VL_INSTANCE_CONTROL_START) {
    if (const VL_ERROR_CODE read = VL_instance_status(server, instance, &status); read != 0)
      return read;
  }
  void *library = nullptr;
  void *entry = nullptr;
  if (const VL_ERROR_CODE loaded = load(dbms_name, VLS_DBMS_SET_STATUS_NAME, &library, &entry);
      loaded != 0) {
    if (library != nullptr)
      dlclose(library);
    return loaded;
  }
  VL_ERROR_CODE result = client_memory;
  {
    const ScrambledPassword scrambled(password, status.release.release);
    if (scrambled.length >= 0)
      result = reinterpret_cast<VLS_DBMS_SET_STATUS>(entry)(scrambled.text(), option);
  }
  dlclose(library);
  return result;
}

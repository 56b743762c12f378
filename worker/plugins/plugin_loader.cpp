// Finding, admitting, opening and closing plug-in libraries.
#include "plugins/plugin_loader.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "gk_coordref.h"
#include "main/server_connection.h"
#include "plugins/plugin_service.h"
#include "plugins/ssa_plugin.h"
#include "vlm_connection_api.h"
#include "vlm_home_libraries.h"

extern "C" const char SSA_FUNC_NAMES[SSA_FUNCTION_COUNT][SSA_FUNCTION_NAME_SIZE] = {
    "SSA_init",  "SSA_describe",         "SSA_exec",          "SSA_fetch",
    "SSA_close", "SSA_free_description", "SSA_get_last_error"};

namespace
{

constexpr int32_t kCloseEntry = 4; // "SSA_close" above

std::string join(const char *home, const char *folder, const std::string &file)
{
  std::string path(home != nullptr ? home : "");
  if (path.empty() || path.back() != '/')
    path += '/';
  return path + folder + "/" + file;
}

void set_error(VL_ERROR *error, int32_t status, const char *message, const char *detail)
{
  if (error == nullptr)
    return;
  *error = VL_ERROR{};
  error->vlm_error = status;
  snprintf(error->err_msg1, sizeof error->err_msg1, "%s", message);
  snprintf(error->err_msg2, sizeof error->err_msg2, "%s", detail != nullptr ? detail : "");
}

} // namespace

extern "C" VL_ERROR_CODE ssa_library_file_name(const char *name, char *file, int32_t file_size)
{
  if (!VLS_is_bare_library_name(name) || VLS_library_file_name(name, file, file_size) != 0)
    return SSA_ERROR_LOAD;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_load_ssa(SV_PLUGIN *plugin, const char *home, const char *name,
                                      VL_ERROR *error)
{
  plugin->ssa_loaded = 0;
  char file[SSA_NAME_SIZE];
  if (ssa_library_file_name(name, file, sizeof file) != 0) {
    set_error(error, SSA_ERROR_LOAD, "Plug-in name must be a bare library name.", name);
    return SSA_ERROR_LOAD;
  }
  if (!VLS_library_allowed(home, file)) {
    set_error(error, SSA_ERROR_LOAD, "Plug-in library is not on the worker's allow-list.", file);
    return SSA_ERROR_LOAD;
  }
  void *library = nullptr;
  for (const char *folder : {"lib", "ssa"}) {
    library = dlopen(join(home, folder, file).c_str(), RTLD_LAZY);
    if (library != nullptr)
      break;
  }
  if (library == nullptr) {
    set_error(error, SSA_ERROR_LOAD, "Plug-in library cannot be loaded.", dlerror());
    return SSA_ERROR_LOAD;
  }
  plugin->ssa_library = library;
  plugin->ssa_loaded = 1;
  snprintf(plugin->ssa_name, sizeof plugin->ssa_name, "%s", name);
  if (plugin->ssa_coordref == nullptr && GkCoordRefCreate(&plugin->ssa_coordref) != 0)
    plugin->ssa_coordref = nullptr;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_get_ssa_func_ptr(void *library, const char *name, void **entry)
{
  *entry = dlsym(library, name);
  return *entry != nullptr ? 0 : -1;
}

extern "C" VL_ERROR_CODE locate_ssa_functions(SV_PLUGIN *plugin, int32_t count,
                                              const char (*names)[SSA_FUNCTION_NAME_SIZE],
                                              VLS_ERROR_LOG *log)
{
  if (count < 0 || count > SSA_FUNCTION_COUNT)
    return SSA_ERROR_LOAD;
  for (int32_t i = 0; i < count; i++) {
    if (VLS_get_ssa_func_ptr(plugin->ssa_library, names[i], &plugin->ssa_functions[i]) != 0) {
      VLS_print_vlmerr(log, 0, "Error loading %s function in %s\n", names[i], plugin->ssa_name);
      return SSA_ERROR_LOAD;
    }
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_unload_ssa(SV_PLUGIN *plugin, VL_ERROR *error)
{
  if (plugin->ssa_library == nullptr)
    return 0;
  void *library = plugin->ssa_library;
  GkCoordRefFree(plugin->ssa_coordref);
  // A final close without a handle tells the plug-in its connection ends,
  // so nothing it keeps (streams of that connection) outlives it.
  if (plugin->ssa_connection != nullptr && plugin->ssa_functions[kCloseEntry] != nullptr)
    reinterpret_cast<SSA_CLOSE_FUNC>(plugin->ssa_functions[kCloseEntry])(nullptr,
                                                                         plugin->ssa_connection, 1);
  // The shutdown request ends the service thread, which the free joins.
  if (plugin->ssa_connection != nullptr)
    VL_connection_free(plugin->ssa_connection);
  CH_destroy(plugin->ssa_channel);
  if (plugin->ssa_service != nullptr)
    SV_service_record_free(plugin->ssa_service);
  *plugin = SV_PLUGIN{};
  if (dlclose(library) != 0) {
    set_error(error, -1, "Plug-in library cannot be closed.", dlerror());
    return -1;
  }
  return 0;
}

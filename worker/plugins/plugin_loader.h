/* Loading a stream's server-side plug-in: a shared library found by name
 * under the home folder, admitted only by the worker's allow-list, with its
 * seven entry points resolved by name. */
#ifndef WORKER_PLUGINS_PLUGIN_LOADER_H
#define WORKER_PLUGINS_PLUGIN_LOADER_H

#include <stdint.h>

#include "gk_types.h"
#include "vlm_channel.h"
#include "vlm_errlog.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SSA_FUNCTION_COUNT     7
#define SSA_FUNCTION_NAME_SIZE 32
#define SSA_NAME_SIZE          256

/* The plug-in cannot be loaded, or lacks an entry point. */
#define SSA_ERROR_LOAD (-183)

/* Entry point names in resolution order; `functions` of SV_PLUGIN follows it. */
extern const char SSA_FUNC_NAMES[SSA_FUNCTION_COUNT][SSA_FUNCTION_NAME_SIZE];

struct Server_Connection;
struct VL_CONNECTION;

/* The plug-in fields a stream holds. */
typedef struct SV_PLUGIN {
  void *ssa_library; /* dlopen handle; null when none */
  void *ssa_handle;  /* the plug-in's own handle for the stream */
  void *ssa_functions[SSA_FUNCTION_COUNT];
  char ssa_name[SSA_NAME_SIZE];          /* name the library was loaded under */
  int32_t ssa_loaded;                    /* 1 while the plug-in is open on the stream */
  VL_COORDREF *ssa_coordref;             /* of the shapes the plug-in returned last */
  int32_t ssa_shape_flags;               /* annotation, CAD data, coordinate reference changed */
  int32_t ssa_described;                 /* the stream's columns came from SSA_describe */
  struct VL_CONNECTION *ssa_connection;  /* the plug-in's own client connection */
  CHANLSYS *ssa_channel;                 /* the worker's end of its in-process channel */
  struct Server_Connection *ssa_parent;  /* the connection that owns the stream */
  struct Server_Connection *ssa_service; /* the record the service thread serves */
} SV_PLUGIN;

/* The library file a plug-in name gives (VLS_library_file_name). -183 for
 * a name that is not a bare name (empty, a '/', or "..") or too long. */
VL_ERROR_CODE ssa_library_file_name(const char *name, char *file, int32_t file_size);

/* Loads the plug-in `name` from <home>/lib, then <home>/ssa, and makes its
 * coordinate reference. A name that is not bare or whose file is not on the
 * allow-list (VLS_library_allowed) is refused before anything is opened. 0, or -183 with the
 * reason in `error` and ssa_loaded cleared. */
VL_ERROR_CODE VLS_load_ssa(SV_PLUGIN *plugin, const char *home, const char *name, VL_ERROR *error);

/* The address of `name` in `library`: 0, or -1 when it is missing. */
VL_ERROR_CODE VLS_get_ssa_func_ptr(void *library, const char *name, void **entry);

/* Resolves `count` names into ssa_functions; the first missing one is logged
 * ("Error loading <entry> function in <plug-in>") and answers -183. */
VL_ERROR_CODE locate_ssa_functions(SV_PLUGIN *plugin, int32_t count,
                                   const char (*names)[SSA_FUNCTION_NAME_SIZE], VLS_ERROR_LOG *log);

/* Frees the plug-in's connection (which ends its service thread), the
 * worker's end of its channel and the coordinate reference, closes the
 * library and clears the record: 0 (also without a library), or -1 with the
 * loader's text in `error` when the close fails. */
VL_ERROR_CODE VLS_unload_ssa(SV_PLUGIN *plugin, VL_ERROR *error);

#ifdef __cplusplus
}
#endif

#endif

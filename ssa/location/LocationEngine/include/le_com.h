/* The component model of the location engine: the layout every object
 * shares, the reference counting of objects and of their libraries, the
 * entry points every component library exports, and the loader that finds
 * component libraries by portable name. */
#ifndef LE_COM_H
#define LE_COM_H

#include "le_guid.h"
#include "vlm_mutex.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The start of every component object: the primary operation table (the
 * object's IUnknown) and the reference count, 0 when the object is made.
 * The table pointers of further interfaces and the class's own fields
 * follow. */
typedef struct CO_OBJECT {
  const void *primary_table;
  int32_t ref_count;
} CO_OBJECT;

/* One interface a class answers, and the byte offset of that interface's
 * table pointer within the object (0 for IUnknown). */
typedef struct CO_MEMBER {
  GUID iid;
  int32_t offset;
} CO_MEMBER;

/* Writes a class's member table on its first use. */
typedef void (*CO_FILL_MEMBERS)(void);

/* When `*initialized` is 0: under `mutex` (when not NULL) calls `fill` and
 * sets `*initialized`. Then the first of the `count` members answering
 * `iid` gives `*out` = self - base + offset, and the object gains a
 * reference through its primary table's add_ref: 0. No match: `*out` NULL
 * and -1. */
int32_t std_unknown_query_interface_loop(CO_FILL_MEMBERS fill, int32_t *initialized, int32_t base,
                                         const CO_MEMBER *members, int32_t count, void *self,
                                         const GUID *iid, void **out, VLS_MUTEX *mutex);
/* Adds one reference to the object, then one live reference to
 * `*library_count` under `mutex`. 0. */
int32_t std_unknown_add_ref(void *object, int32_t *library_count, VLS_MUTEX *mutex);
/* Drops one reference of the object and one of `*library_count` under
 * `mutex`; when the object's count reaches 0, `destroy(block)` (when not
 * NULL) frees what it owns and `block` is freed. 0, never the count. */
int32_t std_unknown_release(void *object, void *block, void (*destroy)(void *block),
                            int32_t *library_count, VLS_MUTEX *mutex);
/* 0 when `library_count` is 0, else -1. */
int32_t std_can_unload_now(const void *ignored, int32_t library_count);

/* Size of a library record's portable name, its NUL included. */
#define CO_LIBRARY_NAME_SIZE 256

struct CO_LIBRARY;

/* The five entry points every component library exports by these names. */
typedef int32_t (*CO_CREATE_INSTANCE_FUNC)(const GUID *clsid, const GUID *iid, void **out);
typedef int32_t (*CO_LIBRARY_STARTUP_FUNC)(struct CO_LIBRARY *record);
typedef int32_t (*CO_REGISTER_SERVER_FUNC)(void);
typedef int32_t (*CO_UNREGISTER_SERVER_FUNC)(void);
typedef int32_t (*CO_CAN_UNLOAD_NOW_FUNC)(struct CO_LIBRARY *record);

/* The loader's record of one loaded library. */
typedef struct CO_LIBRARY {
  CO_CREATE_INSTANCE_FUNC create_instance;
  CO_LIBRARY_STARTUP_FUNC library_startup;
  CO_REGISTER_SERVER_FUNC register_server;
  CO_UNREGISTER_SERVER_FUNC unregister_server;
  CO_CAN_UNLOAD_NOW_FUNC can_unload_now;
  void *handle;                    /* from the dynamic loader */
  char name[CO_LIBRARY_NAME_SIZE]; /* portable name as asked for */
  VLS_MUTEX **mutex;               /* the library's mutex variable; NULL when it set none */
  struct CO_LIBRARY *next;
} CO_LIBRARY;

/* Creates a mutex for the library into `*mutex_variable` and keeps the
 * variable in the record, so the unload walks can lock and destroy it. 0,
 * or the mutex status. */
int32_t std_library_startup(CO_LIBRARY *record, VLS_MUTEX **mutex_variable);

/* The entry points of the engine's own library ("geocodecore"). Its Row
 * class is not built yet: create_instance records and answers
 * LE_CREATE_INSTANCE_FAILED for every identifier. */
int32_t create_instance(const GUID *clsid, const GUID *iid, void **out);
int32_t library_startup(CO_LIBRARY *record);
int32_t register_server(void);
int32_t unregister_server(void); /* LE_NOT_IMPLEMENTED */
int32_t can_unload_now(CO_LIBRARY *record);

/* The loader. Libraries are opened only by a bare portable name (no "/",
 * no ".."): the file lib<name>.so of <VLMHOME>/lib, and only when that file
 * name is a line of the allow-list <VLMHOME>/etc/ssa_allow.list; anything
 * else fails with LE_LIBRARY_LOAD_FAILED before anything is opened. */

/* Creates the loader mutex. 0, or the mutex status. */
int32_t CO_init(void);
/* Unloads every library, then destroys the loader mutex: 0, or the
 * mutex status. */
int32_t CO_done(void);
/* The record of the library `name` (found again ignoring case, else
 * loaded) in `*out`. 0; the mutex status; LE_LIBRARY_LOAD_FAILED (recorded
 * with the name as info) when the library cannot be opened or lacks an
 * entry point of its own (one found in a library it links does not count). */
int32_t CO_load_library(const char *name, CO_LIBRARY **out);
/* `*out` NULL, then CO_load_library and the library's create_instance:
 * the first failure, `*out` staying NULL. */
int32_t CO_create_instance_from_lib(const char *name, const GUID *clsid, const GUID *iid,
                                    void **out);
/* CO_load_library, the library's register_server, then the unused
 * libraries are unloaded. register_server's status, or -1 when the library
 * cannot be loaded. */
int32_t CO_register_library(const char *name);
/* Unloads every library when `all` is nonzero, else those whose
 * can_unload_now answers 0. 0. */
int32_t CO_library_list_unload(int32_t all);
int32_t CO_library_list_unload_all(void);
int32_t CO_library_list_unload_unused(void);

/* Opens the library of a portable name under the rules above; NULL on any
 * failure. */
void *_CO_library_load(const char *name);
int32_t _CO_library_unload(void *handle);
void *_CO_library_get_func(void *handle, const char *name);

/* The dynamic loader, with lazy binding and global symbols. */
void *_dyn_library_load(const char *file);
int32_t _dyn_library_unload(void *handle); /* 0, or -1 */
void *_dyn_library_get_func(void *handle, const char *name);
/* The running program itself. */
void *_dyn_library_get_local(void);

/* The file name of a portable name (the folder part kept; "lib" put in
 * front of the file part unless there; a ".dll" (any case), ".so" or ".sl"
 * suffix cut; ".so" appended), allocated into `*out`. 0; -65 when either
 * argument is NULL; -12 when out of memory. */
int32_t _LE_portable_lib_name_make(const char *name, char **out);
/* Frees a name of _LE_portable_lib_name_make; NULL is ignored. */
void _LE_portable_lib_name_free(char *name);

#ifdef __cplusplus
}
#endif

#endif

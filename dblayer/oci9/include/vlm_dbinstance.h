/* The DBMS layer's connection context: opening and closing a connection to
 * the database, its extended error record, the connected user and the
 * block of worker operations the layer calls back through. */
#ifndef VLM_DBINSTANCE_H
#define VLM_DBINSTANCE_H

#include <stdint.h>

#include "vlm_codepage.h"
#include "vlm_errlog.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DB_INSTANCE DB_INSTANCE;

/* Operations and values the worker hands over at open: 148 words, each a
 * pointer or an integer in a pointer-sized slot. Every operation gets the
 * value of word 0 as its first argument, except registered_column_free_list.
 * A caller without a worker passes zeros except codepage and lock_skip. */
typedef struct {
  void *server_context;          /* 0 */
  intptr_t autocommit_interval;  /* 1: filled by the instance initialisation */
  intptr_t reserved_2;           /* 2 */
  /* 3: seconds since 1970 of the layer's last definition change */
  int32_t (*layer_get_time_of_last_DDL)(void *context, int32_t layer_id);
  /* 4: the first of count new feature ids of the layer */
  int32_t (*layer_get_fid_range)(void *context, int32_t layer_id, int32_t count);
  int32_t (*xml_get_time_of_last_DDL)(void *context); /* 5 */
  int32_t (*xml_set_time_of_last_DDL)(void *context); /* 6: a status */
  /* 7: reserves count document ids of an XML column; a status */
  int32_t (*table_get_xml_id_range)(void *context, int32_t xml_column_id, int32_t *first_id,
                                    int32_t count);
  int32_t (*rastercolumn_get_time_of_last_DDL)(void *context); /* 8 */
  CODEPAGE *codepage;      /* 9: must be valid before the open */
  char *start_parameter;   /* 10: kept, not read */
  void *reserved_11[128];  /* 11-138 */
  intptr_t state_caching;  /* 139: filled by the instance initialisation */
  /* 140, 141: process-information records; 0, -1 when not found, -66 */
  int32_t (*pinfo_find_own)(void *context, void **record);
  int32_t (*pinfo_find_by_id)(void *context, int32_t connection_id, void **record);
  /* 142, 143: 0 when registered, -220 when not, -66 */
  int32_t (*registration_find_by_name)(void *context, const char *table, VL_REGINFO *reginfo);
  int32_t (*registration_find_by_id)(void *context, int32_t registration_id, VL_REGINFO *reginfo);
  /* 144, 145: the registered columns of a table and their release */
  int32_t (*registered_column_get_list)(void *context, const char *table, void **list,
                                        int16_t *count);
  void (*registered_column_free_list)(int16_t count, void *list);
  /* 146: called after every successful notifying rollback */
  void (*rollback_notify)(void *context);
  intptr_t lock_skip; /* 147: non-zero makes DB_instance_lock do nothing */
} DB_INSTANCE_INIT;

/* Opens a connection. The NLS text may carry a value for NLS_LANG after its
 * first ';'. The password may carry "@connect string". threaded is non-zero
 * when the worker runs as a thread of its client (a direct connection).
 * 0 with *instance set; -12 (*instance NULL); -9 bad user or password, or
 * a login whose name is not a plain identifier (it names the default owner
 * in SQL text);
 * -51 other database errors; the status of release detection or the cursor
 * cache. After a failure other than -12, *instance holds the record so that
 * its error can be read; DB_instance_close frees it. */
VL_ERROR_CODE DB_instance_open(const char *unused, const char *nls, const char *user,
                               const char *password, const DB_INSTANCE_INIT *init,
                               int32_t threaded, DB_INSTANCE **instance, VLS_ERROR_LOG *log);

/* Opens the administrator account "VLM"; -93 for a wrong password. */
VL_ERROR_CODE DB_instance_open_as_dba(const char *unused, const char *password,
                                      const DB_INSTANCE_INIT *init, DB_INSTANCE **instance,
                                      VLS_ERROR_LOG *log);

/* Ends the session and frees everything the instance holds; 0. */
VL_ERROR_CODE DB_instance_close(DB_INSTANCE *instance);

VL_ERROR DB_instance_get_xerr(const DB_INSTANCE *instance);
void DB_instance_clear_xerr(DB_INSTANCE *instance);

/* -9 when the password text carries '@', else 0. */
VL_ERROR_CODE DB_instance_check_password(const char *password);
/* -1 when not opened as administrator; 0 when the password matches
 * ignoring case; -93 when not. */
VL_ERROR_CODE DB_instance_check_dba_password(const DB_INSTANCE *instance, const char *password);
/* 1 when the name is "VLM" in any case, else 0. */
int32_t DB_instance_user_is_vlm_admin(const DB_INSTANCE *instance, const char *name);
/* The connected user (at least 33 bytes); 0, -37 or -51. */
VL_ERROR_CODE DB_instance_get_real_user(DB_INSTANCE *instance, char *name);
VL_ERROR_CODE DB_instance_get_current_user(const DB_INSTANCE *instance, char *name);
void DB_instance_get_admin_user(const DB_INSTANCE *instance, char *name);
VL_ERROR_CODE DB_instance_get_admin_database(const DB_INSTANCE *instance, char *name);
/* Takes the instance lock: 0; -1 without the VERSION table; -49 when
 * another connection holds it; -51. Does nothing when lock_skip is set. */
VL_ERROR_CODE DB_instance_lock(DB_INSTANCE *instance);

/* Tests the link to the database with a cheap read (the times of last
 * change of lineages): 0; -409 when the link is gone; -51 (logged) for
 * another database error; or the read's own status. */
VL_ERROR_CODE DB_instance_test_server(DB_INSTANCE *instance);

#ifdef __cplusplus
}
#endif

#endif

/* The per-connection server cache: instance-wide answers by code, the
 * connection's process row written at most once per interval, the cached
 * times of last change of the shared definitions and of lineages, the
 * cached state of the default version, and the one lock between processes
 * (an fcntl write lock on a file under /tmp). Nothing in the record is
 * shared between processes: shared state lives in the database. */
#ifndef VLM_SMSERVER_H
#define VLM_SMSERVER_H

#include <stdint.h>
#include <time.h>

#include "vlm_dbinstance.h"
#include "vlm_dbprocess.h"
#include "vlm_errlog.h"
#include "vlm_release.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SM_SERVER SM_SERVER;

/* Codes of SM_shared_info. */
typedef enum SM_INFO_CODE {
  SM_INFO_NONE = 0,
  SM_INFO_PROCESS_COUNT = 1,
  SM_INFO_PROCESS_COUNT_ALT = 2,
  SM_INFO_LAYER_LOCK_COUNT = 3,
  SM_INFO_LAYER_LOCK_COUNT_ALT = 4,
  SM_INFO_LAYER_COUNT = 5,
  SM_INFO_MAX_LAYER_ID = 6,
  SM_INFO_REGISTRATION_COUNT = 7,
  SM_INFO_MAX_REGISTRATION_ID = 8,
  SM_INFO_STATE_LOCK_COUNT = 9,
  SM_INFO_STATE_LOCK_COUNT_ALT = 10,
  SM_INFO_UNUSED = 11,
  SM_INFO_MAX_RASTERCOLUMN_ID = 12,
  SM_INFO_TABLE_LOCK_COUNT = 13,
  SM_INFO_TABLE_LOCK_COUNT_ALT = 14,
  SM_INFO_NEXT_STATE_ID = 15,
  SM_INFO_NEXT_METADATA_ID = 16,
  SM_INFO_NEXT_LOCATOR_ID = 17,
  SM_INFO_NEXT_VERSION_ID = 18,
  SM_INFO_OBJECT_LOCK_COUNT = 19,
  SM_INFO_OBJECT_LOCK_COUNT_ALT = 20,
  SM_INFO_DEFAULT_STATE_ID = 21,
  SM_INFO_NEXT_LAYER_ID = 22,
  SM_INFO_NEXT_REGISTRATION_ID = 23,
  SM_INFO_NEXT_RASTERCOLUMN_ID = 24,
  SM_INFO_FIXED_25 = 25,
  SM_INFO_FIXED_26 = 26,
  SM_INFO_FIXED_27 = 27,
  SM_INFO_CONNECTION_ID = 28,
  SM_INFO_FIXED_29 = 29
} SM_INFO_CODE;

/* Opens the cache of a worker's connection: tests the built-in package
 * privileges once per instance, purges stale lock and process rows, takes
 * the connection id and, unless direct_connect, opens the lock file
 * "/tmp/VLM_9.1_<service>_hub_shared_semaphore" (0600, never through a
 * symbolic link; -79 for one, or for a file that is not a regular file).
 * refresh_interval is the least number of seconds between two reads of the
 * times of last change (-1 never). *server is null on failure. */
VL_ERROR_CODE SM_server_open(DB_INSTANCE *instance, const char *service, int32_t reserved1,
                             int32_t direct_connect, int32_t no_locking, int32_t refresh_interval,
                             int32_t reserved2, SM_SERVER **server, VLS_ERROR_LOG *log);
/* Always -83: there is no in-process shared cache. */
VL_ERROR_CODE SM_local_server_open(void);
/* Returns held row-id ranges, deletes this connection's lock rows, writes
 * the process row a last time (unless its interval is -1), cleans up for
 * the disconnect, closes the lock file and frees the record. */
VL_ERROR_CODE SM_server_close(SM_SERVER *server);

/* The listener's record: purges what dead connections left, opens the lock
 * file (close-on-exec). Destroying it purges again and removes the file. */
VL_ERROR_CODE SM_master_create(DB_INSTANCE *instance, const char *service, int32_t reserved0,
                               int32_t reserved1, int32_t reserved2, int32_t reserved3,
                               int32_t reserved4, int32_t reserved5, int32_t reserved6,
                               int32_t reserved7, int32_t reserved8, int32_t reserved9,
                               SM_SERVER **master, VLS_ERROR_LOG *log);
VL_ERROR_CODE SM_master_destroy(SM_SERVER *master);

/* Counts and largest ids (0 on failure), next values of the id sequences
 * (0xffffffff on failure), the default version's state, this connection's
 * id; codes 25, 26, 27 and 29 answer 2 (the record may then be null),
 * others 0. */
uint32_t SM_shared_info(SM_SERVER *server, SM_INFO_CODE code);

/* Process rows. The found row is the record's own for this connection,
 * else its scratch row (overwritten by the next find); null on failure. */
pinfo_record_t *SM_pinfo_find(SM_SERVER *server, int32_t vlm_id);
pinfo_record_t *SM_pinfo_find_by_server(SM_SERVER *server, int32_t server_id);
VL_ERROR_CODE SM_pinfo_scan(SM_SERVER *server, int32_t mode, pinfo_record_t *row);
VL_ERROR_CODE SM_pinfo_add(SM_SERVER *server, int32_t vlm_id, const char *sysname,
                           const char *nodename, int32_t xdr_needed, int32_t direct_connect);
VL_ERROR_CODE SM_pinfo_delete(SM_SERVER *server, int32_t vlm_id);
/* Writes the row when the process-row interval has passed since the last
 * write (0 every time, -1 never); 0 otherwise. */
VL_ERROR_CODE SM_pinfo_update(SM_SERVER *server, const pinfo_record_t *row);
VL_ERROR_CODE SM_delete_all_locks(SM_SERVER *server);
/* The schema upgrade. */
VL_ERROR_CODE SM_convert(DB_INSTANCE *instance, int32_t global, VL_RELEASE release);

/* Cached times of last change, read again from the database when the
 * refresh interval has passed (never while checks are suspended, with the
 * no-locking flag or an interval of -1). With VLMNOFLAGGING set each
 * answers the current time. A changed time of the registrations empties
 * the registration cache. */
time_t SM_layer_get_time_last_modified(SM_SERVER *server);
time_t SM_xml_get_time_last_modified(SM_SERVER *server);
time_t SM_rastercolumn_get_time_last_modified(SM_SERVER *server);
time_t SM_registration_time_last_modified(SM_SERVER *server, int32_t registration_id);
/* Stamps a definition table as changed now (the next get reads again);
 * with VLMNOFLAGGING nothing is written. */
VL_ERROR_CODE SM_layer_touch(SM_SERVER *server, int32_t layer_id);
VL_ERROR_CODE SM_rastercolumn_touch(SM_SERVER *server);
VL_ERROR_CODE SM_xml_touch(SM_SERVER *server);
VL_ERROR_CODE SM_shared_registration_touch(SM_SERVER *server);
VL_ERROR_CODE SM_states_set_last_modified(SM_SERVER *server, time_t time);
/* Lineage times: a lineage's time is read at most once a second; -1 is
 * any lineage. */
VL_ERROR_CODE SM_lineage_set_last_modified(SM_SERVER *server, int32_t lineage, time_t time);
VL_ERROR_CODE SM_lineage_get_last_modified(SM_SERVER *server, int32_t lineage, time_t *time);
/* Stamps any lineage with the database clock and caches the state as the
 * default version's. */
VL_ERROR_CODE SM_default_state_id_set(SM_SERVER *server, int32_t state_id);
/* Suspend and resume the time checks, each with one refresh of the
 * registrations' time; 0. */
VL_ERROR_CODE SM_disable_tlm_check(SM_SERVER *server);
VL_ERROR_CODE SM_enable_tlm_check(SM_SERVER *server);

/* The lock between processes: a blocking fcntl write lock on the whole
 * lock file, and its release. 0, or -1 (the unlock prints the system
 * error). A record without a lock file of its own does nothing: 0. */
int32_t SM_shared_mutex_lock(SM_SERVER *server);
int32_t SM_shared_mutex_unlock(SM_SERVER *server);

/* Ids come from database sequences and drawn ids are not handed back:
 * these do nothing and return 0. */
VL_ERROR_CODE SM_next_state_id_set(SM_SERVER *server, int32_t id);
VL_ERROR_CODE SM_next_metadata_id_set(SM_SERVER *server, int32_t id);
VL_ERROR_CODE SM_next_locator_id_set(SM_SERVER *server, int32_t id);
VL_ERROR_CODE SM_next_version_id_set(SM_SERVER *server, int32_t id);
VL_ERROR_CODE SM_available_layer_ids_set(SM_SERVER *server, int32_t id);
VL_ERROR_CODE SM_available_rastercolumn_ids_set(SM_SERVER *server, int32_t id);
VL_ERROR_CODE SM_return_layer_id(SM_SERVER *server, int32_t id);
VL_ERROR_CODE SM_return_rastercolumn_id(SM_SERVER *server, int32_t id);
VL_ERROR_CODE SM_return_registration_id(SM_SERVER *server, int32_t id);

#ifdef __cplusplus
}
#endif

#endif

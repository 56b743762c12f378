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

#include "vlm_bitmap.h"
#include "vlm_dbinstance.h"
#include "vlm_dbprocess.h"
#include "vlm_errlog.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"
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
  SM_INFO_FIXED_29 = 29,
  /* Callers may pass any 32-bit code; unknown ones answer 0. */
  SM_INFO_CODE_LIMIT = 0x7fffffff
} SM_INFO_CODE;

/* Opens the cache of a worker's connection: tests the built-in package
 * privileges once per instance, purges stale lock and process rows, takes
 * the connection id and, unless direct_connect, opens the lock file
 * "VLM_9.1_<service>_hub_shared_semaphore" (0600) in the account's run
 * folder "<$TMPDIR or /tmp>/vlm-<uid>" (made with mode 0700). -79, logged
 * and kept as the instance's error with the path named, for a run folder
 * that is not a private folder of this account, or a lock file that is a
 * symbolic link (never followed), not a regular file, or another account's.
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

/* Feature ids of a layer come from its sequence (increment 10), each value
 * drawn standing for a block this record hands out one at a time. Count 1
 * takes the next id; count 0 answers the id that would come next without
 * taking it. A missing sequence is made by the layer's owner above the
 * largest feature id in use (and at least at the minimum id); another user
 * gets -51. Counts of 2 or more answer -83, negative counts -1 (both
 * logged). The id, or a negative status. */
int32_t SM_layer_get_fid_range(SM_SERVER *server, int32_t layer_id, int32_t count);
/* The largest feature id of a new layer, or a negative status. */
typedef int32_t (*SM_FID_START)(void *context, int32_t layer_id);
/* For the owner of a layer whose ids are not cached and whose storage is
 * not an external column: makes its missing sequence start after
 * start(context, layer_id). 0 otherwise; the start's negative answer; a
 * failure of a step. */
VL_ERROR_CODE SM_layer_set_fid_start(SM_SERVER *server, int32_t layer_id, SM_FID_START start,
                                     void *context);
/* Forgets the layer's cached block, stamps the layers as changed and, for
 * the owner, drops the sequence. A layer already gone or without a
 * sequence has nothing more to drop: 0. */
VL_ERROR_CODE SM_layer_clear_fids(SM_SERVER *server, int32_t layer_id);
VL_ERROR_CODE SM_rastercolumn_touch(SM_SERVER *server);
VL_ERROR_CODE SM_xml_touch(SM_SERVER *server);
VL_ERROR_CODE SM_shared_registration_touch(SM_SERVER *server);
VL_ERROR_CODE SM_states_set_last_modified(SM_SERVER *server, time_t time);
/* Lineage times: a lineage's time is read at most once a second; -1 is
 * any lineage. */
VL_ERROR_CODE SM_lineage_set_last_modified(SM_SERVER *server, int32_t lineage, time_t time);
VL_ERROR_CODE SM_lineage_get_last_modified(SM_SERVER *server, int32_t lineage, time_t *time);
/* The lineage's time read now, also when it was read in this second: a
 * change another session made later in that second shows. */
VL_ERROR_CODE SM_lineage_read_last_modified(SM_SERVER *server, int32_t lineage, time_t *time);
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

/* The registration cache. Records are kept until the registrations' time
 * of last change moves (each get and find checks it), a registration is
 * changed or cleared through this record, or the record closes; row-id
 * ranges held for a registration then go back to the other processes. */
/* The registration by id, from the cache or read and cached. 0 or the
 * read's failure (-220 not registered). */
VL_ERROR_CODE SM_shared_registration_get(SM_SERVER *server, int32_t registration_id,
                                         VL_REGINFO *registration);
/* The registration of owner.table (names compared exactly with the cached
 * records', database name included), from the cache or read and cached. */
VL_ERROR_CODE SM_registration_find(SM_SERVER *server, const char *database, const char *owner,
                                   const char *table, VL_REGINFO *registration);
/* After the worker changed a registration: a registration whose row ids
 * the system keeps (flag 0x2) gets its missing row-id sequence when the
 * connected user owns the table (increment 1 with flag 0x1000, else 16),
 * or has its sequence raised to the minimum id and given the increment of
 * its allocation mode; then the cache is emptied and the registrations are
 * stamped as changed. -400 for a missing sequence of another owner's
 * table; a failure of a step. */
VL_ERROR_CODE SM_shared_registration_set(SM_SERVER *server, int32_t registration_id,
                                         const VL_REGINFO *registration);
/* Before a registration goes: drops the row-id sequence of a system-kept
 * row id the connected user owns (a missing one counts as dropped), then
 * empties the cache and stamps the registrations as changed. */
VL_ERROR_CODE SM_shared_registration_clear(SM_SERVER *server, int32_t registration_id);
/* An operation on a copy of a registration and of its next row id (the
 * row-id sequence's current value plus 1 for flag 0x2, else 0). */
typedef VL_ERROR_CODE (*SM_REGISTRATION_OPERATION)(void *context, VL_REGINFO *registration,
                                                   uint32_t *next_rowid);
/* Reads the registration, runs the operation and, when it answers 0 and
 * changed the copy, applies the copy through SM_shared_registration_set.
 * The last status. */
VL_ERROR_CODE SM_shared_registration_operate(SM_SERVER *server, int32_t registration_id,
                                             SM_REGISTRATION_OPERATION operation, void *context);

/* Lists of registrations in ascending id, in one block from
 * VLS_buffer_alloc with room for one record more than *count (free it with
 * VLS_buffer_free and that size). An empty list is null with count 0. On a
 * failure nothing is handed out. */
/* The registrations whose ids are set in the bit set (bit i stands for id
 * i + 1), or all without one. */
VL_ERROR_CODE SM_registration_get_list(SM_SERVER *server, const VLS_Bitmap *bitmap,
                                       VL_REGINFO **list, int32_t *count);
/* With all_bits non-zero the registrations whose flags hold every bit of
 * the mask, else those whose flags hold none of them. */
VL_ERROR_CODE SM_registration_get_masked_list(SM_SERVER *server, int32_t mask, int32_t all_bits,
                                              VL_REGINFO **list, int32_t *count);
/* The registrations of the tables modified in the states of the lineage
 * from low_state (included) to high_state (excluded). */
VL_ERROR_CODE SM_registration_get_modified_list(SM_SERVER *server, int32_t low_state,
                                                int32_t high_state, int32_t lineage,
                                                VL_REGINFO **list, int32_t *count);

/* Row ids of a registration whose row ids the system keeps. A range given
 * back is held for the next request (ranges that meet are merged; of two
 * that do not, the lower goes back to the other processes); a request
 * takes from the held range first, else from the registration's pipe and
 * sequence (the range may be shorter or longer than wanted). -1 for a
 * missing sequence; -51 with "Sequence ... does not exist." recorded when
 * it is missing and the table is another user's; -12 when the
 * registration cannot be cached; a failure of a step. */
VL_ERROR_CODE SM_registration_get_rowid_range(SM_SERVER *server, int32_t registration_id,
                                              uint32_t wanted, int32_t reserved1, int32_t reserved2,
                                              uint32_t *first, uint32_t *count);
VL_ERROR_CODE SM_registration_return_rowid_range(SM_SERVER *server, int32_t registration_id,
                                                 uint32_t first, uint32_t count);

/* The largest raster or band id in use in a raster column, or a negative
 * status. */
typedef int32_t (*SM_MAX_RASTER_ID)(void *context, const VL_RASCOLINFO *raster_column);
/* The next raster (band) id of the raster column's sequence. A missing
 * sequence of a column the connected user owns is created above the
 * largest id the callback gives (raster ids: at the column's minimum id at
 * least); any other missing sequence logs a line and answers -1. */
VL_ERROR_CODE SM_raster_get_id(SM_SERVER *server, const VL_RASCOLINFO *raster_column,
                               SM_MAX_RASTER_ID largest, void *context, uint32_t *id);
VL_ERROR_CODE SM_rasterband_get_id(SM_SERVER *server, const VL_RASCOLINFO *raster_column,
                                   SM_MAX_RASTER_ID largest, void *context, uint32_t *id);
/* Drop the raster (band) id sequence of a column the connected user owns;
 * 0 for another owner's column. */
VL_ERROR_CODE SM_raster_clear_ids(SM_SERVER *server, const VL_RASCOLINFO *raster_column);
VL_ERROR_CODE SM_rasterband_clear_ids(SM_SERVER *server, const VL_RASCOLINFO *raster_column);
/* Drawn raster and band ids are not handed back: 0. */
VL_ERROR_CODE SM_raster_return_id(SM_SERVER *server, const VL_RASCOLINFO *raster_column,
                                  uint32_t id);
VL_ERROR_CODE SM_rasterband_return_id(SM_SERVER *server, const VL_RASCOLINFO *raster_column,
                                      uint32_t id);
/* Restarts the document id sequence of the registration's XML column
 * above the largest document id in use, at lowest_start at least: the
 * sequence is dropped and made again (increment 10). The drop's failure
 * (-37 when missing) is returned and nothing is made. */
VL_ERROR_CODE SM_xml_set_id_start(SM_SERVER *server, const VL_REGINFO *registration,
                                  const char *xml_column, int32_t xml_column_id,
                                  uint32_t lowest_start);

#ifdef __cplusplus
}
#endif

#endif

/* What a worker hands its connection at start-up (the server
 * configuration), whether the instance accepts connections, the optimiser
 * statistics of the system tables, and the compress log that brackets a
 * compress of the state tree. */
#ifndef VLM_DBINSTANCE_SETTINGS_H
#define VLM_DBINSTANCE_SETTINGS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_instance_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Applies the server configuration: the instance keeps a pointer to info
 * (the caller keeps it alive as long as the instance), sets the autocommit
 * interval and the state caching, makes the layers cache when its size is
 * not 0; the other settings are read from info, except DETECT8XNULLSHAPE,
 * which is taken only from a server before release 10. 0, or the status of the first failing step; the
 * later settings are then left as they were. */
VL_ERROR_CODE DB_instance_init(DB_INSTANCE **instance, const VL_SERVERINFO *info);

/* The STATUS property of VLM.SERVER_CONFIG (VL_INSTANCE_ACCEPTING or
 * VL_INSTANCE_BLOCKING). 0 with *status; -37 with
 * status 1 when the property is missing or null, -37 with status 0 when
 * the table is missing; -51 (recorded) or a failed prepare's status. */
VL_ERROR_CODE DB_instance_get_status(DB_INSTANCE *instance, int32_t *status);
/* Sets the STATUS property and commits: 0 (also when the property is
 * missing); -88 when the table is missing; -51 (recorded). */
VL_ERROR_CODE DB_instance_set_status(DB_INSTANCE *instance, int32_t status);

/* Computes the optimiser statistics of a table ("table" or "owner.table"),
 * or with a null name of VLM.STATES and VLM.STATE_LINEAGES (a failure of
 * the latter is logged as a warning and the result is 0). 0; -37 no such
 * table; -25 no right; -66 a name that is not a plain identifier; -51. */
VL_ERROR_CODE DB_instance_update_system_table_stats(DB_INSTANCE *instance, const char *table);

/* Writes a row "IN PROGRESS" into VLM.COMPRESS_LOG for this connection's
 * worker (its process row through the pinfo_find_own callback) with the
 * number of states, committed, and keeps its row id; the table is made on
 * first use. 0; -66 without the callback; the callback's or the count's
 * status; -51 with the extended error set. */
VL_ERROR_CODE DB_instance_compress_log_start(DB_INSTANCE *instance, int32_t direct_connect);
/* Completes the row of the last start with the end time, the number of
 * states and status_text (at most 20 characters), committed; the
 * instance's extended error is kept as it was. 0; -14 without a start;
 * -66 for a longer or null text; -51. */
VL_ERROR_CODE DB_instance_compress_log_finish(DB_INSTANCE *instance, const char *status_text);

#ifdef __cplusplus
}
#endif

#endif

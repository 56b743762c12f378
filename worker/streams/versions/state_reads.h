/* Reading states and versions as every state and version operation does,
 * and the access rules they apply. */
#ifndef WORKER_STREAMS_VERSIONS_STATE_READS_H
#define WORKER_STREAMS_VERSIONS_STATE_READS_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* Access modes of a state. */
#define SV_STATE_WRITE 0
#define SV_STATE_READ  1
/* Access modes of a version. */
#define SV_VERSION_CHANGE       0
#define SV_VERSION_CHANGE_STATE 1
#define SV_VERSION_READ         2

/* The state from the cache or from the STATES table (lineage with
 * with_lineage), and, when time is not null, its lineage's time of last
 * change. 0; -172 when there is no such state; a DBMS failure, its error
 * copied to the connection's record. */
VL_ERROR_CODE state_with_tlm_get(struct Server_Connection *conn, int32_t state_id,
                                 int32_t with_lineage, VL_STATEINFO *state, uint32_t *time);
/* 1 when a STATES row names the state as its parent, 0 when none, or a
 * DBMS failure (recorded on the connection). */
VL_ERROR_CODE sv_state_has_children(struct Server_Connection *conn, int32_t state_id);
/* The ids as decimal text separated by commas into *text (freed by the
 * caller): 0; -181 for a negative id (nothing allocated); -12. */
VL_ERROR_CODE state_id_list_text(const int32_t *ids, int32_t count, char **text);
/* 1 when the current user may use the state (read: anyone; write: its
 * owner or the administrator), else 0. */
int32_t state_user_has_access(struct Server_Connection *conn, const VL_STATEINFO *state,
                              int32_t mode);
/* 1 when the current user may use the version in the mode: reading a
 * public or protected version, changing the state of a public one, and
 * anything for its owner or the administrator; else 0. */
int32_t version_user_has_access(struct Server_Connection *conn, const VL_VERSIONINFO *version,
                                int32_t mode);
/* Copies the DBMS instance's extended error into the connection's record
 * and answers the status (-999 as -12). */
VL_ERROR_CODE sv_dbms_failure(struct Server_Connection *conn, VL_ERROR_CODE status);

#ifdef __cplusplus
}
#endif

#endif

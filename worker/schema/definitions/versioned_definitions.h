/* The definition writers of states and versions. A writer folds the owner
 * names of its own copy of the record (the caller's record is never
 * changed) and writes through the server package, which ends the
 * transaction; a failure leaves the instance's extended error in the
 * connection's record. State writers stamp the lineage they changed, so
 * that every worker reads its states again. */
#ifndef WORKER_SCHEMA_DEFINITIONS_VERSIONED_DEFINITIONS_H
#define WORKER_SCHEMA_DEFINITIONS_VERSIONED_DEFINITIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A new state under the last id of the record's lineage, open when its
 * closing time is 0: its id, lineage name and creation time. */
VL_ERROR_CODE Hub_State_Insert_Def(Server_Connection *conn, const VL_STATEINFO *state,
                                   int32_t *state_id, int32_t *lineage_name, uint32_t *time);
/* Closes (closing time set) or reopens (0) the state; the time the
 * database recorded (now for a reopened state) in both outputs. */
VL_ERROR_CODE Hub_State_Update_Def(Server_Connection *conn, const VL_STATEINFO *state,
                                   uint32_t *time, uint32_t *procedure_time);
/* A new open state under the record's state id; on success a new user
 * transaction starts (its failure is returned), and the lineage is stamped
 * when the new state continues it and this connection holds an exclusive
 * lock on the parent. */
VL_ERROR_CODE Hub_State_New_Edit(Server_Connection *conn, const VL_STATEINFO *state,
                                 int32_t *state_id, int32_t *lineage_name, uint32_t *time);
/* Deletes the states (their definitions and lineage rows) and stamps the
 * lineages named (-1 for none). */
VL_ERROR_CODE Hub_State_Delete_Def(Server_Connection *conn, const int32_t *state_ids, int32_t count,
                                   int32_t lineage_name, int32_t second_lineage_name);
/* Deletes the chain's states, which lie between kept_state and
 * high_state on high_state's lineage; high_state takes their place under
 * kept_state. Both lineages are stamped. */
VL_ERROR_CODE Hub_State_Trim_Lineage(Server_Connection *conn, const int32_t *chain, int32_t count,
                                     int32_t low_lineage_name, int32_t high_lineage_name,
                                     int32_t kept_state, int32_t high_state);

/* A new version of the current user; with name_rule non-zero a taken name
 * gets a suffix, and the name stored comes back in `name` (64 bytes). */
VL_ERROR_CODE Hub_Version_Insert_Def(Server_Connection *conn, const VL_VERSIONINFO *version,
                                     int32_t name_rule, char *name);
/* Status and description. */
VL_ERROR_CODE Hub_Version_Update_Def(Server_Connection *conn, const VL_VERSIONINFO *version);
VL_ERROR_CODE Hub_Version_Delete_Def(Server_Connection *conn, const char *owner, const char *name);
VL_ERROR_CODE Hub_Version_Rename(Server_Connection *conn, const char *owner, const char *old_name,
                                 const char *new_name);
/* Moves the version from the state the record holds to new_state; -174
 * when it has moved since. */
VL_ERROR_CODE Hub_Version_Change_State(Server_Connection *conn, const VL_VERSIONINFO *version,
                                       int32_t new_state);

#ifdef __cplusplus
}
#endif

#endif

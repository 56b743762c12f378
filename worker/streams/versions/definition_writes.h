/* The writes of state and version definitions (the versions package
 * behind the schema subsystem's definition writers). States are written
 * through the DBMS layer's state definitions; the version writes are not
 * built yet: each answers -83 "Function or option not implemented yet"
 * and writes nothing, so a version operation stops at that step. */
#ifndef WORKER_STREAMS_VERSIONS_DEFINITION_WRITES_H
#define WORKER_STREAMS_VERSIONS_DEFINITION_WRITES_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* A new state under the last id of the record's lineage, open when its
 * closing time is 0; its id, lineage name and creation time come back. */
VL_ERROR_CODE sv_write_new_state(struct Server_Connection *conn, VL_STATEINFO *state);
/* Closes (closing time set) or reopens (0) the state; *time the time the
 * database recorded, also the lineage's new time. */
VL_ERROR_CODE sv_write_state_closing(struct Server_Connection *conn, const VL_STATEINFO *state,
                                     uint32_t *time);
/* A new edit state under the record's state id, in a user transaction. */
VL_ERROR_CODE sv_write_new_edit_state(struct Server_Connection *conn, VL_STATEINFO *state);
/* A new version; the name chosen under the rule comes back in `name`. */
VL_ERROR_CODE sv_write_new_version(struct Server_Connection *conn, const VL_VERSIONINFO *version,
                                   int32_t name_rule, char *name);
/* Status bits and description. */
VL_ERROR_CODE sv_write_version_access(struct Server_Connection *conn,
                                      const VL_VERSIONINFO *version);
VL_ERROR_CODE sv_write_version_removal(struct Server_Connection *conn, const char *owner,
                                       const char *name);
VL_ERROR_CODE sv_write_version_name(struct Server_Connection *conn, const char *owner,
                                    const char *old_name, const char *new_name);
/* Moves the version from the state the record holds to new_state. */
VL_ERROR_CODE sv_write_version_state(struct Server_Connection *conn, const VL_VERSIONINFO *version,
                                     int32_t new_state);

#ifdef __cplusplus
}
#endif

#endif

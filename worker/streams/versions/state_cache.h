/* The connection's cache of state records. Its slots are the connection's
 * own state selection and each stream's primary selection; a slot is
 * trusted only while its lineage's time of last change has not moved, or
 * while this connection holds a lock on its state. State 0 is never
 * looked up. */
#ifndef WORKER_STREAMS_VERSIONS_STATE_CACHE_H
#define WORKER_STREAMS_VERSIONS_STATE_CACHE_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* 1 and the record filled (its lineage copied when asked, the lineage's
 * current time in *time when time is not null); 0 for a miss, also when a
 * lineage time cannot be read or a copy cannot be made. */
int32_t state_cache_lookup(struct Server_Connection *conn, int32_t state_id, int32_t with_lineage,
                           VL_STATEINFO *state, uint32_t *time);
/* Keeps a state this connection created, stamped with the creation time
 * the database gave, in the connection's own slot. 0 or -12 (nothing
 * changed). */
VL_ERROR_CODE state_cache_put(struct Server_Connection *conn, const VL_STATEINFO *state,
                              uint32_t time);
/* The closing time and lineage time of every slot holding the state. */
VL_ERROR_CODE state_cache_touch(struct Server_Connection *conn, const VL_STATEINFO *state,
                                uint32_t time);
/* Empties every slot holding the state: inactive, id -1, no lineage. */
VL_ERROR_CODE state_cache_drop(struct Server_Connection *conn, int32_t state_id);

#ifdef __cplusplus
}
#endif

#endif

/* The automatic state locks that state and version operations hold for
 * one request, and the connection's own view of its state locks. */
#ifndef WORKER_STREAMS_VERSIONS_STATE_LOCKS_H
#define WORKER_STREAMS_VERSIONS_STATE_LOCKS_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* Lock types of a state lock. */
#define SV_STATE_LOCK_SHARED_TREE    0
#define SV_STATE_LOCK_EXCLUSIVE_TREE 1
#define SV_STATE_LOCK_EXCLUSIVE      3
#define SV_STATE_LOCK_AUTO_SHARED    4
#define SV_STATE_LOCK_AUTO_EXCLUSIVE 5

/* Takes an automatic lock of the type on the state: 0; -191 when it
 * conflicts with another connection's lock; another failure as the lock
 * service gives it. */
VL_ERROR_CODE sv_state_auto_lock(struct Server_Connection *conn, int32_t state_id,
                                 int32_t lock_type);
/* Releases this connection's automatic lock on the state. */
void sv_state_auto_unlock(struct Server_Connection *conn, int32_t state_id);
/* 1 when the connection's local lock list holds a lock on the state. */
int32_t do_we_have_this_state_locked(struct Server_Connection *conn, int32_t state_id);
/* The lineage's time of last change, read now (a change made since an
 * earlier read in the same second shows): the lock service's status. */
VL_ERROR_CODE sv_lineage_time(struct Server_Connection *conn, int32_t lineage_name,
                              uint32_t *time);
/* Times of last change count whole seconds, so a change made in the
 * second of the recorded time leaves that time as it was. The mark of a
 * record whose read began at read_at with its lineage changed last at
 * lineage_time: the time when the read came after that second, else 0. */
uint32_t sv_lineage_confirmation(uint32_t read_at, uint32_t lineage_time);
/* 1 when a record read with its lineage at `recorded` and marked
 * `confirmed` is still that of a lineage now at `current`: older than the
 * record, or the same time confirmed. */
int32_t sv_lineage_unchanged(uint32_t recorded, uint32_t confirmed, uint32_t current);
/* The wall clock in seconds. */
uint32_t sv_now(void);
/* A DBMS status as the worker answers it: -999 is -12. */
VL_ERROR_CODE sv_dbms_status(VL_ERROR_CODE status);

#ifdef __cplusplus
}
#endif

#endif

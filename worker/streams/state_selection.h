/* A stream's state selections: the primary state it reads and writes in
 * and the state its differences are read against, how they follow the
 * DEFAULT version, the automatic state locks held while the stream works,
 * and the read and write access rules. State id -2 stands for the DEFAULT
 * version's current state. */
#ifndef WORKER_STREAMS_STATE_SELECTION_H
#define WORKER_STREAMS_STATE_SELECTION_H

#include <stdint.h>

#include "streams/server_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SV_DEFAULT_STATE (-2)

/* StreamSetState: the primary state, the difference state and the
 * difference kind (0 none, 1-10). A state the stream holds whose lineage
 * has not changed is not read again. 0; -66 for a kind outside 0-10; -25;
 * a failed read (-172). */
VL_ERROR_CODE set_state(Server_Stream *stream, int32_t source_state, int32_t differences_state,
                        int32_t difference_type);
/* Follows the DEFAULT version where the selections ask for it and, with
 * STATEAUTOLOCKING, takes an automatic shared lock on each active state.
 * 0; -191 when another connection's lock conflicts; a failed read. */
VL_ERROR_CODE stream_lock_filter_state(Server_Stream *stream);
/* Releases the automatic locks the stream holds. */
void stream_unlock_filter_state(Server_Stream *stream);
/* With STATECACHING off the states are read again; 0 or the read's
 * failure (the selection then inactive), -25 without read access. */
VL_ERROR_CODE user_state_read_access(Server_Stream *stream);
/* 0 when the stream may write in its state; -187 without one (unless the
 * table allows unversioned writes and allow_unversioned is set); -25;
 * -395 for a closed state (-25 to clients of release 89001 and older). */
VL_ERROR_CODE user_state_write_access(Server_Stream *stream, int32_t allow_unversioned);
/* Frees the query's state read and releases the stream's state locks. */
void state_select_free(Server_Stream *stream);

#ifdef __cplusplus
}
#endif

#endif

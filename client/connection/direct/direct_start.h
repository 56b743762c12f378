// Starting a worker on a thread of this process: the pieces that the
// direct connection and its tests reach.
#ifndef VLM_CONNECTION_DIRECT_DIRECT_START_H
#define VLM_CONNECTION_DIRECT_DIRECT_START_H

#include "vlm_connection.h"
#include "vlm_error.h"

#include <cstddef>
#include <cstdint>

// The worker library of a DBMS name (any case), or NULL when the DBMS has
// none.
const char *VLS_worker_library_name(const char *dbms_name);

// Loads the worker library of `dbms_name` from `home`/lib, starts its entry
// on a new joinable thread, hands it the start values and reads its answer.
// The answer's user replaces the connection's. 0 or a negative status; for
// -51 the worker's DBMS error fills *error. On failure no thread is left
// running and no FIFO is left behind.
VL_ERROR_CODE VLS_start_inprocess_server(VL_CONNECTION *connection, const char *instance,
                                         const char *host_name, const char *database,
                                         const char *dbms_name, const char *user,
                                         const char *password, const char *connection_id,
                                         const char *home, VL_ERROR *error);

// Reads the worker's answer to the start values from `descriptor`, each
// value within `seconds`: the answer's user goes into `user` (`user_size`
// bytes, ended inside), a -51's DBMS error into *error. The worker's status,
// -1 when no answer came, or -10 for an answer cut short.
VL_ERROR_CODE VLS_read_direct_answer(int descriptor, int32_t seconds, char *user, size_t user_size,
                                     VL_ERROR *error);

// How the start waits for the worker's answer: 1 when `descriptor` became
// readable within `seconds`, else 0. Tests put a short wait in place of
// the real one; NULL restores it.
using VLS_DirectAnswerWait = int32_t (*)(int descriptor, int32_t seconds);
void VLS_set_direct_answer_wait(VLS_DirectAnswerWait wait);

#endif

/* What every stream delete checks and holds before it removes rows: the
 * table's registration copied onto the stream, the rights, the row-id
 * range, the filter-state lock of a versioned table and the path (in the
 * stream's state or on the table itself). */
#ifndef WORKER_STREAMS_WRITES_DELETE_TARGET_H
#define WORKER_STREAMS_WRITES_DELETE_TARGET_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The transaction start, the registration (an unregistered table is
 * accepted with accept_unregistered, the stream then holding none; else
 * -220), -251 on a view, -25 without DELETE, -289 for a restricted table,
 * the row-id range readied. For a versioned table the filter state is
 * locked and written to: with a state other than 0 INSERT is needed too
 * and *in_state is set. A failure after the lock releases it. The start's
 * failure copies the instance's error (from_instance) or the DBMS
 * stream's. */
VL_ERROR_CODE S_delete_target(Server_Stream *stream, const char *table, int32_t accept_unregistered,
                              int32_t from_instance, int32_t *in_state);
/* Readies row locking of a registered table's delete with the batch size
 * (0 the default); a failure is copied and rolled back. */
VL_ERROR_CODE S_delete_row_locks(Server_Stream *stream, int32_t batch);
/* 1 when the stream's registered table holds row locks. */
int32_t S_row_locking(const Server_Stream *stream);
/* A failure of a delete: the DBMS stream's error when the stream holds
 * none yet, then the rollback; the status (-999 as -12). */
VL_ERROR_CODE S_delete_failure(Server_Stream *stream, VL_ERROR_CODE status);
/* The same with the instance's error. */
VL_ERROR_CODE S_delete_instance_failure(Server_Stream *stream, VL_ERROR_CODE status);

#ifdef __cplusplus
}
#endif

#endif

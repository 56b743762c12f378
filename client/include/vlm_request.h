/* The two ends of every request a client sends its worker: the command
 * code that starts it and the return that records its outcome and
 * releases the connection's lock. A request runs:
 *   VLS_connection_ok (or VLS_stream_ok) - a failure is returned as it is;
 *   VLS_clear_connection_error (or VLS_clear_stream_error);
 *   argument checks; VLS_srvr_command; the arguments with CH_write_*;
 *   the status with CH_read_long; on 0 the results with CH_read_*;
 *   VLS_connection_return (or VLS_stream_return) with the status and 1.
 * Every exit after a successful check goes through a return; a failed
 * transfer is -10. */
#ifndef VLM_REQUEST_H
#define VLM_REQUEST_H

#include "vlm_channel.h"
#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the command code and stamps the time on the listed connection
 * that owns the channel. 0; -10 for a failed write (or, on a 3.0 channel,
 * a code above 259); -88 when a 3.0 peer has no such request. */
VL_ERROR_CODE VLS_srvr_command(CHANLSYS *channel, CH_COMMAND_CODE code);

/* Ends a connection request: a negative status goes into the connection's
 * error record with its text; with `bookkeeping` set, -10 marks the link
 * lost and ends it (CH_break: a request cut short leaves neither side
 * waiting; every later request fails at once with -10), -409 marks the
 * DBMS lost, and other errors from -1000 up (positive values too) clear
 * last_request_time; 0, -4 and warnings below -1000 leave it. Releases
 * the lock and returns the status. */
VL_ERROR_CODE VLS_connection_return(VL_CONNECTION *connection, VL_ERROR_CODE status,
                                    int32_t bookkeeping);
/* The same for a stream: any status goes into its last_error (the text of
 * a non-zero one too); the bookkeeping applies to its connection, whose
 * error record takes a -10 too. */
VL_ERROR_CODE VLS_stream_return(VL_STREAM *stream, VL_ERROR_CODE status, int32_t bookkeeping);

/* Zero the error record. */
void VLS_clear_connection_error(VL_CONNECTION *connection);
void VLS_clear_stream_error(VL_STREAM *stream);

/* The stream handle check: -65 for NULL, -107 for a record not tagged
 * "Oui" or not in use, else VLS_connection_ok on its connection. */
VL_ERROR_CODE VLS_stream_ok(VL_STREAM *stream);

#ifdef __cplusplus
}
#endif

#endif

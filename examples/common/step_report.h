/* How the example programs report their steps: each step's name, then
 * "ok" with what it found, or "FAILED" with the status, its text, what the
 * worker said (the extended error of the connection or the stream) and
 * what the step found wrong. */
#ifndef EXAMPLES_STEP_REPORT_H
#define EXAMPLES_STEP_REPORT_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of a step's result text. */
#define STEP_RESULT_SIZE 256

/* Prints the step's name, padded, without a line end, and empties `result`
 * (when given) for the step to fill. */
void step_begin(const char *name, char result[STEP_RESULT_SIZE]);
/* Ends the step's line: "ok" and the result, or the failure with the
 * extended error of `stream` when given, else of `connection`, and the
 * result when the step wrote one. Returns the status. */
VL_ERROR_CODE step_end(VL_ERROR_CODE status, const char *result, VL_CONNECTION *connection,
                       VL_STREAM *stream);
/* A failure of `status` with an error record (NULL for none). */
void print_failure(VL_ERROR_CODE status, const VL_ERROR *error);

#ifdef __cplusplus
}
#endif

#endif

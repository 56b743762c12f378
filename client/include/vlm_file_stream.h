/* Streams bound to an export file instead of the worker (vlm_file_api.h):
 * the steps the stream operations take for them. The steps answer -128 for
 * a stream not bound to a file and -282 when its description holds no open
 * file. */
#ifndef VLM_FILE_STREAM_H
#define VLM_FILE_STREAM_H

#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the stream reads or writes an export file, else 0. */
int32_t VLS_stream_is_external_file(const VL_STREAM *stream);
/* Starts the query over the file at execute. */
VL_ERROR_CODE VLS_stream_execute_init_file_query(VL_STREAM *stream);
/* Reads the file's next row into the stream's row at fetch. */
VL_ERROR_CODE VLS_stream_read_row_from_file(VL_STREAM *stream);
/* Writes the stream's current row to the file at execute. */
VL_ERROR_CODE VLS_stream_write_row_to_file(VL_STREAM *stream);

#ifdef __cplusplus
}
#endif

#endif

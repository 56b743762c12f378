/* Reading an API trace file back as a list of timed calls. */
#ifndef VLM_TRACE_READER_H
#define VLM_TRACE_READER_H

#include "vlm_error.h"

#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VLS_TRACE_CALL {
  wchar_t function_name[64];
  wchar_t start_time[16]; /* clock time, such as 14:5:9.123 */
  wchar_t end_time[16];
  wchar_t remark[32]; /* the remark in force for the call */
  float elapsed;      /* seconds from start to end */
} VLS_TRACE_CALL;

typedef struct VLS_TRACE_LIST {
  int32_t reserved[2];   /* not read */
  int32_t capacity;      /* elements of `calls` */
  VLS_TRACE_CALL *calls; /* zeroed by the caller */
  int32_t fill;          /* non-zero: fill `calls`, else only count */
} VLS_TRACE_LIST;

/* Counts the calls of a trace file into *count and, when *list asks for it,
 * fills its array with the first `capacity` of them (fields a call lacks keep
 * what the array held); a count above the capacity means the file grew since
 * it was sized. Times are
 * shown as hour:minute:second, or minute:second while the process's trace
 * mode has the minutes bit, with the trace's three decimals. 0; -66 for a null or
 * empty file name; -79 when the file cannot be opened for reading and
 * writing; -65 for a null count. */
VL_ERROR_CODE VLS_tracefile_read(const char *file_name, VLS_TRACE_LIST **list, int32_t *count);

#ifdef __cplusplus
}
#endif

#endif

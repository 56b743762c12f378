/* The process-wide API trace: switching it on and off, and the call, return
 * and time lines that every traced entry point writes. */
#ifndef VLM_TRACE_H
#define VLM_TRACE_H

#include "vlm_error.h"
#include "vlm_mutex.h"

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_TRACE_FILE_NAME_SIZE 576

/* Mode bits. */
#define VLS_TRACE_UNUSED_B  0x01u
#define VLS_TRACE_VALUES    0x02u /* arguments, results and the return line */
#define VLS_TRACE_MINUTES   0x04u /* time lines with minutes and seconds */
#define VLS_TRACE_HOURS     0x08u /* time lines with hours, minutes and seconds */
#define VLS_TRACE_FLUSH     0x10u /* flush after each half of a call */
#define VLS_TRACE_CALLS     0x20u /* the call line; set whenever tracing is on */
#define VLS_TRACE_UNUSED_A  0x40u
#define VLS_TRACE_DEFAULT_MODE 0x3Au

typedef struct VLS_TRACEINFO {
  FILE *file;            /* NULL while off */
  uint32_t mode;         /* 0 while off */
  VLS_MUTEX *trace_lock; /* recursive; NULL while off */
  char file_name[VLS_TRACE_FILE_NAME_SIZE];
} VLS_TRACEINFO;

extern VLS_TRACEINFO VLS_Trace;
/* Serialises switching on and off; made by VLS_trace_init_data_mutex. */
extern VLS_MUTEX *VLS_Trc_data_mutex;

/* Creates VLS_Trc_data_mutex once per process. 0, or the creation status. */
VL_ERROR_CODE VLS_trace_init_data_mutex(void);

/* Opens <folder>/<base>.NNN for the location (a folder with a trailing '/'
 * gives base "vl_trace"; a bare name lies in "./") with the mode letters
 * CVFHMAB (NULL or "" for CVFH), owner-only. 0; -1 for a bad location or
 * an unusable data mutex; -215 when on; -79 when the file cannot be made. */
VL_ERROR_CODE VL_trace_on(const char *location, const char *mode);
/* Closes the trace file under the trace lock. 0; -216 when off; -1. */
VL_ERROR_CODE VL_trace_off(void);
/* VL_trace_on(VLMTRACELOC, VLMTRACEMODE); 0 when VLMTRACELOC is unset,
 * -182 when it is empty. */
VL_ERROR_CODE VLS_trace_on_by_variable(void);
/* Copies the trace file name (empty while off) into *buffer (576 bytes). 0. */
VL_ERROR_CODE VLS_traceinfo_get_filename(char **buffer);
/* Copies the trace block. 0. */
VL_ERROR_CODE VLS_traceinfo_get_trace_info(VLS_TRACEINFO *info);

/* Line writers; callers hold the trace lock. */
void VLS_apitrace_call(const char *function);
void VLS_apitrace_return(VL_ERROR_CODE status);
void VLS_apitrace_time(void);

/* Trace lock helpers for traced entry points: the current mode (read
 * atomically), and taking the lock (0 when taken, else the lock status). */
uint32_t VLS_trace_mode(void);
VL_ERROR_CODE VLS_trace_lock(void);
void VLS_trace_unlock(void);

/* Writes the library's build identification line ("@(#)...") to standard
 * output. */
void ovra_qfeid(void);

#ifdef __cplusplus
}
#endif

#endif

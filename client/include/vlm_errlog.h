/* Error logs and debug output: every diagnostic line of the system goes
 * through VLS_print_vlmerr. */
#ifndef VLM_ERRLOG_H
#define VLM_ERRLOG_H

#include "vlm_error.h"
#include "vlm_mutex.h"

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Prefix bits of VLS_ERROR_LOG.prefix_mode. */
#define VLS_ERRLOG_PREFIX_TIME   0x1u /* local date and time */
#define VLS_ERRLOG_PREFIX_ID     0x2u /* ";VlmId=<connection id>" */
#define VLS_ERRLOG_PREFIX_CLIENT 0x4u /* ";Client=<client name>" */

/* Size of the path buffer that VLS_errlog_open_io needs. */
#define VLS_ERRLOG_PATH_SIZE 512

typedef struct {
  FILE *log_file;         /* NULL: lines go to standard error */
  char client_name[32];   /* set by the owner after opening */
  int32_t connection_id;  /* set by the owner after opening */
  VLS_MUTEX *mutex;       /* serialises the lines of all writers */
  int32_t verbose;        /* 1: debug-only lines are written */
  int32_t prefix_enabled; /* 1: lines carry the prefix of prefix_mode */
  uint32_t prefix_mode;   /* VLS_ERRLOG_PREFIX_* bits */
} VLS_ERROR_LOG;

/* Writes one formatted message to the record's log file (with its prefix,
 * no newline added) or, without a record or an open file, to standard error
 * followed by a newline. A debug-only message is written only when the
 * record is verbose, or, without a record, when VLMVERBOSE is set.
 * Always returns 0. */
int VLS_print_vlmerr(VLS_ERROR_LOG *log, int debug_only, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

/* Reports a fault in bytes that came from outside (a peer, a file) as
 * VLS_print_vlmerr does, once per failed call of the reader, and at most
 * VLS_PEER_FAULT_LINES lines a minute in the process: lines past that are
 * dropped and counted, and their number goes out with the next line that
 * may. A line is cut at VLS_PEER_FAULT_TEXT characters. So a peer that
 * sends bad bytes again and again cannot flood standard error or fill a
 * disk with the log. Always returns 0. */
#define VLS_PEER_FAULT_LINES 20
#define VLS_PEER_FAULT_TEXT  200
int VLS_print_peer_fault(VLS_ERROR_LOG *log, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

/* Opens <path>/etc/<file_name>, falling back to $TEMP (or /tmp), where the
 * file is taken only as a file of the caller's own that a symbolic link
 * does not lead to, and made owner-only when new; `path`
 * (VLS_ERRLOG_PATH_SIZE bytes) holds the home folder on entry and the path
 * tried last on return. Failures leave the log file NULL after a line on
 * standard error. Always returns 0. */
int VLS_errlog_open_io(VLS_ERROR_LOG *log, char *path, const char *file_name, const char *mode);
/* Closes the file and destroys the mutex; the status of that destruction
 * (-65 when the record had no mutex). */
VL_ERROR_CODE VLS_errlog_close(VLS_ERROR_LOG *log);
void VLS_disable_vlmerr_timestamp(VLS_ERROR_LOG *log);
void VLS_enable_vlmerr_timestamp(VLS_ERROR_LOG *log);

/* Writes and flushes the formatted text when VLMVERBOSE is set.
 * 0, or -1 when the write or the flush fails. */
int VLS_print_debug(FILE *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));

/* Reports a failed internal assertion on standard error and aborts. */
__attribute__((noreturn)) void _VL_Assert(const char *text, unsigned int line);

#ifdef __cplusplus
}
#endif

#endif

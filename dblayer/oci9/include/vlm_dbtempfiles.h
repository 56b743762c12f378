/* Named temporary files of the worker's streams, in the folder set at
 * start-up. */
#ifndef VLM_DBTEMPFILES_H
#define VLM_DBTEMPFILES_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Keeps the folder (copied; NULL or empty: "/tmp") and the place where a
 * failure leaves the system error number (may be NULL). Once at start-up,
 * before the first file is opened. */
void initialize_temporary_files(const char *folder, int32_t *error_number);

/* Creates a new file "vlm..." in the folder, for reading and writing, mode
 * 0660, never opening a name that is taken or a symbolic link. 0 with
 * *path (malloc'd, the caller's) and *descriptor; -59 with *path NULL and
 * the error number recorded. */
VL_ERROR_CODE open_temporary_file(char **path, int32_t *descriptor);

/* Closes the descriptor and, when a path is given, removes the file and
 * frees the path. */
void cleanup_temporary_file(char *path, int32_t descriptor);

#ifdef __cplusplus
}
#endif

#endif

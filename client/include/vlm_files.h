/* Transfer buffers, large-file operations that keep the last error, and
 * path operations. */
#ifndef VLM_FILES_H
#define VLM_FILES_H

#include "vlm_error.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Blocks of this size and above are page mappings, smaller ones heap blocks. */
#define VLS_BUFFER_MAP_THRESHOLD 4096

/* A zero-filled block, or NULL for a length below 1 or when memory runs out. */
void *VLS_buffer_alloc(int32_t length);
/* Gives back a block with the length it was allocated with. 0; -65 for
 * NULL; -66 for a length below 1; -1 when a mapping cannot be removed. */
VL_ERROR_CODE VLS_buffer_free(void *block, int32_t length);

/* errno of the last failed large-file operation; only ever written. */
extern int32_t LF_errno;

FILE *VLS_lfopen(const char *path, const char *mode);
int VLS_lfclose(FILE *stream);
int VLS_lfflush(FILE *stream);
int VLS_lfileno(FILE *stream);
int VLS_lfstat(const char *path, struct stat *info);
int VLS_lfunlink(const char *path);
int VLS_lfsetpos(FILE *stream, int64_t position);
int VLS_lfgetpos(FILE *stream, int64_t *position);
void VLS_lfrewind(FILE *stream);
size_t VLS_lfwrite(const void *data, size_t size, size_t count, FILE *stream);
size_t VLS_lfread(void *data, size_t size, size_t count, FILE *stream);
int VLS_lfputc(int character, FILE *stream);
int VLS_lfgetc(FILE *stream);
void VLS_lfclearerr(FILE *stream);
int VLS_lfeof(FILE *stream);
int VLS_lferror(FILE *stream);
/* Copies the current errno into LF_errno and returns it. */
int32_t VLS_lfgetLastError(void);
/* Describes the large-file settings of the library on `stream`; returns 0. */
int VLS_lfenv_dump(FILE *stream);
/* Self-test of the large-file operations in the working folder, reported
 * on `stream`; the position is given as two 32-bit halves, low first.
 * 0 when it ran through, -1 when a test file cannot be opened. */
int VLS_lftest(FILE *stream, uint32_t position_low, uint32_t position_high);

/* 1 when a file or folder belongs to the calling (real) user or to root
 * and is not writable by everyone: what programs and settings that get
 * secrets or reach a program's environment must be; else 0. */
int VLS_safe_from_others(const struct stat *info);
/* Opens `path` for reading and writing as a file that only its owner
 * uses, safe in a folder other users may write: a symbolic link is never
 * followed; an existing file must be a regular file of the calling user
 * that group and others cannot write (else -1 with errno EPERM); a missing
 * one is created exclusively with mode 0600. `flags` may hold O_TRUNC
 * (the file is emptied once found fit) and O_APPEND. The descriptor
 * (close-on-exec), or -1 with errno set. */
int VLS_open_owner_file(const char *path, int flags);
/* The same as a stream: mode "w", "w+" (emptied) or "a", "a+" (appended
 * to), as fopen takes them; NULL with errno set. */
FILE *VLS_fopen_owner_file(const char *path, const char *mode);
/* Appends "/" unless the path already ends in one, then `component`; the
 * path buffer must hold the result. Returns path. */
char *VLS_pathcat(char *path, const char *component);
/* The folder part of `path` (empty for NULL or ""); result must hold at
 * least strlen(path) + 1 bytes. Returns result. */
char *VLS_pathdir(const char *path, char *result);

#ifdef __cplusplus
}
#endif

#endif

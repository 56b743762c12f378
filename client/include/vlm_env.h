/* The environment and the working folder, serialised between threads and
 * kept consistent across fork. */
#ifndef VLM_ENV_H
#define VLM_ENV_H

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the buffer that VLS_getcwd fills. */
#define VLS_CWD_SIZE 512

/* putenv of "name=value"; the string becomes part of the environment.
 * 0 or -1, or the status of a failed lock or unlock. */
int VLS_putenv(char *string);
/* setenv of a copy of `value` under `name`, replacing an earlier value.
 * 0 or -1, or the status of a failed lock or unlock. */
int VLS_setenv(const char *name, const char *value);
/* Removes `name` from the environment. 0 or -1, or the status of a failed
 * lock or unlock. */
int VLS_unsetenv(const char *name);
/* The value in the live environment (not a copy), or NULL when unset. */
char *VLS_getenv(const char *name);
/* 0, -269 when the folder cannot be entered, or a failed lock's status. */
VL_ERROR_CODE VLS_chdir(const char *path);
/* Fills buffer (VLS_CWD_SIZE bytes) with the working folder; returns it,
 * or NULL on failure (for example a longer path). */
char *VLS_getcwd(char *buffer);

#ifdef __cplusplus
}
#endif

#endif

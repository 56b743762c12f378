/* Libraries loaded by name from the home folder: the file a portable
 * library name gives, and the allow-list of <home>/etc that admits a file
 * before anything is opened. */
#ifndef VLM_HOME_LIBRARIES_H
#define VLM_HOME_LIBRARIES_H

#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The allow-list in the home folder's etc folder: one library file name a
 * line; blank lines and lines starting with '#' are skipped. */
#define VLS_LIBRARY_ALLOW_LIST "ssa_allow.list"

/* 1 when `name` is a bare library name: not empty, no '/' and no "..";
 * else 0 (also for NULL). */
int32_t VLS_is_bare_library_name(const char *name);

/* The library file a portable name gives, into `file` (`file_size`
 * bytes): the part after the last '/' gets "lib" in front unless it begins
 * with it, loses a ".dll" (any case), ".so" or ".sl" suffix, and ".so" is
 * appended; the folder part stays. So "korageo" gives "libkorageo.so" and
 * "a/b.DLL" gives "a/libb.so". 0; -65 for a NULL argument; -66 when the
 * file name does not fit (`file` is then empty). At most strlen(name) + 7
 * bytes are needed. */
VL_ERROR_CODE VLS_library_file_name(const char *name, char *file, int32_t file_size);

/* 1 when `file` is a line of <home>/etc/ssa_allow.list (trailing blanks and
 * a carriage return ignored), else 0 (also when the list is missing or an
 * argument is NULL). */
int32_t VLS_library_allowed(const char *home, const char *file);

#ifdef __cplusplus
}
#endif

#endif

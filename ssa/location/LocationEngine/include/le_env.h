/* Reading and expanding environment variables. These routines record no
 * errors of their own: a failure shows in the result only. */
#ifndef LE_ENV_H
#define LE_ENV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The value of `name` cut to length-1 characters into `buffer`: 0; -1 with
 * an empty text when the variable is unset; -66 for a NULL name or a
 * length below 1; -65 for a NULL buffer. */
int32_t get_environment_variable(const char *name, char *buffer, int32_t length);

/* _expand_environment_variables with the marker "$", braces and
 * backslashes turned into "/": "$VLMHOME/etc/x" and "${VLMHOME}/etc/x"
 * give the same text. */
int32_t expand_environment_variables(const char *text, char *buffer, int32_t length);

/* Copies `text` into `buffer`, replacing each `marker` followed by a name
 * between `open` and `close`, or by a run of letters, digits and "_", with
 * the variable's value (nothing when it is unset); a marker followed by
 * neither stays as it is. With `to_slashes` nonzero every backslash of the
 * result becomes "/". 0; -1 when the result does not fit in length-1
 * characters (the buffer is then empty); -66 for a NULL text, marker,
 * open or close, an empty marker or a length below 1; -65 for a NULL
 * buffer. */
int32_t _expand_environment_variables(const char *text, const char *marker, const char *open,
                                      const char *close, int32_t to_slashes, char *buffer,
                                      int32_t length);

#ifdef __cplusplus
}
#endif

#endif

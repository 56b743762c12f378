/* The where clause a client gives to list states or versions: one SQL
 * condition over the listed table's own columns, nothing more. */
#ifndef WORKER_STREAMS_VERSIONS_LIST_CONDITIONS_H
#define WORKER_STREAMS_VERSIONS_LIST_CONDITIONS_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The columns a condition may name, null-terminated. */
extern const char *const SV_STATES_COLUMNS[];
extern const char *const SV_VERSIONS_COLUMNS[];

/* The clause wrapped in parentheses into *condition (freed by the
 * caller), or null for a null or blank clause (every row). 0; -66 for a
 * ';', a comment, an unbalanced parenthesis or quote, a word that is
 * neither a column of the list nor an operator word (AND, OR, NOT, IN,
 * IS, NULL, LIKE, BETWEEN, ESCAPE), or any other character a condition
 * does not use; -12. */
VL_ERROR_CODE sv_list_condition(const char *clause, const char *const *columns, char **condition);

#ifdef __cplusplus
}
#endif

#endif

/* Localized message catalogues of the worker: the file
 * <home>/locale/msg/<language>/<name>_error.msg read whole and indexed into
 * its error and warning messages. */
#ifndef VLM_DBMESSAGES_H
#define VLM_DBMESSAGES_H

#include <stdint.h>

#include "vlm_errlog.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Entry i of a list runs from its pointer to pointer i + 1; each list
 * holds its count plus one pointers (the last is the end), or is NULL when
 * it has no entries. */
typedef struct {
  char *text;      /* the whole file, zero-terminated */
  char **errors;   /* messages before the "WARNING MESSAGE" comment */
  char **warnings; /* messages after it */
  int32_t error_count;
  int32_t warning_count;
} VL_MESSAGE_CATALOGUE;

/* Reads and indexes the catalogue into *catalogue (cleared first).
 * 0; -12 without memory; -1011 when the file cannot be read (with a line
 * in the error log). The record owns what it points to: free_message. */
VL_ERROR_CODE read_message(const char *home, const char *name, const char *language,
                           VL_MESSAGE_CATALOGUE *catalogue, VLS_ERROR_LOG *log);

/* Frees what the record holds and clears it; nothing for NULL. */
void free_message(VL_MESSAGE_CATALOGUE *catalogue);

#ifdef __cplusplus
}
#endif

#endif

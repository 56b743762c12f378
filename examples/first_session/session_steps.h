/* The steps of a first session on an open connection, in the order they
 * run. Each makes public calls and describes what they answered. A new
 * step is a function and a line in the table of session_steps.c. */
#ifndef FIRST_SESSION_SESSION_STEPS_H
#define FIRST_SESSION_SESSION_STEPS_H

#include <stddef.h>

#include "step_report.h"
#include "vlm_connection.h"
#include "vlm_error.h"

typedef struct {
  const char *name;
  /* 0 with a description of the result (may be empty), or the failing
   * status. */
  VL_ERROR_CODE (*run)(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);
} SessionStep;

extern const SessionStep session_steps[];
extern const size_t session_step_count;

#endif

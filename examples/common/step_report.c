#include "step_report.h"

#include <stdio.h>
#include <string.h>

#include "vlm_connection_api.h"

void print_failure(VL_ERROR_CODE status, const VL_ERROR *error)
{
  char text[VL_ERROR_MSG1_SIZE] = "";
  VL_error_get_string(status, text);
  printf("FAILED: %d %s\n", status, text);
  if (error != NULL && error->err_msg1[0] != '\0' && strcmp(error->err_msg1, text) != 0)
    printf("      %s\n", error->err_msg1);
  if (error != NULL && error->err_msg2[0] != '\0')
    printf("      %s\n", error->err_msg2);
}

void step_begin(const char *name, char result[STEP_RESULT_SIZE])
{
  if (result != NULL)
    result[0] = '\0';
  printf("  %-26s ", name);
  fflush(stdout);
}

VL_ERROR_CODE step_end(VL_ERROR_CODE status, const char *result, VL_CONNECTION *connection,
                       VL_STREAM *stream)
{
  if (status == VL_SUCCESS) {
    printf(result != NULL && result[0] != '\0' ? "ok: %s\n" : "ok\n", result);
    return status;
  }
  VL_ERROR error;
  memset(&error, 0, sizeof error);
  if (stream != NULL)
    VL_stream_get_ext_error(stream, &error);
  else if (connection != NULL)
    VL_connection_get_ext_error(connection, &error);
  print_failure(status, &error);
  if (result != NULL && result[0] != '\0')
    printf("      %s\n", result);
  return status;
}

#define _POSIX_C_SOURCE 200809L /* gmtime_r */
#include "session_steps.h"

#include <stdio.h>
#include <time.h>

#include "places.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"
#include "vlm_database_api.h"

static VL_ERROR_CODE read_release(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  VL_RELEASE release;
  const VL_ERROR_CODE status = VL_connection_get_release(connection, &release);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%d.%d.%d (%d) %s", release.major, release.minor,
             release.bug, release.release, release.desc);
  return status;
}

static VL_ERROR_CODE read_server_time(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  /* The worker's clock as a positive result. */
  const VL_ERROR_CODE answer = VL_connection_get_server_time(connection);
  if (answer < 0)
    return answer;
  const time_t seconds = answer;
  struct tm clock;
  if (gmtime_r(&seconds, &clock) == NULL ||
      strftime(result, STEP_RESULT_SIZE, "%Y-%m-%d %H:%M:%S UTC", &clock) == 0)
    snprintf(result, STEP_RESULT_SIZE, "%d seconds since 1970", answer);
  return VL_SUCCESS;
}

static VL_ERROR_CODE read_user_name(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  char name[VL_NAME_SIZE];
  const VL_ERROR_CODE status = VL_connection_get_user_name(connection, name);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%s", name);
  return status;
}

static VL_ERROR_CODE begin_transaction(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  (void)result;
  return VL_connection_start_transaction(connection);
}

static VL_ERROR_CODE commit_transaction(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  (void)result;
  return VL_connection_commit_transaction(connection);
}

const SessionStep session_steps[] = {
    {"read the release", read_release},
    {"read the server time", read_server_time},
    {"read the user name", read_user_name},
    {"begin a transaction", begin_transaction},
    {"commit the transaction", commit_transaction},
    {"make a table of places", make_places_table},
    {"make a layer of points", make_places_layer},
    {"insert the places", insert_places},
    {"query a window", query_places_window},
    {"remove the table", remove_places_table},
};

const size_t session_step_count = sizeof session_steps / sizeof session_steps[0];

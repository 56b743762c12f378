/* versioned-edit SERVICE USER PASSWORD_FILE ADMIN_PASSWORD_FILE AREAS_FILE
 *
 * Edits under a version with the listener of this machine. As USER (the
 * password on the first line of PASSWORD_FILE): makes a multiversioned
 * table of areas with its layer, a version of its own over a new state of
 * the DEFAULT version's tree, loads the areas of AREAS_FILE in that state,
 * and lets two connections (over TCP and over the Unix socket) each change
 * a different area in it; closes the state. Then the administrator VLM
 * (the password on the first line of ADMIN_PASSWORD_FILE) posts the state
 * to the DEFAULT version, merging when DEFAULT moved meanwhile, and the
 * areas found in two windows are listed before and after. Prints each step
 * and its result; exit status 0 when every step passed, 1 when one failed,
 * 2 for wrong arguments or an unfit password file. */
#define _DEFAULT_SOURCE /* explicit_bzero */
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "areas.h"
#include "password_file.h"
#include "step_report.h"
#include "vlm_connection_api.h"
#include "vlm_query_api.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_version_api.h"

#define EDIT_VERSION    "AREAS_EDIT"
#define DEFAULT_VERSION "VLM.DEFAULT"

/* The windows: the west half of the map, and the square about the harbour. */
static const double west[4] = {0, 0, 350, 1000};
static const double harbour[4] = {600, 600, 1000, 1000};

typedef struct {
  VL_CONNECTION *first, *second, *admin;
  VL_STREAM *first_stream, *second_stream;
  int32_t base_state; /* the DEFAULT version's state the edit starts from */
  int32_t edit_state;
} Session;

static VL_ERROR_CODE connect_as(const char *server, const char *service, const char *user,
                                const char *password, VL_CONNECTION **connection)
{
  VL_ERROR error;
  memset(&error, 0, sizeof error);
  const VL_ERROR_CODE status =
      VL_connection_create(server, service, "", user, password, &error, connection);
  if (status != VL_SUCCESS)
    print_failure(status, &error);
  return status;
}

/* A step whose result is a state id or two. */
static VL_ERROR_CODE say_state(VL_ERROR_CODE status, const char *format, int32_t a, int32_t b,
                               VL_CONNECTION *connection)
{
  char result[STEP_RESULT_SIZE];
  snprintf(result, sizeof result, format, a, b);
  return step_end(status, result, connection, NULL);
}

/* The DEFAULT version's record and its state. */
static VL_ERROR_CODE read_default(VL_CONNECTION *connection, VL_VERSIONINFO *version,
                                  int32_t *state)
{
  VL_ERROR_CODE status = VL_version_get_info(connection, DEFAULT_VERSION, version);
  if (status == VL_SUCCESS)
    status = VL_versioninfo_get_state_id(version, state);
  return status;
}

/* A new open state, a child of the DEFAULT version's state, and the
 * example's own version pointing at it (an earlier run's version goes). */
static VL_ERROR_CODE make_version(Session *s)
{
  VL_VERSIONINFO *version = NULL, *made = NULL;
  VL_STATEINFO *state = NULL;
  VL_ERROR_CODE status = VL_versioninfo_create(&version);
  if (status == VL_SUCCESS)
    status = VL_versioninfo_create(&made);
  if (status == VL_SUCCESS)
    status = VL_stateinfo_create(&state);
  if (status == VL_SUCCESS)
    status = read_default(s->first, version, &s->base_state);
  if (status == VL_SUCCESS)
    status = VL_state_create(s->first, state, s->base_state, state);
  if (status == VL_SUCCESS)
    status = VL_stateinfo_get_id(state, &s->edit_state);
  (void)VL_version_delete(s->first, EDIT_VERSION);
  if (status == VL_SUCCESS)
    status = VL_versioninfo_set_name(version, EDIT_VERSION);
  if (status == VL_SUCCESS)
    status = VL_versioninfo_set_description(version, "edits of the areas");
  if (status == VL_SUCCESS)
    status = VL_versioninfo_set_parent_name(version, DEFAULT_VERSION);
  if (status == VL_SUCCESS)
    status = VL_versioninfo_set_access(version, VL_VERSION_PUBLIC);
  if (status == VL_SUCCESS)
    status = VL_versioninfo_set_state_id(version, s->edit_state);
  if (status == VL_SUCCESS)
    status = VL_version_create(s->first, version, 0, made);
  VL_stateinfo_free(state);
  VL_versioninfo_free(made);
  VL_versioninfo_free(version);
  return say_state(status, EDIT_VERSION " at the new state %d (its parent: %d)", s->edit_state,
                   s->base_state, s->first);
}

/* The editors' streams read and write the edit state. */
static VL_ERROR_CODE edit_in_state(Session *s)
{
  VL_ERROR_CODE status = VL_stream_create(s->first, &s->first_stream);
  if (status == VL_SUCCESS)
    status = VL_stream_create(s->second, &s->second_stream);
  if (status == VL_SUCCESS)
    status = VL_stream_set_state(s->first_stream, s->edit_state, 0, VL_STATE_DIFF_NONE);
  if (status == VL_SUCCESS)
    status = VL_stream_set_state(s->second_stream, s->edit_state, 0, VL_STATE_DIFF_NONE);
  char result[STEP_RESULT_SIZE];
  snprintf(result, sizeof result, "both streams in state %d", s->edit_state);
  return step_end(status, result, s->first, NULL);
}

/* The administrator moves DEFAULT to the edit state, or to a merge of the
 * two when DEFAULT moved on since the edit began. */
static VL_ERROR_CODE post(Session *s)
{
  VL_VERSIONINFO *version = NULL;
  VL_STATEINFO *merged = NULL;
  int32_t current = 0, target = s->edit_state;
  VL_ERROR_CODE status = VL_versioninfo_create(&version);
  if (status == VL_SUCCESS)
    status = VL_stateinfo_create(&merged);
  if (status == VL_SUCCESS)
    status = read_default(s->admin, version, &current);
  if (status == VL_SUCCESS && current != s->base_state) {
    status = VL_state_merge(s->admin, current, s->edit_state, merged);
    if (status == VL_SUCCESS)
      status = VL_stateinfo_get_id(merged, &target);
    if (status == VL_SUCCESS)
      status = VL_state_close(s->admin, target);
  }
  if (status == VL_SUCCESS)
    status = VL_version_change_state(s->admin, version, target);
  VL_stateinfo_free(merged);
  VL_versioninfo_free(version);
  return say_state(status, "DEFAULT moved from state %d to %d", current, target, s->admin);
}

/* What the two windows show on `stream`, which follows `what`. */
static VL_ERROR_CODE show_windows(VL_CONNECTION *connection, const char *what)
{
  VL_STREAM *stream = NULL;
  char step[64], result[STEP_RESULT_SIZE];
  VL_ERROR_CODE status = VL_stream_create(connection, &stream);
  const double *windows[] = {west, harbour};
  const char *names[] = {"west", "harbour"};
  for (int i = 0; i < 2 && status == VL_SUCCESS; ++i) {
    snprintf(step, sizeof step, "%s: %s window", what, names[i]);
    step_begin(step);
    status = step_end(areas_in_window(stream, windows[i], result), result, connection, stream);
  }
  if (stream != NULL)
    VL_stream_free(stream);
  return status;
}

static VL_ERROR_CODE run(Session *s, const char *areas_file)
{
  char result[STEP_RESULT_SIZE] = "";
  VL_ERROR_CODE status;
  step_begin("make a versioned table");
  if ((status = step_end(make_versioned_table(s->first, result), result, s->first, NULL)) != 0)
    return status;
  step_begin("make a layer of areas");
  if ((status = step_end(make_areas_layer(s->first, result), result, s->first, NULL)) != 0)
    return status;
  step_begin("make a version");
  if ((status = make_version(s)) != 0)
    return status;
  step_begin("set the streams' state");
  if ((status = edit_in_state(s)) != 0)
    return status;
  step_begin("load the areas");
  status = load_areas(s->first_stream, areas_file, result);
  if ((status = step_end(status, result, s->first, s->first_stream)) != 0)
    return status;
  VL_stream_close(s->first_stream, 0);
  step_begin("first editor: a new name");
  status = rename_area(s->first_stream, "Meadow", "Town Park");
  if ((status = step_end(status, "Meadow is Town Park", s->first, s->first_stream)) != 0)
    return status;
  step_begin("second editor: a new shape");
  status = reshape_area(s->second_stream, "Orchard",
                        "POLYGON ((700 700, 850 700, 850 850, 700 850, 700 700))");
  if ((status = step_end(status, "Orchard moved by the harbour", s->second, s->second_stream)) != 0)
    return status;
  if ((status = show_windows(s->first, "DEFAULT before")) != 0)
    return status;
  step_begin("close the state");
  snprintf(result, sizeof result, "state %d", s->edit_state);
  if ((status = step_end(VL_state_close(s->first, s->edit_state), result, s->first, NULL)) != 0)
    return status;
  step_begin("post it (administrator)");
  if ((status = post(s)) != 0)
    return status;
  return show_windows(s->first, "DEFAULT after");
}

int main(int argc, char **argv)
{
  if (argc != 6) {
    fprintf(stderr,
            "usage: versioned-edit SERVICE USER PASSWORD_FILE ADMIN_PASSWORD_FILE AREAS_FILE\n");
    return 2;
  }
  char password[PASSWORD_SIZE], admin_password[PASSWORD_SIZE];
  const char *fault = read_password_file(argv[3], password);
  const char *admin_fault = fault == NULL ? read_password_file(argv[4], admin_password) : NULL;
  char host[HOST_NAME_MAX + 1] = "";
  if (fault != NULL || admin_fault != NULL || gethostname(host, sizeof host - 1) != 0) {
    fprintf(stderr, "versioned-edit: the password file %s %s\n", argv[fault != NULL ? 3 : 4],
            fault != NULL         ? fault
            : admin_fault != NULL ? admin_fault
                                  : "(no host name)");
    return 2;
  }
  const char *service = argv[1], *user = argv[2];
  printf("Edits under a version (service %s, editors %s, administrator VLM)\n", service, user);
  Session s;
  memset(&s, 0, sizeof s);
  step_begin("connect two editors");
  VL_ERROR_CODE status = connect_as("localhost", service, user, password, &s.first);
  if (status == VL_SUCCESS)
    status = connect_as(host, service, user, password, &s.second);
  if (status == VL_SUCCESS) {
    step_end(status, "over TCP and over the Unix socket", NULL, NULL);
    step_begin("connect the administrator");
    status = connect_as("localhost", service, "VLM", admin_password, &s.admin);
    if (status == VL_SUCCESS)
      step_end(status, "", NULL, NULL);
  }
  explicit_bzero(password, sizeof password);
  explicit_bzero(admin_password, sizeof admin_password);
  if (status == VL_SUCCESS)
    status = run(&s, argv[5]);
  if (s.first_stream != NULL)
    VL_stream_free(s.first_stream);
  if (s.second_stream != NULL)
    VL_stream_free(s.second_stream);
  VL_CONNECTION *connections[] = {s.admin, s.second, s.first};
  for (int i = 0; i < 3; ++i) {
    if (connections[i] != NULL)
      VL_connection_free(connections[i]);
  }
  printf(status == VL_SUCCESS ? "Every step passed.\n" : "A step failed.\n");
  return status == VL_SUCCESS ? 0 : 1;
}

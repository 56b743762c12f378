/* versioned-edit SERVICE USER PASSWORD_FILE ADMIN_PASSWORD_FILE AREAS_FILE
 *
 * Edits under a version with the listener of this machine. As USER (the
 * password on the first line of PASSWORD_FILE): makes a multiversioned
 * table of areas with its layer, a version of its own over a new state of
 * the DEFAULT version's tree, loads the areas of AREAS_FILE in that state
 * (a write in state 0, the base table, is refused: -187), and lets two
 * connections (over TCP and over the Unix socket) each change a different
 * area in it; closes the state (a write to it is then refused: -395). Then
 * the administrator VLM (the password on the first line of
 * ADMIN_PASSWORD_FILE) posts the state to the DEFAULT version, merging when
 * DEFAULT moved meanwhile; the areas two windows find in the state DEFAULT
 * points at are listed before and after. Prints each step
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
  const char *areas_file;
  /* Where the worker's text of a failure lies: the connection and stream
   * the step used last. */
  VL_CONNECTION *used;
  VL_STREAM *used_stream;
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

/* The step works on `connection` and `stream` (NULL: none). */
static void use(Session *s, VL_CONNECTION *connection, VL_STREAM *stream)
{
  s->used = connection;
  s->used_stream = stream;
}

/* A call that must be refused with `due`: 0 when it was, else what it
 * answered (`due` for a success). */
static VL_ERROR_CODE refused(VL_ERROR_CODE status, VL_ERROR_CODE due, char result[STEP_RESULT_SIZE])
{
  char text[VL_ERROR_MSG1_SIZE] = "";
  VL_error_get_string(due, text);
  if (status == due) {
    snprintf(result, STEP_RESULT_SIZE, "refused as it must be: %d %s", due, text);
    return VL_SUCCESS;
  }
  snprintf(result, STEP_RESULT_SIZE, "answered %d where %d (%s) was due", status, due, text);
  return status != VL_SUCCESS ? status : due;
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

static VL_ERROR_CODE make_table(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, NULL);
  return make_versioned_table(s->first, result);
}

static VL_ERROR_CODE make_layer(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, NULL);
  return make_areas_layer(s->first, result);
}

/* A new open state, a child of the DEFAULT version's state, and the
 * example's own version pointing at it (an earlier run's version goes). */
static VL_ERROR_CODE make_version(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, NULL);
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
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, EDIT_VERSION " at the new state %d (its parent: %d)",
             s->edit_state, s->base_state);
  return status;
}

/* A multiversioned table is written in a state of its own: its base table,
 * state 0, is refused. */
static VL_ERROR_CODE write_state_zero(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, s->first_stream);
  char loaded[STEP_RESULT_SIZE];
  VL_ERROR_CODE status = VL_stream_set_state(s->first_stream, 0, 0, VL_STATE_DIFF_NONE);
  if (status == VL_SUCCESS)
    status = load_areas(s->first_stream, s->areas_file, loaded);
  return refused(status, -187, result);
}

/* The editors' streams read and write the edit state. */
static VL_ERROR_CODE edit_in_state(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, NULL);
  VL_ERROR_CODE status = VL_stream_set_state(s->first_stream, s->edit_state, 0, VL_STATE_DIFF_NONE);
  if (status == VL_SUCCESS)
    status = VL_stream_set_state(s->second_stream, s->edit_state, 0, VL_STATE_DIFF_NONE);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "both streams in state %d", s->edit_state);
  return status;
}

static VL_ERROR_CODE load(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, s->first_stream);
  return load_areas(s->first_stream, s->areas_file, result);
}

static VL_ERROR_CODE first_edit(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, s->first_stream);
  const VL_ERROR_CODE status = rename_area(s->first_stream, "Meadow", "Town Park");
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "Meadow is Town Park");
  return status;
}

static VL_ERROR_CODE second_edit(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->second, s->second_stream);
  const VL_ERROR_CODE status = reshape_area(
      s->second_stream, "Orchard", "POLYGON ((700 700, 850 700, 850 850, 700 850, 700 700))");
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "Orchard moved by the harbour");
  return status;
}

/* The areas a window finds in the DEFAULT version: a new stream whose state
 * is not set reads the state DEFAULT points at when the query runs. */
static VL_ERROR_CODE window(Session *s, const double *corners, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, NULL);
  VL_STREAM *stream = NULL;
  VL_ERROR_CODE status = VL_stream_create(s->first, &stream);
  if (status == VL_SUCCESS)
    status = areas_in_window(stream, corners, result);
  if (stream != NULL)
    VL_stream_free(stream);
  return status;
}

static VL_ERROR_CODE west_window(Session *s, char result[STEP_RESULT_SIZE])
{
  return window(s, west, result);
}

static VL_ERROR_CODE harbour_window(Session *s, char result[STEP_RESULT_SIZE])
{
  return window(s, harbour, result);
}

static VL_ERROR_CODE close_state(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, NULL);
  const VL_ERROR_CODE status = VL_state_close(s->first, s->edit_state);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "state %d", s->edit_state);
  return status;
}

/* A closed state takes no more writes. */
static VL_ERROR_CODE write_closed_state(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->first, s->first_stream);
  return refused(rename_area(s->first_stream, "Old Town", "New Town"), -395, result);
}

/* The administrator moves DEFAULT to the edit state, or to a merge of the
 * two when DEFAULT moved on since the edit began. */
static VL_ERROR_CODE post(Session *s, char result[STEP_RESULT_SIZE])
{
  use(s, s->admin, NULL);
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
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "DEFAULT moved from state %d to %d", current, target);
  return status;
}

typedef struct {
  const char *name;
  VL_ERROR_CODE (*run)(Session *s, char result[STEP_RESULT_SIZE]);
} EditStep;

static const EditStep steps[] = {
    {"make a versioned table", make_table},     {"make a layer of areas", make_layer},
    {"make a version", make_version},           {"write in state 0", write_state_zero},
    {"set the streams' state", edit_in_state},  {"load the areas", load},
    {"first editor: a new name", first_edit},   {"second editor: a new shape", second_edit},
    {"DEFAULT before: west", west_window},      {"DEFAULT before: harbour", harbour_window},
    {"close the state", close_state},           {"write the closed state", write_closed_state},
    {"post it (administrator)", post},          {"DEFAULT after: west", west_window},
    {"DEFAULT after: harbour", harbour_window},
};

/* Runs the steps in order; the status of the first that fails. */
static VL_ERROR_CODE run(Session *s)
{
  VL_ERROR_CODE status = VL_stream_create(s->first, &s->first_stream);
  if (status == VL_SUCCESS)
    status = VL_stream_create(s->second, &s->second_stream);
  for (size_t i = 0; status == VL_SUCCESS && i < sizeof steps / sizeof steps[0]; ++i) {
    char result[STEP_RESULT_SIZE];
    step_begin(steps[i].name, result);
    status = steps[i].run(s, result);
    status = step_end(status, result, s->used, s->used_stream);
  }
  return status;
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
  s.areas_file = argv[5];
  step_begin("connect two editors", NULL);
  VL_ERROR_CODE status = connect_as("localhost", service, user, password, &s.first);
  if (status == VL_SUCCESS)
    status = connect_as(host, service, user, password, &s.second);
  if (status == VL_SUCCESS) {
    step_end(status, "over TCP and over the Unix socket", NULL, NULL);
    step_begin("connect the administrator", NULL);
    status = connect_as("localhost", service, "VLM", admin_password, &s.admin);
    if (status == VL_SUCCESS)
      step_end(status, "", NULL, NULL);
  }
  explicit_bzero(password, sizeof password);
  explicit_bzero(admin_password, sizeof admin_password);
  if (status == VL_SUCCESS)
    status = run(&s);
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

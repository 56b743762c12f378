/* first-session SERVICE USER PASSWORD_FILE
 *
 * A first client session with the listener of this machine through the
 * public interface, run twice: over TCP (server "localhost") and over the
 * listener's Unix socket (server: this host's name, which the client
 * library reaches through the socket). Each session connects as USER with
 * the password on the first line of PASSWORD_FILE (a file only its owner
 * may use), runs the steps of session_steps.c and disconnects, printing
 * each step and its result. Exit status 0 when every step passed, 1 when
 * one failed, 2 for wrong arguments or an unfit password file. */
#define _DEFAULT_SOURCE /* explicit_bzero */
#include <limits.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "password_file.h"
#include "session_steps.h"
#include "step_report.h"
#include "vlm_connection_api.h"

typedef struct {
  const char *service;
  const char *user;
  const char *password;
} Login;

/* Runs the steps on an open connection; false at the first that fails. */
static bool run_steps(VL_CONNECTION *connection)
{
  for (size_t i = 0; i < session_step_count; ++i) {
    char result[STEP_RESULT_SIZE] = "";
    step_begin(session_steps[i].name, result);
    if (step_end(session_steps[i].run(connection, result), result, connection, NULL) != VL_SUCCESS)
      return false;
  }
  return true;
}

/* One session with the listener through `server`; true when every step
 * passed. */
static bool run_session(const char *transport, const char *server, const Login *login)
{
  printf("Session over %s (server %s, service %s, user %s)\n", transport, server, login->service,
         login->user);
  step_begin("connect", NULL);
  VL_ERROR error;
  VL_CONNECTION *connection = NULL;
  const VL_ERROR_CODE status = VL_connection_create(server, login->service, "", login->user,
                                                    login->password, &error, &connection);
  if (status != VL_SUCCESS) {
    print_failure(status, &error);
    return false;
  }
  printf("ok\n");
  const bool passed = run_steps(connection);
  step_begin("disconnect", NULL);
  VL_connection_free(connection);
  printf("ok\n");
  return passed;
}

int main(int argc, char **argv)
{
  if (argc != 4) {
    fprintf(stderr, "usage: first-session SERVICE USER PASSWORD_FILE\n");
    return 2;
  }
  char password[PASSWORD_SIZE];
  const char *fault = read_password_file(argv[3], password);
  if (fault != NULL) {
    fprintf(stderr, "first-session: the password file %s %s\n", argv[3], fault);
    return 2;
  }
  char host[HOST_NAME_MAX + 1] = "";
  if (gethostname(host, sizeof host - 1) != 0) {
    perror("first-session: this host's name");
    explicit_bzero(password, sizeof password);
    return 2;
  }
  const Login login = {argv[1], argv[2], password};
  bool passed = run_session("TCP", "localhost", &login);
  passed = run_session("the Unix socket", host, &login) && passed;
  explicit_bzero(password, sizeof password);
  printf(passed ? "Every step passed.\n" : "A step failed.\n");
  return passed ? 0 : 1;
}

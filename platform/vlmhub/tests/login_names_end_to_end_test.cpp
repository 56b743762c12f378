// Login names are data, never SQL: the set-up refuses a name a login
// cannot hold, a login with such a name made behind its back is refused at
// the door, and a name of the whole allowed alphabet works end to end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_session.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_table_api.h"

extern char **environ;

namespace login_names_end_to_end_test
{

namespace
{

using namespace hub_test;

constexpr char kPassword[] = "E2ELOGIN7";

// vlmoci-setup --user `name` with the password on standard input, no shell
// between: its exit status.
int run_setup(const std::string &name)
{
  int input[2];
  if (pipe(input) != 0)
    return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {vlm_build::vlmoci_setup, "--user", name};
  std::vector<char *> argv;
  for (std::string &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, vlm_build::vlmoci_setup, &actions, nullptr, argv.data(),
                                  environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  const std::string line = std::string(kPassword) + "\n";
  if (spawned == 0 && write(input[1], line.data(), line.size()) < 0)
    ADD_FAILURE() << "password not written";
  close(input[1]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string superuser(const std::string &sql)
{
  return worker_test::worker_database->superuser(sql);
}

// A role of that PostgreSQL name exists.
bool role_exists(const std::string &role)
{
  std::string quoted;
  for (char c : role)
    quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return superuser("SELECT count(*) FROM pg_roles WHERE rolname = '" + quoted + "'") == "1";
}

std::string identifier(const std::string &role)
{
  std::string quoted = "\"";
  for (char c : role)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void drop_role(const std::string &role)
{
  if (!role_exists(role))
    return;
  const std::string name = identifier(role);
  superuser("DROP SCHEMA IF EXISTS " + name + " CASCADE");
  superuser("DROP OWNED BY " + name + " CASCADE");
  superuser("DROP ROLE " + name);
}

// The set-up refuses every name that is not a plain identifier, before it
// makes anything; the role such a name would have become does not exist.
TEST(LoginNames, TheSetUpRefusesANameALoginCannotHold)
{
  struct Case {
    std::string name;
    std::string role; // the PostgreSQL role it would have made
  };
  const Case cases[] = {
      {"E2E_O'HARA", "e2e_o'hara"},   {"\"E2E_Mixed\"", "e2e_mIXED"},
      {"\"E2E NC X2\"", "e2e nc x2"}, {"E2E NC X3", "e2e nc x3"},
      {"E2E-B", "e2e-b"},             {"E2E;B", "e2e;b"},
      {"2E2E", "2e2e"},               {std::string(32, 'E'), std::string(32, 'e')},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run_setup(c.name), 2);
    EXPECT_FALSE(role_exists(c.role));
  }
}

// A login whose name no SQL can carry, made by hand beside the set-up, is
// refused as a bad login user before its worker writes any SQL.
TEST(LoginNames, ALoginWithAHostileNameMadeByHandIsRefused)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  for (const std::string role : {"e2e_o'hara", "e2e;b"}) {
    SCOPED_TRACE(role);
    drop_role(role);
    const std::string name = identifier(role);
    for (const std::string &sql :
         {"CREATE ROLE " + name + " LOGIN PASSWORD '" + kPassword + "'",
          "CREATE SCHEMA " + name + " AUTHORIZATION " + name,
          "GRANT " + name + " TO oracompat_package_owner",
          "GRANT USAGE ON SCHEMA dbms_lock, dbms_pipe TO " + name}) {
      const std::string out = superuser(sql);
      ASSERT_EQ(out.rfind("error", 0), std::string::npos) << sql << ": " << out;
    }
    std::string user = role;
    for (char &c : user)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    VL_ERROR error{};
    VL_CONNECTION *connection = nullptr;
    EXPECT_EQ(VL_connection_create("localhost", hub.service.c_str(), "", user.c_str(), kPassword,
                                   &error, &connection),
              -9);
    if (connection != nullptr)
      VL_connection_free(connection);
    drop_role(role);
  }
}

// A name with every kind of character a login may hold works end to end:
// a table and a layer made and removed.
TEST(LoginNames, ALoginOfTheWholeAllowedAlphabetMakesALayer)
{
  Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  const std::string user = "E2E_A$B#9";
  ASSERT_EQ(run_setup(user), 0);
  VL_CONNECTION *connection = connect_client(hub, user.c_str(), kPassword);
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_NAMED (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  const VL_ENVELOPE extent{0, 0, 1000, 1000};
  EXPECT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
  VL_coordref_free(coordref);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, "E2E_NAMED", "SHAPE"), 0);
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x12), 0);
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
  EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
  EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
  EXPECT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  VL_layerinfo_free(layer);
  EXPECT_EQ(VL_table_delete(connection, "E2E_NAMED"), 0) << connection->error.err_msg1;
  VL_connection_free(connection);
  drop_role("e2e_a$b#9");
}

} // namespace

} // namespace login_names_end_to_end_test

// The example client against a listener on the test cluster: a whole
// session over TCP and over the Unix socket, and the password files and
// logins it refuses.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "example_program.h"
#include "hub_fixture.h"
#include "vlm_build_paths.h"

namespace
{

using example_test::count;
using example_test::Outcome;
using hub_test::plain_hub;

Outcome first_session(const std::vector<std::string> &arguments)
{
  return example_test::run_program(vlm_build::first_session, arguments);
}

// A password file of the test's own, made with the given mode.
using PasswordFile = example_test::PrivateFile;

TEST(FirstSession, EveryStepPassesOverTcpAndOverTheUnixSocket)
{
  const PasswordFile password(worker_test::login_password() + "\n", 0600);
  hub_test::Hub hub;
  ASSERT_GT(hub.pid, 0);
  const Outcome run = first_session({hub.service, DB_TEST_USER, password.path});
  EXPECT_EQ(run.status, 0) << run.out;
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  const std::string login = ", service " + hub.service + ", user " DB_TEST_USER ")";
  EXPECT_NE(run.out.find("Session over TCP (server localhost" + login), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Session over the Unix socket (server " + std::string(host) + login),
            std::string::npos)
      << run.out;
  for (const char *step : {"connect", "read the release", "read the server time",
                           "read the user name", "begin a transaction", "commit the transaction",
                           "make a table of places", "make a layer of points", "insert the places",
                           "query a window", "remove the table", "disconnect"})
    EXPECT_EQ(count(run.out, std::string("  ") + step), 2u) << step << "\n" << run.out;
  EXPECT_EQ(count(run.out, " ok"), 24u) << run.out;
  // The window holds three of the five places, found through the layer's index.
  for (const char *place :
       {"1 Mill at (100, 100)", "2 Bridge at (200, 400)", "5 Square at (450, 550)"})
    EXPECT_EQ(count(run.out, place), 2u) << place << "\n" << run.out;
  for (const char *place : {"Tower", "Harbour"})
    EXPECT_EQ(count(run.out, place), 0u) << place << "\n" << run.out;
  EXPECT_EQ(count(run.out, "remove the table           ok: FIRST_SESSION_PLACES and its layer"), 2u)
      << run.out;
  EXPECT_NE(run.out.find("read the release           ok: 9.1.0 (91003) "), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("read the user name         ok: " DB_TEST_USER "\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("FAILED"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Every step passed.\n"), std::string::npos) << run.out;

  // Each session's worker ended with the session.
  for (int i = 0; i < 100 && count(hub.log(), "ended with status 0.") < 2; ++i)
    usleep(100000);
  EXPECT_EQ(count(hub.log(), "ended with status 0."), 2u) << hub.log();
}

TEST(FirstSession, AWrongPasswordFailsBothConnections)
{
  const PasswordFile password("WRONG" + worker_test::login_password() + "\n", 0600);
  hub_test::Hub &hub = plain_hub();
  ASSERT_GT(hub.pid, 0);
  const Outcome run = first_session({hub.service, DB_TEST_USER, password.path});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(count(run.out, "connect                    FAILED: -9 "), 2u) << run.out;
  EXPECT_EQ(run.out.find("read the release"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("A step failed.\n"), std::string::npos) << run.out;
}

TEST(FirstSession, UnfitPasswordFilesAreRefusedBeforeAnyConnection)
{
  struct Case {
    std::string text;
    mode_t mode;
    const char *fault;
  };
  const Case cases[] = {
      {"SECRET\n", 0640, "may be used by other users"},
      {"SECRET\n", 0604, "may be used by other users"},
      {"\nSECRET\n", 0600, "holds no password on its first line"},
      {"", 0600, "holds no password on its first line"},
      {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB\n", 0600, "holds a password longer than 31 characters"},
      {std::string("SEC\0RET\n", 8), 0600, "holds a NUL byte in its password"},
  };
  for (const Case &c : cases) {
    const PasswordFile password(c.text, c.mode);
    const Outcome run = first_session({"1", DB_TEST_USER, password.path});
    EXPECT_EQ(run.status, 2) << c.fault;
    EXPECT_NE(run.out.find(std::string("the password file ") + password.path + " " + c.fault),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Session"), std::string::npos) << run.out;
  }

  // A link to a fit file is not followed.
  const PasswordFile target("SECRET\n", 0600);
  const std::string link = target.folder.file("link");
  ASSERT_EQ(symlink(target.path.c_str(), link.c_str()), 0);
  const Outcome linked = first_session({"1", DB_TEST_USER, link});
  EXPECT_EQ(linked.status, 2);
  EXPECT_NE(linked.out.find("cannot be opened"), std::string::npos) << linked.out;

  EXPECT_EQ(first_session({"1", DB_TEST_USER}).status, 2);
}

} // namespace

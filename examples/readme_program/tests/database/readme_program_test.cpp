// The program of the README's code blocks against a listener on the test
// cluster: it makes its table, writes and reads back its rows (a FLOAT64 of
// size 0 keeps 4 decimals) and removes the table; a wrong password stops it
// at the connection. And the README's word on passwords: they fold to upper
// case unless in double quotes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "vlm_connection_api.h"

#include "example_program.h"
#include "hub_fixture.h"
#include "vlm_build_paths.h"

namespace
{

using example_test::Outcome;
using example_test::PrivateFile;

Outcome readme_program(const std::string &password)
{
  const PrivateFile file(password + "\n", 0600);
  hub_test::Hub &hub = hub_test::plain_hub();
  EXPECT_GT(hub.pid, 0);
  return example_test::run_program(vlm_build::readme_program,
                                   {hub.service, DB_TEST_USER, file.path});
}

std::string lower(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The status of a connection of `user` with `password` through the listener.
VL_ERROR_CODE log_in(const char *user, const std::string &password)
{
  VL_ERROR error{};
  VL_CONNECTION *connection = nullptr;
  const VL_ERROR_CODE status =
      VL_connection_create("localhost", hub_test::plain_hub().service.c_str(), "", user,
                           password.c_str(), &error, &connection);
  if (connection != nullptr)
    VL_connection_free(connection);
  return status;
}

TEST(ReadmeProgram, TheReadmesStepsRun)
{
  // The login's password (made in upper case) given in lower case.
  const Outcome run = readme_program(lower(worker_test::login_password()));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "row 1: first 1.23460\nrow 2: second 2.46910\ndone\n");
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT count(*) FROM pg_tables WHERE tablename = 'readme_notes'"),
            "0");
}

TEST(ReadmeProgram, AWrongPasswordStopsItAtTheConnection)
{
  const Outcome run = readme_program("WRONG" + worker_test::login_password());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.out.rfind("connect: -9 ", 0), 0u) << run.out;
}

TEST(ReadmeProgram, PasswordsFoldToUpperCaseUnlessInDoubleQuotes)
{
  FILE *setup = popen(
      (std::string(vlm_build::vlmoci_setup) + " --no-packages --user README_QUOTED >/dev/null 2>&1")
          .c_str(),
      "w");
  ASSERT_NE(setup, nullptr);
  std::fputs("\"Quoted9x\"\n", setup);
  ASSERT_EQ(pclose(setup), 0);
  const std::string plain = worker_test::login_password();
  struct Case {
    const char *user;
    std::string password;
    VL_ERROR_CODE status;
  } cases[] = {
      {DB_TEST_USER, plain, 0},
      {DB_TEST_USER, lower(plain), 0},
      {"README_QUOTED", "\"Quoted9x\"", 0},
      {"README_QUOTED", "Quoted9x", -9},
      {"README_QUOTED", "QUOTED9X", -9},
  };
  for (const Case &c : cases)
    EXPECT_EQ(log_in(c.user, c.password), c.status) << c.user << " " << c.password;
}

} // namespace

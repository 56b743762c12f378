// Logins, connect strings and lost connections.
#include <cstdlib>

#include "oci_session.h"

namespace vlmoci::test::session_test
{
namespace
{

TEST(Login, RightPasswordOpensASessionWhateverTheCaseOfTheUserName)
{
  for (std::string user : {test_user(), std::string("ocit_") + test_user().substr(5)}) {
    OciSession s;
    EXPECT_EQ(s.logon(user, test_password()), OCI_SUCCESS) << user << ": " << s.error_text();
    EXPECT_EQ(s.query("SELECT USER FROM DUAL"),
              (std::vector<std::vector<std::string>>{{test_user()}}));
  }
}

TEST(Login, WrongOrMissingPasswordIsRefused)
{
  struct Case {
    std::string user, password;
    int code;
  } cases[] = {
      {test_user(), test_password() + "X", 1017},
      {"NO_SUCH_USER_X", test_password(), 1017},
      {test_user(), "", 1005},
  };
  for (const auto &c : cases) {
    OciSession s;
    EXPECT_EQ(s.logon(c.user, c.password), OCI_ERROR);
    EXPECT_EQ(s.error_code(), c.code) << c.user;
  }
  OciSession s;
  s.logon(test_user(), "bad");
  EXPECT_EQ(s.error_text(), "ORA-01017: invalid username/password; logon denied");
}

TEST(Login, ALoginStaysItselfAndCannotAddExtensionsOrSchemas)
{
  OciSession s;
  s.logon_test_user();
  // Not Oracle SQL: refused before it reaches the server.
  EXPECT_EQ(s.execute("BEGIN EXECUTE IMMEDIATE 'RESET SESSION AUTHORIZATION'; END;"), OCI_ERROR);
  EXPECT_EQ(s.error_code(), 900) << s.error_text();
  EXPECT_EQ(s.query("SELECT USER FROM DUAL"),
            (std::vector<std::vector<std::string>>{{test_user()}}));
  for (const char *sql : {"BEGIN EXECUTE IMMEDIATE 'SET ROLE postgres'; END;",
                          "BEGIN EXECUTE IMMEDIATE 'SET ROLE vlm'; END;", "CREATE EXTENSION hstore",
                          "CREATE SCHEMA ocit_elsewhere"}) {
    EXPECT_EQ(s.execute(sql), OCI_ERROR) << sql;
    EXPECT_EQ(s.error_code(), 1031) << sql << ": " << s.error_text();
  }
}

// External credentials connect as the named role, which the cluster must
// authenticate itself: the test login has no password file entry.
TEST(Login, ExternalCredentialsNeedTheClusterToAuthenticateTheRole)
{
  OciSession s;
  EXPECT_EQ(s.logon_external(test_user()), OCI_ERROR);
  EXPECT_EQ(s.error_code(), 1017) << s.error_text();
}

// Roles with the superuser's power, the right to create roles or the
// server's programs, their own or through a role they belong to, made for
// this program.
class PrivilegedLogins : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    password = random_password();
    const std::string with = " LOGIN PASSWORD '" + password + "'";
    run_as_superuser("CREATE ROLE " + role("su") + " SUPERUSER" + with + "; CREATE ROLE " +
                     role("cr") + " CREATEROLE" + with + "; CREATE ROLE " + role("in") + with +
                     "; GRANT " + role("su") + " TO " + role("in") + "; CREATE ROLE " + role("px") +
                     with + "; GRANT pg_execute_server_program TO " + role("px"));
  }
  static void TearDownTestSuite()
  {
    run_as_superuser("DROP ROLE " + role("in") + "; DROP ROLE " + role("su") + "; DROP ROLE " +
                     role("cr") + "; DROP ROLE " + role("px"));
  }
  static std::string role(const std::string &kind)
  {
    return "ocit_" + kind + "_" + std::to_string(getpid());
  }
  static inline std::string password;
};

TEST_F(PrivilegedLogins, AreRefusedAsAWrongPasswordIs)
{
  OciSession wrong;
  wrong.logon(test_user(), "WRONG");
  const std::string refusal = wrong.error_text();
  struct Case {
    const char *what;
    std::string user, password; // no password: external credentials
  } cases[] = {
      {"superuser", role("su"), password},
      {"superuser named in upper case", "OCIT_SU_" + std::to_string(getpid()), password},
      {"role creator", role("cr"), password},
      {"member of a superuser role", role("in"), password},
      {"runner of the server's programs", role("px"), password},
      {"POSTGRES with any password", "POSTGRES", "ANY"},
      {"postgres known to the password file", "postgres", ""},
      {"the environment's own user", "/", ""},
  };
  for (const Case &c : cases) {
    OciSession s;
    const sword status =
        c.password.empty() ? s.logon_external(c.user) : s.logon(c.user, c.password);
    EXPECT_EQ(status, OCI_ERROR) << c.what;
    EXPECT_EQ(s.error_text(), refusal) << c.what;
  }
}

TEST_F(PrivilegedLogins, OnlyTheMaintenanceSettingLetsThemIn)
{
  for (const char *setting : {"yes", "0", ""}) {
    setenv("VLM_ALLOW_SUPERUSER_LOGIN", setting, 1);
    OciSession s;
    EXPECT_EQ(s.logon(role("su"), password), OCI_ERROR) << setting;
  }
  setenv("VLM_ALLOW_SUPERUSER_LOGIN", "1", 1);
  OciSession s;
  EXPECT_EQ(s.logon(role("su"), password), OCI_SUCCESS) << s.error_text();
  EXPECT_EQ(s.query("SELECT USER FROM DUAL"),
            (std::vector<std::vector<std::string>>{{"OCIT_SU_" + std::to_string(getpid())}}));
  unsetenv("VLM_ALLOW_SUPERUSER_LOGIN");
}

TEST(Login, ConnectStringIsResolvedThroughTheSetting)
{
  OciSession unknown;
  EXPECT_EQ(unknown.logon(test_user(), test_password(), "NOSUCHALIAS"), OCI_ERROR);
  EXPECT_EQ(unknown.error_code(), 12154);

  std::string conninfo = std::string("host=") + std::getenv("PGHOST") +
                         " port=" + std::getenv("PGPORT") + " dbname=" + std::getenv("PGDATABASE");
  setenv("VLM_PGCONNECT_TEST_DB", conninfo.c_str(), 1);
  OciSession known;
  EXPECT_EQ(known.logon(test_user(), test_password(), "test.db"), OCI_SUCCESS)
      << known.error_text();

  setenv("TWO_TASK", "TEST.DB", 1);
  OciSession two_task;
  EXPECT_EQ(two_task.logon(test_user(), test_password()), OCI_SUCCESS) << two_task.error_text();
  unsetenv("TWO_TASK");

  setenv("VLM_PGCONNECT_WITH_PASSWORD", (conninfo + " password=x").c_str(), 1);
  OciSession refused;
  EXPECT_EQ(refused.logon(test_user(), test_password(), "with_password"), OCI_ERROR);
  EXPECT_EQ(refused.error_code(), 12154);
}

TEST(LostConnection, KilledBackendGives3113Then3114)
{
  OciSession s;
  s.logon_test_user();
  auto pid = s.query("SELECT pg_backend_pid() FROM DUAL");
  ASSERT_EQ(pid.size(), 1u);
  run_as_superuser("SELECT pg_terminate_backend(" + pid[0][0] + ", 10000)");

  EXPECT_EQ(s.execute("SELECT 1 FROM DUAL", 0), OCI_ERROR);
  EXPECT_EQ(s.error_code(), 3113) << s.error_text();
  EXPECT_EQ(s.execute("SELECT 1 FROM DUAL", 0), OCI_ERROR);
  EXPECT_EQ(s.error_code(), 3114);
  EXPECT_EQ(OCITransCommit(s.svc, s.err, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(s.error_code(), 3114);
}

} // namespace
} // namespace vlmoci::test::session_test

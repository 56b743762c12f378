// Logins, connect strings and lost connections.
#include <cstdlib>

#include "oci_session.h"

namespace vlmoci::test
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
  ASSERT_EQ(OCIServerAttach(s.server, s.err, reinterpret_cast<const OraText *>(""), 0, OCI_DEFAULT),
            OCI_SUCCESS);
  OCIAttrSet(s.svc, OCI_HTYPE_SVCCTX, s.server, 0, OCI_ATTR_SERVER, s.err);
  OCIAttrSet(s.session, OCI_HTYPE_SESSION, const_cast<char *>(test_user().c_str()),
             static_cast<ub4>(test_user().size()), OCI_ATTR_USERNAME, s.err);
  EXPECT_EQ(OCISessionBegin(s.svc, s.err, s.session, OCI_CRED_EXT, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(s.error_code(), 1017) << s.error_text();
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
} // namespace vlmoci::test

// Opening and closing instances on the live cluster.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/cache/cursor_cache.h"
#include "core/dbms/dbms_release.h"
#include "core/tests/database/superuser_link.h"
#include "db_test_login.h"
#include "vlm_build_paths.h"
#include "vlm_temp_folder.h"
#include "vlm_test_administrator.h"

namespace vlmdb::test
{
namespace
{

TEST(InstanceOpen, OpensReadsReleaseAndSizesTheCursorCache)
{
  Instance db;
  std::string lower = test_user();
  for (char &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_EQ(db.open(lower.c_str(), test_password()), 0) << db->error.err_msg1;
  EXPECT_STREQ(db->user_name, test_user());
  EXPECT_EQ(db->dbms_release, 12);
  EXPECT_EQ(db->utf16_id, 1000);
  EXPECT_EQ(db->separate_process, 1);
  EXPECT_EQ(db->cursor_cache.max_cursors, 240);
  EXPECT_EQ(db->cursor_cache.spatial_state, 4);
  EXPECT_EQ(db->cursor_cache.pool_pending, 2 | 4 | 16);
  EXPECT_EQ(db->cursor_cache.points_only_capacity, 50);
  EXPECT_EQ(db->clock_offset, 2147483647);
  char name[33];
  EXPECT_EQ(DB_instance_get_current_user(db.get(), name), 0);
  EXPECT_STREQ(name, test_user());
}

TEST(InstanceOpen, WrongPasswordsGiveBadLogin)
{
  Instance db;
  EXPECT_EQ(db.open(test_user(), "WRONG" + test_password()), -9);
  VL_ERROR error = DB_instance_get_xerr(db.get());
  EXPECT_EQ(error.vlm_error, -51);
  EXPECT_EQ(error.ext_error, 1017);
  EXPECT_NE(std::string(error.err_msg1).find("ORA-01017"), std::string::npos) << error.err_msg1;

  DB_INSTANCE *admin = nullptr;
  DB_INSTANCE_INIT init{};
  EXPECT_EQ(DB_instance_open_as_dba(nullptr, "NOT-THE-PASSWORD", &init, &admin, nullptr), -93);
  EXPECT_EQ(DB_instance_get_xerr(admin).ext_error, 1017);
  DB_instance_close(admin);
}

TEST(InstanceOpen, SuperusersGetBadLoginWhateverTheirPassword)
{
  const std::string role = "DBSU_" + random_hex(4);
  const std::string password = random_hex(12);
  ASSERT_EQ(
      superuser_in("", "CREATE ROLE " + role + " SUPERUSER LOGIN PASSWORD '" + password + "'"), "");
  ASSERT_NE(superuser_password(), "");
  const std::pair<std::string, std::string> logins[] = {
      {"POSTGRES", "ANY"},
      {"postgres", superuser_password()},
      {"Postgres", superuser_password()},
      {role, password},
  };
  for (const auto &[user, given] : logins) {
    Instance db;
    EXPECT_EQ(db.open(user.c_str(), given), -9) << user;
    EXPECT_EQ(DB_instance_get_xerr(db.get()).ext_error, 1017) << user;
  }
  // A worker on its client's thread as the environment's user, the
  // superuser its password file names.
  Instance own;
  EXPECT_EQ(own.open("/", "", "vlm", 1), -9);
  superuser_in("", "DROP ROLE " + role);
}

TEST(InstanceOpen, UnknownConnectStringIsADatabaseError)
{
  Instance db;
  EXPECT_EQ(db.open(test_user(), test_password() + "@nowhere_alias"), -51);
  EXPECT_EQ(DB_instance_get_xerr(db.get()).ext_error, 12154);
}

TEST(InstanceOpen, NlsTextAfterTheSemicolonSetsNlsLang)
{
  struct Case {
    const char *nls;
    const char *expected; // NLS_LANG afterwards
  };
  setenv("NLS_LANG", "BEFORE", 1);
  const Case cases[] = {
      {"vlm", "BEFORE"},
      {"x;AMERICAN_AMERICA.UTF8", "AMERICAN_AMERICA.UTF8"},
      {"y;", ""},
      {"a;GERMAN_GERMANY.WE8ISO8859P1;extra", "GERMAN_GERMANY.WE8ISO8859P1;extra"},
  };
  for (const Case &c : cases) {
    Instance db;
    ASSERT_EQ(db.open(test_user(), test_password(), c.nls), 0) << c.nls;
    const char *value = std::getenv("NLS_LANG");
    ASSERT_NE(value, nullptr) << c.nls;
    EXPECT_STREQ(value, c.expected) << c.nls;
  }
}

TEST(InstanceOpen, ExternalCredentialsTakeTheUserTheDatabaseReports)
{
  // A worker running as a thread of its client logs in as the environment's
  // user: the test login, which a password file of its own names.
  std::string role = test_user();
  for (char &c : role)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const VlmTempFolder folder("instance-pgpass");
  const std::string file = folder.file("pgpass");
  const std::string line = "*:*:*:" + role + ":" + test_password() + "\n";
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  close(fd);
  const ScopedEnv pgpass("PGPASSFILE", file.c_str());
  const ScopedEnv pguser("PGUSER", role.c_str());
  Instance db;
  ASSERT_EQ(db.open("/", "", "vlm", 1), 0) << db->error.err_msg1;
  EXPECT_STREQ(db->user_name, test_user());
  EXPECT_EQ(db->separate_process, 0);

  // A separate worker process sends "/" as a database user name.
  Instance refused;
  EXPECT_NE(refused.open("/", "", "vlm", 0), 0);
}

TEST(InstanceOpen, TraceSwitchesComeFromTheEnvironment)
{
  setenv("VLMSERVERTRACE", "5", 1);
  setenv("VLMDISLOGCUR", "1", 1);
  Instance db;
  db.open_test_user();
  EXPECT_EQ(db->trace_level, 2);
  EXPECT_EQ(db->held_cursor_switch, 1);
  unsetenv("VLMSERVERTRACE");
  unsetenv("VLMDISLOGCUR");
  Instance plain;
  plain.open_test_user();
  EXPECT_EQ(plain->trace_level, -1);
  EXPECT_EQ(plain->held_cursor_switch, 0);
}

TEST(InstanceOpen, ReleaseAndParameterReadThroughTheSession)
{
  Instance db;
  db.open_test_user();
  int32_t code = 0;
  EXPECT_EQ(db_get_dbms_release(db.get(), &code), 0);
  EXPECT_EQ(code, 12);
  int32_t value = 0;
  EXPECT_EQ(db_get_sga_parameter(db.get(), "open_cursors", &value), 0);
  EXPECT_EQ(value, 300);
  EXPECT_EQ(db_get_sga_parameter(db.get(), "no_such_parameter", &value), -51);
  VL_ERROR error = DB_instance_get_xerr(db.get());
  EXPECT_EQ(error.ext_error, -20000);
  EXPECT_STREQ(error.err_msg1, "Error executing dbms_utility function ");
  EXPECT_NE(std::string(error.err_msg2).find("ORA-20000"), std::string::npos) << error.err_msg2;
}

// The administrator's password is confirmed whole: neither a part of it
// nor more than it passes (the verifier's own tests take longer ones).
TEST(InstanceOpen, AdministratorPasswordIsConfirmedWhole)
{
  const std::string &password = vlm_test_administrator_password();
  ASSERT_GT(password.size(), 1u);
  std::string command = std::string(vlm_build::vlmoci_setup) + " --user VLM >/dev/null";
  FILE *setup = popen(command.c_str(), "w");
  ASSERT_NE(setup, nullptr);
  std::fprintf(setup, "%s\n", password.c_str());
  ASSERT_EQ(pclose(setup), 0);

  DB_INSTANCE *admin = nullptr;
  DB_INSTANCE_INIT init{};
  ASSERT_EQ(DB_instance_open_as_dba(nullptr, password.c_str(), &init, &admin, nullptr), 0)
      << admin->error.err_msg1;
  EXPECT_EQ(DB_instance_check_dba_password(admin, password.c_str()), 0);
  EXPECT_EQ(DB_instance_check_dba_password(admin, password.substr(0, password.size() - 1).c_str()),
            -93);
  EXPECT_EQ(DB_instance_check_dba_password(admin, (password + std::string(40, '0')).c_str()), -93);
  EXPECT_EQ(DB_instance_check_dba_password(admin, ""), -93);
  DB_instance_close(admin);
}

TEST(InstanceLock, WithoutTheVersionTableTheLockIsRefused)
{
  Instance db;
  db.open_test_user();
  EXPECT_EQ(DB_instance_lock(db.get()), -1);
  db->init.lock_skip = 1;
  EXPECT_EQ(DB_instance_lock(db.get()), 0);
}

} // namespace
} // namespace vlmdb::test

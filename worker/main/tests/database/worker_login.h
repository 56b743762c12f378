// The database of the worker's live tests: a database of their own made by
// the cluster's superuser, VLM's schema set up in it with vlmsetup, and the
// test login made with a fresh password; PGDATABASE names it for every
// process the tests start, and it is dropped at the end.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/tests/database/superuser_link.h"
#include "vlm_build_paths.h"
#include "vlm_test_administrator.h"

namespace worker_test
{

class WorkerDatabase : public ::testing::Environment
{
public:
  void SetUp() override
  {
    name_ = "worker_" + vlmdb::test::random_hex(6);
    for (char &c : name_)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const char *old = std::getenv("PGDATABASE"))
      original_ = old;
    ASSERT_EQ(vlmdb::test::superuser_in(original_, "CREATE DATABASE " + name_), "");
    setenv("PGDATABASE", name_.c_str(), 1);
    admin_ = vlm_test_administrator_password();
    const std::string &admin = admin_;
    ASSERT_TRUE(run_with_password(std::string(vlm_build::vlmoci_setup) + " --no-packages --user VLM", admin));
    ASSERT_TRUE(run_with_password(std::string("VLMHOME=") + vlm_build::home_dir + " " + vlm_build::vlmsetup, admin))
        << "vlmsetup failed";
    password_ = vlmdb::test::random_hex(12);
    ASSERT_TRUE(run_with_password(std::string(vlm_build::vlmoci_setup) + " --user " DB_TEST_USER, password_));
  }
  void TearDown() override
  {
    if (original_.empty())
      unsetenv("PGDATABASE");
    else
      setenv("PGDATABASE", original_.c_str(), 1);
    vlmdb::test::drop_database(original_, name_);
  }
  const std::string &password() const
  {
    return password_;
  }
  // VLM's password.
  const std::string &admin_password() const
  {
    return admin_;
  }
  // A statement as the superuser in the test database.
  std::string superuser(const std::string &sql) const
  {
    return vlmdb::test::superuser_in(name_, sql);
  }
  // A server configuration property's number; "" or "error: ...".
  std::string set_config(const std::string &property, int value) const
  {
    return vlmdb::test::superuser_in(
        name_, "UPDATE vlm.server_config SET num_prop_value = " + std::to_string(value) +
                   " WHERE prop_name = '" + property + "'");
  }

private:
  static bool run_with_password(const std::string &command, const std::string &password)
  {
    FILE *pipe = popen((command + " >/dev/null 2>&1").c_str(), "w");
    if (!pipe)
      return false;
    std::fprintf(pipe, "%s\n", password.c_str());
    return pclose(pipe) == 0;
  }
  std::string name_;
  std::string original_;
  std::string password_;
  std::string admin_;
};

inline WorkerDatabase *worker_database =
    static_cast<WorkerDatabase *>(::testing::AddGlobalTestEnvironment(new WorkerDatabase));

inline const std::string &login_password()
{
  return worker_database->password();
}

// A server configuration property set for one test, put back at its end.
struct ConfigSetting {
  std::string property;
  int restore;
  ConfigSetting(std::string name, int value, int previous)
      : property(std::move(name)), restore(previous)
  {
    EXPECT_EQ(worker_database->set_config(property, value), "");
  }
  ~ConfigSetting()
  {
    worker_database->set_config(property, restore);
  }
};

} // namespace worker_test

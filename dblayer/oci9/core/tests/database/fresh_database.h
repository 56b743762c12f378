// A database of its own for one test program: made by the cluster's
// superuser, prepared by the stand-in's set-up command (with the
// administrator VLM and, unless asked otherwise, without the server
// packages, which the set-up under test installs), used through PGDATABASE
// and dropped at the end.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/tests/database/admin_instance.h"
#include "core/tests/database/superuser_link.h"
#include "vlm_dbinstance.h"
#include "vlm_build_paths.h"
#include "vlm_test_administrator.h"

namespace vlmdb::test
{

class FreshDatabase : public ::testing::Environment
{
public:
  explicit FreshDatabase(bool with_packages) : with_packages_(with_packages) {}

  void SetUp() override
  {
    name_ = "vlmsetup_" + random_hex(6);
    for (char &c : name_)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const char *old = std::getenv("PGDATABASE"))
      original_ = old;
    ASSERT_EQ(superuser_in(original_, "CREATE DATABASE " + name_), "");
    setenv("PGDATABASE", name_.c_str(), 1);
    password_ = vlm_test_administrator_password();
    const std::string command = std::string(vlm_build::vlmoci_setup) +
                                (with_packages_ ? "" : " --no-packages") + " --user VLM >/dev/null";
    FILE *setup = popen(command.c_str(), "w");
    ASSERT_NE(setup, nullptr);
    std::fprintf(setup, "%s\n", password_.c_str());
    ASSERT_EQ(pclose(setup), 0) << "vlmoci-setup failed";
  }
  void TearDown() override
  {
    if (original_.empty())
      unsetenv("PGDATABASE");
    else
      setenv("PGDATABASE", original_.c_str(), 1);
    drop_database(original_, name_);
  }

  const std::string &name() const
  {
    return name_;
  }
  const std::string &admin_password() const
  {
    return password_;
  }

private:
  bool with_packages_;
  std::string name_;
  std::string original_;
  std::string password_;
};

// The test database's fixture, made once per program.
inline FreshDatabase *fresh_database =
    static_cast<FreshDatabase *>(::testing::AddGlobalTestEnvironment(new FreshDatabase(false)));

} // namespace vlmdb::test

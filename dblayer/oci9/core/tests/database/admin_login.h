// The administrator VLM on the live cluster, with the cluster's test
// password set once per test program, and a superuser link for what logins
// may not do.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/superuser_link.h"
#include "vlm_build_paths.h"
#include "vlm_test_administrator.h"

namespace vlmdb::test
{

// 24 random hexadecimal digits.
inline std::string fresh_password()
{
  return random_hex(12);
}

inline const std::string &admin_password()
{
  static const std::string password = [] {
    const std::string &known = vlm_test_administrator_password();
    FILE *setup = popen((std::string(vlm_build::vlmoci_setup) + " --user VLM >/dev/null").c_str(), "w");
    if (setup) {
      std::fprintf(setup, "%s\n", known.c_str());
      pclose(setup);
    }
    return known;
  }();
  return password;
}

// An instance of the administrator, closed when the holder goes; null when
// the open fails.
using AdminInstance = std::unique_ptr<DB_INSTANCE, decltype(&DB_instance_close)>;
inline AdminInstance open_admin()
{
  DB_INSTANCE_INIT init{};
  DB_INSTANCE *admin = nullptr;
  if (DB_instance_open_as_dba(nullptr, admin_password().c_str(), &init, &admin, nullptr) != 0) {
    DB_instance_close(admin);
    admin = nullptr;
  }
  return AdminInstance(admin, DB_instance_close);
}

// Statements run as the libpq environment's superuser.
inline std::string superuser(const std::string &sql)
{
  return superuser_in("", sql);
}

// The first column of the first row of a query, as text; "error" when it
// fails.
inline std::string scalar(DB_INSTANCE *instance, const std::string &sql)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  char value[64] = {};
  std::string out = "error";
  if (db_sda_prepare_stmt(&sda, sql.c_str()) == 0 &&
      db_sda_define_by_pos(&sda, 1, value, sizeof value, SQLT_STR, nullptr, nullptr, nullptr) ==
          0 &&
      db_sda_execute_and_fetch(&sda, 1) == 0) {
    out = value;
  }
  db_sda_free(&sda);
  return out;
}

} // namespace vlmdb::test

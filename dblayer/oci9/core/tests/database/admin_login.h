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
#include "core/tests/database/admin_instance.h"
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

// The administrator's password is set by this program.
inline const bool admin_set_here = (admin_set_by_program = true);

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

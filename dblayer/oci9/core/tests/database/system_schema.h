// The administrator's schema of a test database made as the set-up makes
// it: every system table, then the server packages from the build's home
// folder. Once per test program.
#pragma once

#include <gtest/gtest.h>

#include "core/tests/database/fresh_database.h"

#include "core/tests/database/db_test_login.h"
#include "vlm_build_paths.h"
#include "vlm_dbsetup.h"

namespace vlmdb::test
{

inline void make_system_schema()
{
  static bool made = false;
  if (made)
    return;
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  ASSERT_EQ(DB_instance_system_tables_create(admin.get(), nullptr), 0) << admin->error.err_msg1;
  ScopedEnv home("VLMHOME", vlm_build::home_dir);
  ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0) << admin->error.err_msg1;
  made = true;
}

} // namespace vlmdb::test

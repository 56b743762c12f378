// The administrator VLM with the server packages installed, for tests that
// write VLM.DBTUNE through vlm.dbtune_util in a transaction they end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "vlm_build_paths.h"
#include "vlm_dbsetup.h"

namespace vlmdb::test
{

class DbtuneWrites : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
    const AdminInstance admin = open_admin();
    ASSERT_NE(admin, nullptr);
    ScopedEnv home("VLMHOME", vlm_build::home_dir);
    ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0) << admin->error.err_msg1;
  }
  void SetUp() override
  {
    // Emptied so that the rows' physical order is the order of their writes.
    superuser("TRUNCATE vlm.dbtune");
    admin = open_admin();
    ASSERT_NE(admin, nullptr);
  }
  // The committed rows "KEYWORD:PARAMETER=config" in the order they were
  // written, joined by "|".
  static std::string committed_rows()
  {
    return superuser("SELECT coalesce(string_agg(keyword || ':' || parameter_name || '=' || "
                     "coalesce(config_string, '<null>'), '|' ORDER BY ctid), '') FROM vlm.dbtune");
  }
  AdminInstance admin{nullptr, DB_instance_close};
};

} // namespace vlmdb::test

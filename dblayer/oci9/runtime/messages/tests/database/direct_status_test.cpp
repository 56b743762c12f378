#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/tests/database/fresh_database.h"
#include "vlm_build_paths.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbrelease.h"
#include "vlm_dbserver_config.h"
#include "vlm_dbsetup.h"
#include "vlm_dbtrans.h"
#include "vlm_password.h"

namespace
{

using vlmdb::test::fresh_database;
using vlmdb::test::open_admin;

std::string scrambled(const std::string &password)
{
  std::string out(password.size() + VLS_SCRAMBLE_EXTRA, '\0');
  VLS_string_repack(password.c_str(), VL_CURRENT_RELEASE, out.data());
  return out.c_str();
}

int32_t stored_status()
{
  auto admin = open_admin();
  int32_t status = -1;
  if (!admin || DB_instance_get_status(admin.get(), &status) != 0)
    return -1;
  return status;
}

TEST(DirectStatus, SetOverAnAdministratorInstanceOfItsOwn)
{
  {
    auto admin = open_admin();
    ASSERT_TRUE(admin);
    setenv("VLMHOME", vlm_build::home_dir, 1);
    ASSERT_EQ(DB_instance_stored_procedures_exists(admin.get()), 1);
    ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0);
    ASSERT_EQ(DB_instance_svr_config_tables_create(admin.get(), nullptr), 0);
    // The configuration read counts the layers.
    ASSERT_EQ(
        db_execute_ddlsql(admin.get(), "CREATE TABLE layers (layer_id INTEGER)", 0, DB_EXEC_COMMIT),
        0);
    VL_SERVERINFO info{};
    ASSERT_EQ(DB_server_config_read(admin.get(), 0, &info), 0);
    VL_SVRCONFIG_PROPERTY failed{};
    ASSERT_EQ(DB_instance_load_svr_config_table(admin.get(), &info, &failed), 0);
    ASSERT_EQ(DB_trans_def_commit(admin.get()), 0);
  }
  const std::string password = scrambled(fresh_database->admin_password());
  EXPECT_EQ(VLS_set_status(password.c_str(), 2), 0);
  EXPECT_EQ(stored_status(), 2);
  EXPECT_EQ(VLS_set_status(password.c_str(), 7), 0);
  EXPECT_EQ(stored_status(), 1);

  EXPECT_EQ(VLS_set_status(nullptr, 2), 1);
  EXPECT_EQ(VLS_set_status(scrambled("WRONG").c_str(), 2), -93);
  EXPECT_EQ(stored_status(), 1);
}

} // namespace

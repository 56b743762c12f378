// Raster column definitions written by the worker's definition writers on
// the live cluster: names stored folded, the caller's record unchanged, the
// definitions stamped as changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "schema/definitions/hub_definitions.h"
#include "schema/tests/database/system_schema.h"
#include "vlm_dbtrans.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{
namespace
{

struct RasterColumnDefinitions : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
    ASSERT_EQ(superuser("SELECT count(*) FROM vlm.raster_columns"), "0");
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.raster_columns");
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    ASSERT_EQ(SM_server_open(conn.dbms, "definitions", 0, 1, 0, -1, 0, &conn.sm_server, nullptr),
              0);
  }
  void TearDown() override
  {
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
  std::string stored(const std::string &column)
  {
    return superuser("SELECT " + column + " FROM vlm.raster_columns WHERE rastercolumn_id = 3");
  }
  DB_INSTANCE_INIT init{};
  Server_Connection conn{};
};

VL_RASCOLINFO lower_case_column()
{
  VL_RASCOLINFO column{};
  std::memcpy(column.tag, "RaS", 4);
  column.rastercolumn_id = 3;
  std::string owner = test_user();
  for (char &c : owner)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::snprintf(column.owner, sizeof column.owner, "%s", owner.c_str());
  std::snprintf(column.table_name, sizeof column.table_name, "photos");
  std::snprintf(column.raster_column, sizeof column.raster_column, "image");
  std::snprintf(column.config_keyword, sizeof column.config_keyword, "DEFAULTS");
  column.minimum_id = 1;
  return column;
}

TEST_F(RasterColumnDefinitions, NamesAreStoredFoldedAndTheCallersRecordKeepsItsOwn)
{
  const VL_RASCOLINFO column = lower_case_column();
  const VL_RASCOLINFO before = column;
  const time_t stamp_before = SM_rastercolumn_get_time_last_modified(conn.sm_server);
  ASSERT_EQ(Hub_RasterColumn_Insert_Def(&conn, &column), 0) << conn.error.err_msg1;
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  EXPECT_EQ(std::memcmp(&column, &before, sizeof column), 0);
  EXPECT_EQ(stored("owner || '.' || table_name || '/' || raster_column"),
            std::string(test_user()) + ".PHOTOS/IMAGE");
  EXPECT_GE(SM_rastercolumn_get_time_last_modified(conn.sm_server), stamp_before);

  ASSERT_EQ(Hub_RasterColumn_Rename(&conn, 3, "pictures"), 0) << conn.error.err_msg1;
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  EXPECT_EQ(stored("table_name"), "PICTURES");
}

TEST_F(RasterColumnDefinitions, AFailedWriteKeepsThePackagesError)
{
  EXPECT_EQ(Hub_RasterColumn_Delete_Def(&conn, 44), -226);
  EXPECT_STREQ(conn.error.err_msg1,
               "Error executing stored procedure vlm.rastercolumns_util.delete_rastercolumn");
}

} // namespace
} // namespace vlmdb::test

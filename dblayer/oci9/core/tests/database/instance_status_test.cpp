// The instance status, table statistics and the compress log on the live
// cluster.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/cache/cursor_cache.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbprocess.h"

namespace vlmdb::test
{
namespace
{

pinfo_record_t worker_row{};

int32_t find_worker_row(void *, void **record)
{
  *record = &worker_row;
  return 0;
}

class InstanceStatus : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    superuser("DROP TABLE IF EXISTS vlm.server_config; DROP TABLE IF EXISTS vlm.compress_log; "
              "DROP TABLE IF EXISTS vlm.state_lineages");
    Instance admin;
    ASSERT_EQ(admin.open("VLM", admin_password()), 0) << admin->error.err_msg2;
    db_execute_ddlsql(admin.get(), "DROP TABLE states", 0, DB_EXEC_RESET);
    for (const char *sql :
         {"CREATE TABLE states (state_id INTEGER NOT NULL)", "GRANT SELECT ON states TO PUBLIC"}) {
      ASSERT_EQ(db_execute_ddlsql(admin.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql;
    }
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.states");
    admin.log = log.get();
    admin.init.pinfo_find_own = find_worker_row;
    ASSERT_EQ(admin.open("VLM", admin_password()), 0) << admin->error.err_msg2;
  }
  void create_server_config()
  {
    for (const char *sql :
         {"CREATE TABLE server_config (prop_name VARCHAR2(32) NOT NULL, char_prop_value "
          "VARCHAR2(512) NULL, num_prop_value INTEGER NULL, CONSTRAINT server_config_uk UNIQUE "
          "(prop_name))",
          "GRANT SELECT ON server_config TO PUBLIC"}) {
      ASSERT_EQ(db_execute_ddlsql(admin.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql;
    }
  }
  int32_t get_status(DB_INSTANCE *instance, int32_t *status)
  {
    *status = -99;
    return DB_instance_get_status(instance, status);
  }

  CapturedLog log;
  Instance admin;
};

TEST_F(InstanceStatus, StatusIsReadFromAKeptQueryAndWritten)
{
  Instance user;
  user.open_test_user();
  int32_t status = 0;
  // No table: -37 with status 0; the write gives -88 after its message.
  EXPECT_EQ(get_status(user.get(), &status), -37);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(DB_instance_set_status(admin.get(), VL_INSTANCE_BLOCKING), -88);
  EXPECT_NE(log.text().find("DB_instance_set_status() OCI Parse Error (942)\nSERVER_CONFIG table "
                            "does not exist.\n"),
            std::string::npos)
      << log.text();

  create_server_config();
  // No STATUS row: accepting with -37; the write changes nothing and succeeds.
  EXPECT_EQ(get_status(user.get(), &status), -37);
  EXPECT_EQ(status, VL_INSTANCE_ACCEPTING);
  EXPECT_EQ(DB_instance_set_status(admin.get(), VL_INSTANCE_BLOCKING), 0) << admin->error.err_msg1;
  superuser("INSERT INTO vlm.server_config VALUES ('STATUS', NULL, NULL)");
  EXPECT_EQ(get_status(user.get(), &status), -37);
  EXPECT_EQ(status, VL_INSTANCE_ACCEPTING);

  const HeldCursor &slot = user->cursor_cache.held[DB_HELD_SERVER_STATUS];
  const OCIStmt *prepared = slot.statement.stmt;
  const int32_t hits = slot.hits;
  EXPECT_EQ(DB_instance_set_status(admin.get(), VL_INSTANCE_BLOCKING), 0) << admin->error.err_msg1;
  EXPECT_EQ(superuser("SELECT num_prop_value FROM vlm.server_config"), "2");
  EXPECT_EQ(get_status(user.get(), &status), 0);
  EXPECT_EQ(status, VL_INSTANCE_BLOCKING);
  EXPECT_EQ(DB_instance_set_status(admin.get(), VL_INSTANCE_ACCEPTING), 0);
  EXPECT_EQ(get_status(user.get(), &status), 0);
  EXPECT_EQ(status, VL_INSTANCE_ACCEPTING);
  // Prepared once, reused since.
  EXPECT_EQ(slot.active, 1);
  EXPECT_EQ(slot.statement.stmt, prepared);
  EXPECT_EQ(slot.hits, hits + 2);
  // The reading session ends before the table goes.
  user.close();
  admin.close();
  superuser("DROP TABLE vlm.server_config");
}

TEST_F(InstanceStatus, StatisticsMapTheirFailures)
{
  EXPECT_EQ(DB_instance_update_system_table_stats(admin.get(), "VLM.STATES"), 0);
  EXPECT_EQ(DB_instance_update_system_table_stats(admin.get(), "states"), 0);
  EXPECT_EQ(DB_instance_update_system_table_stats(admin.get(), "VLM.NO_SUCH_TABLE"), -37);
  for (const char *bad :
       {"VLM.STATES COMPUTE STATISTICS; DROP TABLE x", "VLM.", ".STATES", "a.b.c", "\"STATES\""}) {
    EXPECT_EQ(DB_instance_update_system_table_stats(admin.get(), bad), -66) << bad;
  }
  // Without a name: the state tables; a missing lineage table is a warning.
  EXPECT_EQ(DB_instance_update_system_table_stats(admin.get(), nullptr), 0);
  EXPECT_NE(log.text().find("Warning: Unable to analyze system table VLM.STATE_LINEAGES.\nError "
                            "code = -37"),
            std::string::npos)
      << log.text();
}

TEST_F(InstanceStatus, StatisticsOfAnotherLoginsTableAreRefusedAndNotGathered)
{
  const std::string count =
      "SELECT analyze_count FROM pg_stat_user_tables WHERE relid = 'vlm.states'::regclass";
  const std::string before = superuser(count);
  // The login may read STATES, not analyze it.
  Instance user;
  user.open_test_user();
  EXPECT_EQ(DB_instance_update_system_table_stats(user.get(), "VLM.STATES"), -25);
  EXPECT_EQ(superuser(count), before);
  EXPECT_EQ(DB_instance_update_system_table_stats(admin.get(), "VLM.STATES"), 0);
  EXPECT_EQ(superuser(count), std::to_string(std::stoi(before) + 1));
}

TEST_F(InstanceStatus, CompressLogBracketsACompress)
{
  // Finish without a start writes nothing.
  EXPECT_EQ(DB_instance_compress_log_finish(admin.get(), "COMPLETED"), -14);
  worker_row.vlm_id = 41;
  worker_row.server_id = 4242;
  superuser("INSERT INTO vlm.states VALUES (0), (1), (2)");
  // The first start makes the table.
  ASSERT_EQ(DB_instance_compress_log_start(admin.get(), 1), 0) << admin->error.err_msg1;
  const std::string first = admin->compress_log.row_id;
  EXPECT_EQ(superuser("SELECT vlm_id || ',' || server_id || ',' || direct_connect || ',' || "
                      "start_state_count || ',' || compress_status || ',' || (compress_end IS "
                      "NULL) FROM vlm.compress_log"),
            "41,4242,Y,3,IN PROGRESS,true");

  // The compress's own error survives the finish.
  superuser("INSERT INTO vlm.states VALUES (3), (4)");
  admin->error.vlm_error = -48;
  std::strcpy(admin->error.err_msg1, "compress failed");
  EXPECT_EQ(DB_instance_compress_log_finish(admin.get(), "COMPLETED"), 0);
  EXPECT_EQ(admin->error.vlm_error, -48);
  EXPECT_STREQ(admin->error.err_msg1, "compress failed");
  EXPECT_EQ(DB_instance_compress_log_finish(admin.get(), "COMPLETED"), -14);

  // A second compress appends a row; its finish completes only that row.
  ASSERT_EQ(DB_instance_compress_log_start(admin.get(), 0), 0) << admin->error.err_msg1;
  EXPECT_NE(first, admin->compress_log.row_id);
  superuser("DELETE FROM vlm.states WHERE state_id > 0");
  EXPECT_EQ(DB_instance_compress_log_finish(admin.get(), "12345678901234567890X"), -66);
  EXPECT_EQ(DB_instance_compress_log_finish(admin.get(), "FAILED"), 0);
  EXPECT_EQ(superuser("SELECT string_agg(direct_connect || ',' || start_state_count || ',' || "
                      "end_state_count || ',' || compress_status || ',' || (compress_end >= "
                      "compress_start), ';' ORDER BY start_state_count) FROM vlm.compress_log"),
            "Y,3,5,COMPLETED,true;N,5,1,FAILED,true");
}

TEST_F(InstanceStatus, CompressLogNeedsTheWorkersProcessRow)
{
  Instance plain;
  plain.open_test_user();
  EXPECT_EQ(DB_instance_compress_log_start(plain.get(), 0), -66);
  EXPECT_EQ(plain->compress_log.open, 0);
}

} // namespace
} // namespace vlmdb::test

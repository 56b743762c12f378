// The pool of log-file tables: its catalogue, its upkeep to the configured
// size, and the tables lent to connections through vlm.logfile_util.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/instance.h"
#include "logfiles/open_files.h"
#include "logfiles/pool.h"
#include "logfiles/tests/database/fixture.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dblog.h"
#include "vlm_dbsetup.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test::pool_test
{
namespace
{

constexpr int32_t kLiveHolder = 61;

class LogPool : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
    set_keyword("LOGFILE_VLM", {});
    recreate_shared_tables();
  }
  void SetUp() override
  {
    ASSERT_EQ(admin.status, 0);
    ASSERT_EQ(c.status, 0);
    drop_pool();
    superuser("DELETE FROM vlm.process_information");
    superuser("INSERT INTO vlm.process_information SELECT " + std::to_string(kLiveHolder) +
              ", 1, now(), 0, 0, 0, 0, 0, 0, 0, 0, 'X', 'F', 's', 'n', 'N'");
  }
  void TearDown() override
  {
    // The package's reads leave the caller's transaction open.
    db_transaction_rollback(c.get());
    while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
      db_log_free_descriptor(c.get(), d);
    drop_pool();
    superuser("DELETE FROM vlm.process_information");
  }
  void drop_pool()
  {
    for (int n = 1; n <= 6; ++n)
      admin.sql("DROP TABLE vlm_logpool_" + std::to_string(n));
    admin.sql("DROP TABLE vlm_logfile_pool");
  }
  std::string pool_tables()
  {
    return superuser("SELECT coalesce(string_agg(substr(tablename, 13), ',' ORDER BY tablename), "
                     "'') FROM pg_tables WHERE schemaname = 'vlm' AND tablename LIKE "
                     "'vlm_logpool_%'");
  }
  std::string pool_rows()
  {
    return superuser("SELECT coalesce(string_agg(table_id || ':' || coalesce(vlm_id::text, '-'), "
                     "',' ORDER BY table_id), '') FROM vlm.vlm_logfile_pool");
  }
  LogConnection admin{"VLM", &admin_password()};
  LogConnection c;
};

TEST_F(LogPool, UpkeepDropsUnheldTablesAboveTheSizeAndMakesMissingOnes)
{
  ASSERT_EQ(DB_instance_logfile_pool_tables_exist(admin.get(), 5), -37);
  ASSERT_EQ(DB_instance_logfile_pool_tables_create(admin.get(), nullptr, 5), 0)
      << admin->error.err_msg1 << admin.log.text();
  EXPECT_EQ(pool_tables(), "1,2,3,4,5");
  EXPECT_EQ(pool_rows(), "1:-,2:-,3:-,4:-,5:-");
  // Lent tables are open to every user, without the right to pass them on.
  EXPECT_EQ(superuser("SELECT count(*) FROM information_schema.table_privileges WHERE grantee = "
                      "'PUBLIC' AND table_name = 'vlm_logpool_1' AND is_grantable = 'NO'"),
            "4");
  // Table 5 is held by a live connection: it stays.
  superuser("UPDATE vlm.vlm_logfile_pool SET vlm_id = " + std::to_string(kLiveHolder) +
            " WHERE table_id = 5");
  admin.sql("CREATE TABLE vlm_logpool_x (a INTEGER)");
  ASSERT_EQ(DB_instance_logfile_pool_tables_exist(admin.get(), 3), 0) << admin->error.err_msg1;
  EXPECT_EQ(pool_tables(), "1,2,3,5,x");
  EXPECT_EQ(pool_rows(), "1:-,2:-,3:-,5:61");
  admin.sql("DROP TABLE vlm_logpool_x");
  superuser("DELETE FROM vlm.process_information");
  ASSERT_EQ(db_update_logfile_pool(admin.get(), 4), 0) << admin->error.err_msg1;
  EXPECT_EQ(pool_tables(), "1,2,3,4");
  EXPECT_EQ(pool_rows(), "1:-,2:-,3:-,4:-");
  ASSERT_EQ(db_update_logfile_pool(admin.get(), 0), 0);
  EXPECT_EQ(pool_tables(), "");
  EXPECT_EQ(pool_rows(), "");
}

TEST_F(LogPool, TablesAreLentEmptyAndAMissIsNotAskedAgainAtOnce)
{
  ASSERT_EQ(DB_instance_logfile_pool_tables_create(admin.get(), nullptr, 2), 0);
  ASSERT_EQ(admin.sql("INSERT INTO vlm_logpool_2 VALUES (9, 9)"), 0);
  c->connection_id = kLiveHolder;
  c->logfiles.pool_size = 2;
  int32_t first = 0, second = 0, third = 5;
  ASSERT_EQ(db_logpool_get_id(c.get(), &first), 0) << c->error.err_msg1 << c->error.err_msg2;
  ASSERT_EQ(db_logpool_get_id(c.get(), &second), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(scalar(admin.get(), "SELECT count(*) FROM vlm_logpool_2"), "0");
  // The claim stands whatever the caller's transaction does.
  ASSERT_EQ(db_transaction_rollback(c.get()), 0);
  EXPECT_EQ(pool_rows(), "1:61,2:61");
  ASSERT_EQ(db_logpool_get_id(c.get(), &third), 0);
  EXPECT_EQ(third, 0);
  ASSERT_EQ(db_logpool_release_id(c.get(), 1), 0);
  EXPECT_EQ(pool_rows(), "1:-,2:61");
  // Within 10 seconds of the miss nothing is asked.
  ASSERT_EQ(db_logpool_get_id(c.get(), &third), 0);
  EXPECT_EQ(third, 0);
  c->logfiles.last_pool_miss -= 10;
  ASSERT_EQ(db_logpool_get_id(c.get(), &third), 0);
  EXPECT_EQ(third, 1);
}

TEST_F(LogPool, ASessionLogFileKeepsItsIdsInALentTable)
{
  ASSERT_EQ(DB_instance_logfile_pool_tables_create(admin.get(), nullptr, 1), 0);
  drop_catalogue(c);
  c->connection_id = kLiveHolder;
  c->logfiles.pool_size = 1;
  c->logfiles.max_standalone_tables = 1;
  c->logfiles.temporary_id_counter = 0x7fffffff;
  VL_LOGINFO loginfo{};
  std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "LENT");
  std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
  loginfo.flags = DB_LOG_TABLE_TARGET;
  VL_LOG id = 0;
  ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_NEW, &id), 0) << c->error.err_msg1;
  EXPECT_EQ(loginfo.pool_id, 1);
  EXPECT_STREQ(loginfo.idtable_owner, "VLM");
  EXPECT_STREQ(loginfo.idtable_name, "VLM_logpool_1");
  EXPECT_EQ(loginfo.logfile_id, 2147483646);
  DB_LOGFILE_DESC *d = db_log_find_descriptor(c.get(), id);
  int32_t *row_ids = nullptr, *data_ids = nullptr;
  ASSERT_EQ(db_log_add_arrays(c.get(), d, &row_ids, &data_ids), 0);
  row_ids[0] = 42;
  d->buffered = 1;
  ASSERT_EQ(DB_log_close(c.get(), id), 0) << c->error.err_msg1;
  EXPECT_EQ(scalar(admin.get(), "SELECT logfile_data_id || ':' || vlm_row_id FROM vlm_logpool_1"),
            "2147483646:42");
}

} // namespace
} // namespace vlmdb::test::pool_test

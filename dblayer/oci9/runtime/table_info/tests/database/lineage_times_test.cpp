// Times of last change of lineages, read and stamped on the live cluster.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dbtable_info.h"

namespace vlmdb::test
{
namespace
{

class LineageTimes : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
    Connection admin;
    ASSERT_EQ(admin.open("VLM", admin_password()), 0) << admin->error.err_msg2;
    db_execute_ddlsql(admin.instance, "DROP TABLE lineages_modified", 0, DB_EXEC_RESET);
    const DB_SYSTAB_CONFIG config{};
    ASSERT_EQ(DBS_lineages_modified_create(admin.instance, &config), 0) << admin->error.err_msg1;
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.lineages_modified");
    ASSERT_EQ(c.open(test_user(), test_password()), 0) << c->error.err_msg2;
  }
  // Stores a row whose time is `time` seconds since 1970, or NULL for 0.
  static void store(int32_t lineage, time_t time)
  {
    const std::string value =
        time == 0 ? "NULL" : "to_timestamp(" + std::to_string(time) + ")::timestamp(0)";
    superuser("SET TIME ZONE '" + zone() + "'; INSERT INTO vlm.lineages_modified VALUES (" +
              std::to_string(lineage) + ", " + value + ")");
  }
  // The zone whose local time the stored DATEs carry: this process's.
  static std::string zone()
  {
    const char *tz = std::getenv("TZ");
    return tz && *tz ? tz : "localtime";
  }

  Connection c;
  const time_t base = std::time(nullptr) - 86400;
};

TEST_F(LineageTimes, EachOutputComesFromItsOwnRow)
{
  store(-1, base + 20);
  store(7, base + 10);
  store(8, base + 30);
  time_t lineage = 1, all = 1;
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, 7, &lineage, &all), 0)
      << c->error.err_msg1;
  EXPECT_EQ(lineage, base + 10);
  EXPECT_EQ(all, base + 20);
  // Lineage -1 gives its row in both; the statement kept from the first
  // read still finds the row -1 for another lineage.
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, -1, &lineage, &all), 0);
  EXPECT_EQ(lineage, base + 20);
  EXPECT_EQ(all, base + 20);
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, 8, &lineage, &all), 0);
  EXPECT_EQ(lineage, base + 30);
  EXPECT_EQ(all, base + 20);
  EXPECT_EQ(c->lineage_times.hits, 3);
}

TEST_F(LineageTimes, MissingRowsAndNullTimesLeaveTheirOutputAtZero)
{
  time_t lineage = 1, all = 1;
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, 7, &lineage, &all), 0);
  EXPECT_EQ(lineage, 0);
  EXPECT_EQ(all, 0);
  store(-1, base);
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, 7, &lineage, &all), 0);
  EXPECT_EQ(lineage, 0);
  EXPECT_EQ(all, base);
  store(7, 0);
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, 7, &lineage, &all), 0);
  EXPECT_EQ(lineage, 0);
  EXPECT_EQ(all, base);
}

TEST_F(LineageTimes, AStampSetsTheLineageAndTheRowOfAllLineagesToTheSecond)
{
  ASSERT_EQ(DBS_lineage_time_last_modified_set(c.instance, 7, base), 0) << c->error.err_msg2;
  time_t lineage = 0, all = 0;
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, 7, &lineage, &all), 0);
  EXPECT_EQ(lineage, base);
  EXPECT_EQ(all, base);
  // An existing row is updated; lineage 7 keeps its time.
  ASSERT_EQ(DBS_lineage_time_last_modified_set(c.instance, 9, base + 5), 0);
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, 7, &lineage, &all), 0);
  EXPECT_EQ(lineage, base);
  EXPECT_EQ(all, base + 5);
  ASSERT_EQ(DBS_lineage_time_last_modified_set(c.instance, -1, base + 9), 0);
  ASSERT_EQ(DBS_lineage_time_last_modified_get(c.instance, 9, &lineage, &all), 0);
  EXPECT_EQ(lineage, base + 5);
  EXPECT_EQ(all, base + 9);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_TOUCH_LINEAGE].hits, 3);
  // The stamp belongs to the caller's transaction.
  db_transaction_rollback(c.instance);
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.lineages_modified"), "0");
}

TEST_F(LineageTimes, APackageErrorBecomesItsStatus)
{
  Connection admin;
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  ASSERT_EQ(db_execute_ddlsql(admin.instance,
                              "CREATE OR REPLACE TRIGGER lineages_refused BEFORE INSERT ON "
                              "lineages_modified FOR EACH ROW BEGIN IF :new.lineage_name = 126 "
                              "THEN raise_application_error (-20126, 'refused'); END IF; END;",
                              0, DB_EXEC_COMMIT),
            0)
      << admin->error.err_msg1;
  EXPECT_EQ(DBS_lineage_time_last_modified_set(c.instance, 126, base), -126);
  EXPECT_EQ(c->error.ext_error, 0);
  EXPECT_STREQ(c->error.err_msg1,
               "Error executing PL/SQL block to set time last modified for lineage 126.");
  db_execute_ddlsql(admin.instance, "DROP TRIGGER lineages_refused", 0, DB_EXEC_COMMIT);
  // The held statement stays usable after the package's error.
  db_transaction_rollback(c.instance);
  EXPECT_EQ(DBS_lineage_time_last_modified_set(c.instance, 127, base), 0);
}

} // namespace
} // namespace vlmdb::test

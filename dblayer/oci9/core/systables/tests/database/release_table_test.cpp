// The release table and the existence probes, in a database of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/systables/existence_probes.h"
#include "core/systables/systab_config.h"
#include "core/systables/tests/database/admin_fixture.h"
#include "vlm_dbsystem_tables.h"

namespace vlmdb::test
{
namespace
{

DB_RELEASE_ROW current_row()
{
  DB_RELEASE_ROW row{};
  row.release.major = 9;
  row.release.minor = 1;
  row.release.bug = 0;
  std::snprintf(row.release.desc, sizeof row.release.desc, "%s", "Oracle9i  Build 1269");
  row.release.release = 91003;
  row.vlmsvr_rel_low = 90000;
  return row;
}

class ReleaseTable : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(admin.get(), nullptr);
    admin.clear_schema();
  }
  Admin admin;
  DB_SYSTAB_CONFIG config{};
};

TEST_F(ReleaseTable, CreatedOnceReadAndReplaced)
{
  DB_RELEASE_ROW row = current_row();
  ASSERT_EQ(DB_instance_release_table_create(admin.get(), &row, &config), 0) << admin.log();
  EXPECT_EQ(DB_instance_release_table_create(admin.get(), &row, &config), -89);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM VLM.version"), "1");

  DB_RELEASE_ROW read{};
  ASSERT_EQ(DB_instance_get_release(admin.get(), &read), 0) << admin.log();
  EXPECT_EQ(read.release.major, 9);
  EXPECT_EQ(read.release.release, 91003);
  EXPECT_EQ(read.vlmsvr_rel_low, 90000);
  EXPECT_STREQ(read.release.desc, "Oracle9i  Build 1269");
  EXPECT_EQ(DB_instance_release_table_exists(admin.get()), 0) << admin.log();

  // No row of release 83000: nothing changes.
  DB_RELEASE_ROW next = current_row();
  next.release.release = 91004;
  EXPECT_EQ(DB_instance_update_release(admin.get(), 83000, &next), 0);
  EXPECT_EQ(admin.scalar("SELECT release FROM VLM.version"), "91003");
  EXPECT_EQ(DB_instance_update_release(admin.get(), 91003, &next), 0);
  EXPECT_EQ(admin.scalar("SELECT release FROM VLM.version"), "91004");

  EXPECT_EQ(DB_instance_release_table_drop(admin.get()), 0);
  EXPECT_EQ(DB_instance_get_release(admin.get(), &read), -88);
  EXPECT_EQ(DB_instance_update_release(admin.get(), 91004, &next), -88);
  EXPECT_NE(admin.log().find("RELEASE table does not exist."), std::string::npos);
}

TEST_F(ReleaseTable, OlderLayoutKeepsTheCallersLowRelease)
{
  ASSERT_EQ(admin.run("CREATE TABLE version (major integer not null, minor integer not null, "
                      "bugfix integer not null, description varchar2(96) not null, release "
                      "integer not null)"),
            0);
  DB_RELEASE_ROW read{};
  read.vlmsvr_rel_low = 12345;
  EXPECT_EQ(DB_instance_get_release(admin.get(), &read), 1403);
  ASSERT_EQ(admin.run("INSERT INTO version VALUES (8, 3, 0, 'older', 83000)"), 0);
  EXPECT_EQ(DB_instance_get_release(admin.get(), &read), 0) << admin.log();
  EXPECT_EQ(read.release.release, 83000);
  EXPECT_EQ(read.vlmsvr_rel_low, 12345);
}

TEST_F(ReleaseTable, FullDescriptionHasNoTerminator)
{
  DB_RELEASE_ROW row = current_row();
  std::memset(row.release.desc, 'd', sizeof row.release.desc);
  ASSERT_EQ(DB_instance_release_table_create(admin.get(), &row, &config), 0) << admin.log();
  DB_RELEASE_ROW read{};
  ASSERT_EQ(DB_instance_get_release(admin.get(), &read), 0);
  EXPECT_EQ(std::string(read.release.desc, sizeof read.release.desc), std::string(96, 'd'));
}

TEST_F(ReleaseTable, ProbesTellTablesFromColumns)
{
  ASSERT_EQ(admin.run("CREATE TABLE probed (a INTEGER)"), 0);
  ASSERT_EQ(admin.run("CREATE SEQUENCE probed_seq"), 0);
  struct Case {
    const char *column;
    const char *table;
    int32_t object;
    int32_t column_probe;
  } cases[] = {
      {"*", "VLM.probed", 0, 0},
      {"a", "VLM.probed", 0, 0},
      {"b", "VLM.probed", -38, -38},
      {"*", "VLM.no_such_table", -37, -37},
      {"VLM.probed_seq.CURRVAL", "dual", 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(S_instance_object_exists(admin.get(), c.column, c.table), c.object)
        << c.column << " " << c.table;
    EXPECT_EQ(S_instance_column_exists(admin.get(), c.column, c.table), c.column_probe)
        << c.column << " " << c.table;
  }
}

} // namespace
} // namespace vlmdb::test

// The connection's scan of the versions, in batches of 100 rows.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "versions/tests/database/state_tables.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kStart = 1, kNext = 2, kEnd = 3;

class VersionScan : public ::testing::Test
{
protected:
  void SetUp() override
  {
    admin = open_admin();
    ASSERT_TRUE(admin);
    make_state_tables(admin.get());
    ASSERT_FALSE(HasFatalFailure());
    // 99 versions besides DEFAULT (id 1), each the child of the one before.
    ASSERT_EQ(superuser("INSERT INTO vlm.versions (name, owner, version_id, status, state_id, "
                        "description, parent_name, parent_owner, parent_version_id, "
                        "creation_time) SELECT 'V' || g, 'VLM', g, 1, 0, 'd' || g, 'V' || (g - "
                        "1), 'VLM', g - 1, now() FROM generate_series(2, 100) g"),
              "");
  }

  // The ids a scan over the clause hands out, then its ending status.
  std::string scan(const char *where)
  {
    std::string ids;
    VL_VERSIONINFO v{};
    int32_t status = DB_version_scan(admin.get(), kStart, where, &v);
    for (; status == 0; status = DB_version_scan(admin.get(), kNext, nullptr, &v))
      ids += (ids.empty() ? "" : " ") + std::to_string(v.version_id);
    return ids + " end " + std::to_string(status);
  }

  AdminInstance admin{nullptr, DB_instance_close};
};

TEST_F(VersionScan, HundredRowsThenTheEndThenNoScan)
{
  int32_t rows = 0;
  VL_VERSIONINFO v{};
  int32_t status = DB_version_scan(admin.get(), kStart, nullptr, &v);
  for (; status == 0; status = DB_version_scan(admin.get(), kNext, nullptr, &v))
    ++rows;
  EXPECT_EQ(rows, 100);
  EXPECT_EQ(status, -4);
  EXPECT_EQ(DB_version_scan(admin.get(), kNext, nullptr, &v), -14);
  EXPECT_EQ(DB_version_scan(admin.get(), kEnd, nullptr, &v), 0);
}

TEST_F(VersionScan, RowsFillTheRecordAndNullsReadEmpty)
{
  VL_VERSIONINFO v{};
  ASSERT_EQ(DB_version_scan(admin.get(), kStart, "version_id IN (1, 7) ORDER BY version_id", &v),
            0);
  EXPECT_STREQ(v.tag, "VeR");
  EXPECT_STREQ(v.name, "DEFAULT");
  EXPECT_STREQ(v.parent_name, "");
  EXPECT_STREQ(v.parent_owner, "");
  EXPECT_EQ(v.parent_version_id, 0);
  EXPECT_GT(v.creation_time, 0u);
  ASSERT_EQ(DB_version_scan(admin.get(), kNext, nullptr, &v), 0);
  EXPECT_STREQ(v.name, "V7");
  EXPECT_STREQ(v.description, "d7");
  EXPECT_STREQ(v.parent_name, "V6");
  EXPECT_STREQ(v.parent_owner, "VLM");
  EXPECT_EQ(v.parent_version_id, 6);
  EXPECT_EQ(v.access, 1u);
  // Ending an open scan and starting another over it both leave no rows
  // of the first behind.
  ASSERT_EQ(DB_version_scan(admin.get(), kStart, "version_id > 98 ORDER BY version_id", &v), 0);
  EXPECT_EQ(scan("version_id < 3 ORDER BY version_id"), "1 2 end -4");
  EXPECT_EQ(scan("   "), scan(nullptr));
  // A lower-case owner finds the version stored in capitals.
  VL_VERSIONINFO found{};
  EXPECT_EQ(DB_version_get_by_name(admin.get(), "vlm", "V42", &found), 0);
  EXPECT_EQ(found.version_id, 42);
}

TEST_F(VersionScan, ClausesThatAreNotOneConditionRunNothing)
{
  const std::string too_long = "version_id > 0" + std::string(4096, ' ');
  for (const char *where : {"1=1; DROP TABLE vlm.versions", "name = 'open", "1=1 -- comment",
                            "(version_id > 1", too_long.c_str()}) {
    VL_VERSIONINFO v{};
    EXPECT_EQ(DB_version_scan(admin.get(), kStart, where, &v), -66) << where;
    EXPECT_EQ(DB_version_scan(admin.get(), kNext, nullptr, &v), -14) << where;
  }
  EXPECT_EQ(scan("name = 'a;b'"), " end -4");
  EXPECT_EQ(scalar(admin.get(), "SELECT COUNT(*) FROM vlm.versions"), "100");
}

} // namespace
} // namespace vlmdb::test

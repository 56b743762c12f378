// The connection's compress mode: the rollback segment DEFAULTS names for
// its transactions while it is on, none after.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "versions/tests/database/state_tables.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

TEST(CompressMode, OnNamesTheConfiguredRollbackSegmentAndOffForgetsIt)
{
  ensure_dbtune_table();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const AdminInstance admin = open_admin();
  ASSERT_TRUE(admin);
  make_state_tables(admin.get());
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  struct Case {
    DbtuneRows defaults;
    int32_t named;
  };
  const Case cases[] = {
      {{{"COMPRESS_ROLLBACK_SEGMENT", "RBS_BIG"}}, 1},
      {{{"B_STORAGE", "PCTFREE 1"}}, 0},
      // A value that is no plain name is never written into SQL.
      {{{"COMPRESS_ROLLBACK_SEGMENT", "RBS; DROP TABLE vlm.states"}}, 0},
  };
  for (const Case &c : cases) {
    set_keyword("DEFAULTS", c.defaults);
    const std::string value = c.defaults[0].second;
    EXPECT_EQ(DB_trans_set_compress_mode(admin.get(), 1), 0) << value;
    EXPECT_EQ(admin->rollback_segment_on, c.named) << value;
    if (c.named)
      EXPECT_EQ(std::string(admin->rollback_segment), "RBS_BIG");
    // The connection's work goes on in compress mode.
    EXPECT_EQ(scalar(admin.get(), "SELECT count(*) FROM vlm.states"), "1") << value;
    EXPECT_EQ(DB_trans_set_compress_mode(admin.get(), 0), 0) << value;
    EXPECT_EQ(admin->rollback_segment_on, 0) << value;
  }
  set_keyword("DEFAULTS", {});
}

} // namespace
} // namespace vlmdb::test

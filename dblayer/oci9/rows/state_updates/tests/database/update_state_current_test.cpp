// Rows whose visible version already lives in state 2 are changed in place
// in the adds table: no second copy, no deletes-table row.
#include "rows/state_updates/tests/database/update_state_fixture.h"

namespace vlmdb::test
{
namespace
{

TEST_F(UpdateState, ARowCopiedIntoTheStateIsThenChangedInPlace)
{
  ASSERT_EQ(update_where("OBJECTID = 1"), 0) << c.log.text();
  ASSERT_EQ(execute("copied"), 0) << c.log.text();
  const std::string deletes_after_copy = deletes();
  EXPECT_EQ(deletes_after_copy, "1:0@2 2:0@1 5:1@2");

  ASSERT_EQ(update_where("OBJECTID = 1"), 0) << c.log.text();
  ASSERT_EQ(execute("in place"), 0) << c.log.text();
  EXPECT_EQ(adds(), "1:2:in place 2:1:two in 1 5:1:five 6:2:six 7:3:seven");
  EXPECT_EQ(deletes(), deletes_after_copy);
  EXPECT_EQ(scalar(c.get(), "SELECT name FROM parcels WHERE objectid = 1"), "one");
}

TEST_F(UpdateState, OneClauseCopiesSomeRowsAndChangesOthersInPlace)
{
  ASSERT_EQ(update_where("OBJECTID IN (3, 6, 7)"), 0) << c.log.text();
  ASSERT_EQ(execute("mixed"), 0) << c.log.text();
  EXPECT_EQ(adds(), "2:1:two in 1 3:2:mixed 5:1:five 6:2:mixed 7:3:seven");
  EXPECT_EQ(deletes(), "2:0@1 3:0@2 5:1@2");
}

TEST_F(UpdateState, RowModeChangesInPlaceWhatAnEarlierCallCopied)
{
  ASSERT_EQ(DB_stream_update_row_state_init(stream, &registration, 2, columns), 0) << c.log.text();
  ASSERT_EQ(execute("first", 4), 0) << c.log.text();
  ASSERT_EQ(execute("second", 4), 0) << c.log.text();
  EXPECT_EQ(ordered_rows(c.get(), "a7 WHERE objectid = 4", "vlm_state_id || ':' || name"),
            "2:second");
  EXPECT_EQ(deletes(), "2:0@1 4:0@2 5:1@2");
}

} // namespace
} // namespace vlmdb::test

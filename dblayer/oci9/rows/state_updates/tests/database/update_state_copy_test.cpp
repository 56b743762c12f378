// Rows that state 2 sees through its lineage are copied into the adds
// table under state 2, and the versions they replace are recorded in the
// deletes table.
#include <vector>

#include "core/stream_parameters.h"
#include "rows/inserts/tests/database/logged_ids.h"
#include "rows/state_updates/tests/database/update_state_fixture.h"

namespace vlmdb::test
{
namespace
{

TEST_F(UpdateState, ABaseRowIsCopiedWithItsNewValuesAndRecordedAsDeleted)
{
  ASSERT_EQ(update_where("where OBJECTID = 1"), 0) << c.log.text();
  ASSERT_EQ(execute("renamed"), 0) << c.log.text();
  EXPECT_EQ(adds(), "1:2:renamed 2:1:two in 1 5:1:five 6:2:six 7:3:seven");
  EXPECT_EQ(scalar(c.get(), "SELECT area FROM a7 WHERE objectid = 1"), "10");
  EXPECT_EQ(deletes(), "1:0@2 2:0@1 5:1@2");
  EXPECT_EQ(scalar(c.get(), "SELECT name FROM parcels WHERE objectid = 1"), "one");
}

TEST_F(UpdateState, ARowOfAnAncestorStateIsCopiedAndItsStateRecorded)
{
  ASSERT_EQ(update_where("PARCELS.OBJECTID IN (2, 3)"), 0) << c.log.text();
  ASSERT_EQ(execute("new"), 0) << c.log.text();
  EXPECT_EQ(adds(), "2:1:two in 1 2:2:new 3:2:new 5:1:five 6:2:six 7:3:seven");
  EXPECT_EQ(scalar(c.get(), "SELECT area FROM a7 WHERE objectid = 2 AND vlm_state_id = 2"), "21");
  EXPECT_EQ(deletes(), "2:0@1 2:1@2 3:0@2 5:1@2");
}

TEST_F(UpdateState, AClauseThatMatchesNoRowUpdatesNothing)
{
  const std::string adds_before = adds(), deletes_before = deletes();
  // Row 5 was deleted in state 2 and row 7 lives in another lineage.
  ASSERT_EQ(update_where("OBJECTID IN (5, 7, 99)"), 0) << c.log.text();
  EXPECT_EQ(execute("none"), -1005);
  EXPECT_EQ(adds(), adds_before);
  EXPECT_EQ(deletes(), deletes_before);
}

TEST_F(UpdateState, AClauseWithParametersRunsAgainWithNewValues)
{
  ASSERT_EQ(update_where("OBJECTID = ?"), 0) << c.log.text();
  int32_t id = 3;
  void *parameter_values[] = {&id};
  VL_INPUT_DESC description{VL_INT32_TYPE, 4};
  DB_stream_set_parameter_info(stream, 1, &description, parameter_values);
  ASSERT_EQ(execute("by parameter"), 0) << c.log.text();
  id = 4;
  ASSERT_EQ(execute("by parameter"), 0) << c.log.text();
  id = 99;
  EXPECT_EQ(execute("by parameter"), -1005);
  EXPECT_EQ(scalar(c.get(), "SELECT string_agg(objectid || '', ' ' ORDER BY objectid) FROM a7 "
                            "WHERE name = 'by parameter' AND vlm_state_id = 2"),
            "3 4");
  EXPECT_EQ(deletes(), "2:0@1 3:0@2 4:0@2 5:1@2");
}

TEST_F(UpdateState, ALargeValueIsCopiedWhole)
{
  make_versioned_tables(c.get(), "parcels", 7,
                        "objectid INTEGER, name VARCHAR2(20), area INTEGER, doc CLOB");
  c.sql("INSERT INTO parcels VALUES (1, 'one', 10, repeat('abc', 50000))");
  ASSERT_EQ(update_where("OBJECTID = 1"), 0) << c.log.text();
  ASSERT_EQ(execute("with doc"), 0) << c.log.text();
  EXPECT_EQ(scalar(c.get(), "SELECT length(doc) || ' ' || (doc = repeat('abc', 50000)) FROM a7 "
                            "WHERE objectid = 1 AND vlm_state_id = 2"),
            "150000 true");
}

TEST_F(UpdateState, CopiedRowsGoIntoTheCallersLogFile)
{
  VL_LOGINFO loginfo{};
  VL_LOG log = 0;
  open_table_log(c, "UPDATED", "PARCELS", &loginfo, &log);
  ASSERT_EQ(update_where("OBJECTID IN (1, 3, 5)"), 0) << c.log.text();
  std::strcpy(name, "logged");
  ASSERT_EQ(DB_stream_execute_update_state(stream, &registration, &filter, indicators, values, log),
            0)
      << c.log.text();
  EXPECT_EQ(read_logged_ids(c.get(), log, &loginfo), (std::vector<int32_t>{1, 3}));
}

TEST_F(UpdateState, ALogFileGivenOnALaterCallIsAttachedAsItIs)
{
  VL_LOGINFO loginfo{};
  VL_LOG log = 0;
  open_table_log(c, "LATER", "PARCELS", &loginfo, &log);
  ASSERT_EQ(update_where("OBJECTID = ?"), 0) << c.log.text();
  int32_t id = 3;
  void *parameter_values[] = {&id};
  VL_INPUT_DESC description{VL_INT32_TYPE, 4};
  DB_stream_set_parameter_info(stream, 1, &description, parameter_values);
  ASSERT_EQ(execute("unlogged"), 0) << c.log.text();
  id = 4;
  ASSERT_EQ(DB_stream_execute_update_state(stream, &registration, &filter, indicators, values, log),
            0)
      << c.log.text();
  EXPECT_EQ(read_logged_ids(c.get(), log, &loginfo), (std::vector<int32_t>{4}));
}

TEST_F(UpdateState, TheRowIdOfARowIsNeverChanged)
{
  ASSERT_EQ(
      DB_stream_update_state_init(stream, &registration, 1, &columns[1], strdup("OBJECTID = 1")), 0)
      << c.log.text();
  row_id = 100;
  void *new_id[] = {&row_id};
  EXPECT_EQ(DB_stream_execute_update_state(stream, &registration, &filter, indicators, new_id, 0),
            -66);
  EXPECT_EQ(deletes(), "2:0@1 5:1@2");
}

} // namespace
} // namespace vlmdb::test

// Versioned updates one row per call: by the row id of each call, and by
// ordered ids that the calls take in ascending order.
#include <vector>

#include "core/instance.h"
#include "core/trace/session_trace.h"
#include "rows/state_updates/tests/database/update_state_fixture.h"

namespace vlmdb::test
{
namespace
{

TEST_F(UpdateState, RowModeUpdatesTheRowEachCallNames)
{
  ASSERT_EQ(DB_stream_update_row_state_init(stream, &registration, 2, columns), 0) << c.log.text();
  const std::string deletes_before = deletes();
  EXPECT_EQ(execute("missing", 99), 0) << c.log.text();
  EXPECT_EQ(execute("missing", 5), 0) << c.log.text();
  EXPECT_EQ(deletes(), deletes_before);

  EXPECT_EQ(execute("third", 3), 0) << c.log.text();
  EXPECT_EQ(execute("fourth", 4), 0) << c.log.text();
  EXPECT_EQ(adds(), "2:1:two in 1 3:2:third 4:2:fourth 5:1:five 6:2:six 7:3:seven");
  EXPECT_EQ(deletes(), "2:0@1 3:0@2 4:0@2 5:1@2");
}

TEST_F(UpdateState, AFilterJoiningTheLineageRunsAgainWithItBound)
{
  read_state(c.get(), &filter, STATE_FILTER_NORMAL_SL_JOIN, 2);
  ASSERT_EQ(DB_stream_update_row_state_init(stream, &registration, 2, columns), 0) << c.log.text();
  EXPECT_EQ(execute("joined", 2), 0) << c.log.text();
  EXPECT_EQ(execute("joined", 5), 0) << c.log.text(); // deleted in state 2
  EXPECT_EQ(execute("joined", 11), 0) << c.log.text();
  EXPECT_EQ(ordered_rows(c.get(), "a7 WHERE name = 'joined'", "objectid || ':' || vlm_state_id"),
            "11:2 2:2");
  EXPECT_EQ(deletes(), "11:0@2 2:0@1 2:1@2 5:1@2");
}

TEST_F(UpdateState, ACopyTheAddsTableRefusesLeavesNoDeletesRow)
{
  ASSERT_EQ(c.sql("ALTER TABLE a7 ADD CONSTRAINT a7_name CHECK (name <> 'refused')"), 0);
  ASSERT_EQ(DB_stream_update_row_state_init(stream, &registration, 2, columns), 0) << c.log.text();
  EXPECT_EQ(execute("refused", 3), -51);
  EXPECT_EQ(execute("taken", 4), 0) << c.log.text();
  EXPECT_EQ(deletes(), "2:0@1 4:0@2 5:1@2");
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM a7 WHERE objectid IN (3, 4)"), "1");
}

TEST_F(UpdateState, StatementsArePreparedOnceForAllCalls)
{
  ASSERT_EQ(DB_stream_update_row_state_init(stream, &registration, 2, columns), 0) << c.log.text();
  ASSERT_EQ(execute("copied", 3), 0) << c.log.text();
  ASSERT_EQ(execute("in place", 6), 0) << c.log.text();
  SessionTrace trace;
  trace.level = 1;
  c->session_trace = &trace;
  for (int32_t id : {4, 11, 3, 6})
    ASSERT_EQ(execute("again", id), 0) << c.log.text();
  c->session_trace = nullptr;
  EXPECT_EQ(trace.parse, 0);
  EXPECT_EQ(trace.inserts, 4); // an adds and a deletes row for 4 and 11
  EXPECT_EQ(trace.updates, 2); // 3 and 6 in place
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM a7 WHERE name = 'again'"), "4");
}

TEST_F(UpdateState, OrderedCallsTakeTheSelectedRowsInTurn)
{
  const int32_t ids[] = {12, 11};
  ASSERT_EQ(DB_stream_update_ordered_state_init(stream, &registration, ids, 2, 2, columns, &filter),
            0)
      << c.log.text();
  EXPECT_EQ(execute("first", 11), 0) << c.log.text();
  EXPECT_EQ(execute("second", 12), 0) << c.log.text();
  EXPECT_EQ(execute("beyond", 13), 0) << c.log.text();
  EXPECT_EQ(scalar(c.get(), "SELECT string_agg(objectid || ':' || name, ' ' ORDER BY objectid) "
                            "FROM a7 WHERE vlm_state_id = 2 AND objectid > 10"),
            "11:first 12:second");
  EXPECT_EQ(deletes(), "11:0@2 12:0@2 2:0@1 5:1@2");
}

TEST_F(UpdateState, AnOrderedCallNamingAnotherRowFails)
{
  const int32_t ids[] = {11, 12};
  ASSERT_EQ(DB_stream_update_ordered_state_init(stream, &registration, ids, 2, 2, columns, &filter),
            0)
      << c.log.text();
  const std::string deletes_before = deletes();
  EXPECT_EQ(execute("skipped", 12), -301);
  const std::string log = c.log.text();
  const std::string table = std::string(test_user()) + ".PARCELS";
  const size_t first = log.find(
      "In DB_stream_execute_update_state(), performing an ordered update on " + table + "\n");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("*** Expected row id 12, received row id 11 ***", first), std::string::npos)
      << log;
  EXPECT_EQ(deletes(), deletes_before);
}

TEST_F(UpdateState, OrderedIdsBeyondAnInListAreReadThroughTheirLogFile)
{
  c.sql("INSERT INTO parcels SELECT g, 'more', g FROM generate_series(1001, 1151) g");
  std::vector<int32_t> ids;
  for (int32_t id = 1151; id > 1000; --id)
    ids.push_back(id);
  ASSERT_EQ(DB_stream_update_ordered_state_init(stream, &registration, ids.data(), 151, 2, columns,
                                                &filter),
            0)
      << c.log.text();
  for (int32_t id : {1001, 1002, 1003})
    ASSERT_EQ(execute("ordered", id), 0) << c.log.text();
  EXPECT_EQ(scalar(c.get(), "SELECT string_agg(objectid || '', ' ' ORDER BY objectid) FROM a7 "
                            "WHERE name = 'ordered' AND vlm_state_id = 2"),
            "1001 1002 1003");
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM d7 WHERE deleted_at = 2"), "4");
}

} // namespace
} // namespace vlmdb::test

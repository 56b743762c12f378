// Log files filled from queries of the table they log.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/instance.h"
#include "logfiles/query_fills.h"
#include "logfiles/tests/database/logfile_cases.h"
#include "vlm_dblog.h"

namespace vlmdb::test::query_fills_test
{
namespace
{

class QueryFills : public LogFileTest
{
protected:
  QueryFills() : LogFileTest(7405) {}
  void SetUp() override
  {
    LogFileTest::SetUp();
    c.sql("DROP TABLE parcels");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (objectid NUMBER(38), kind NUMBER(38))"), 0);
    ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (1, 1)"), 0);
    ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (2, 1)"), 0);
    ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (2, 2)"), 0);
    ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (3, 2)"), 0);
  }
  void TearDown() override
  {
    LogFileTest::TearDown();
    c.sql("DROP TABLE parcels");
  }
  // An empty log file of that kind, open for writing.
  VL_LOG writer(const char *name, IdTable kind, VL_LOGINFO *loginfo)
  {
    choose_id_table(c.get(), kind);
    *loginfo = parcels_logfile(name, kind);
    VL_LOG id = 0;
    EXPECT_EQ(DB_log_open(c.get(), loginfo, DB_LOG_OPEN_NEW, &id), 0) << c->error.err_msg1;
    return id;
  }
};

TEST_F(QueryFills, WithoutTablesDuplicatesStayWithTablesTheyGo)
{
  for (IdTable kind : {IdTable::Shared, IdTable::Standalone}) {
    SCOPED_TRACE(name_of(kind));
    VL_LOGINFO all{}, some{};
    const VL_LOG a = writer((std::string("ALL_") + name_of(kind)).c_str(), kind, &all);
    ASSERT_EQ(DB_log_add_ids_by_query(c.get(), a, "ignored", nullptr, ""), 0)
        << c->error.err_msg1 << c.log.text();
    EXPECT_EQ(stored_ids(all), (std::multiset<int32_t>{1, 2, 2, 3}));
    const VL_LOG s = writer((std::string("SOME_") + name_of(kind)).c_str(), kind, &some);
    ASSERT_EQ(DB_log_add_ids_by_query(c.get(), s, nullptr, "parcels", "kind = 2 OR objectid = 2"),
              0)
        << c->error.err_msg1;
    EXPECT_EQ(stored_ids(some), (std::multiset<int32_t>{2, 3}));
    ASSERT_EQ(DB_log_close(c.get(), a), 0);
    ASSERT_EQ(DB_log_close(c.get(), s), 0);
  }
}

TEST_F(QueryFills, BoundAndCompleteQueries)
{
  VL_LOGINFO loginfo{};
  const VL_LOG id = writer("BOUND", IdTable::Shared, &loginfo);
  const char *names[] = {":k"};
  const int32_t values[] = {1};
  ASSERT_EQ(db_log_add_user_ids_by_bound_query(c.get(), id, "objectid", nullptr, "parcels",
                                               "kind = :k", 1, names, values),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(c->rows_processed >= 0, true);
  EXPECT_EQ(stored_ids(loginfo), (std::multiset<int32_t>{1, 2}));
  const std::string select = "SELECT " + std::to_string(loginfo.logfile_data_id) +
                             ", objectid + 10 FROM parcels WHERE kind = 2";
  ASSERT_EQ(db_log_add_ids_by_complete_query(c.get(), id, select.c_str()), 0) << c->error.err_msg1;
  EXPECT_EQ(stored_ids(loginfo), (std::multiset<int32_t>{1, 2, 12, 13}));
  EXPECT_EQ(db_log_add_user_ids_by_bound_query(c.get(), id, "objectid", nullptr, "no_such_table",
                                               "", 0, nullptr, nullptr),
            -37);
}

TEST_F(QueryFills, APendingDataIdIsConsumedEvenByAFailedFill)
{
  VL_LOGINFO other{}, loginfo{};
  const VL_LOG o = writer("OTHER", IdTable::Shared, &other);
  const int32_t two[] = {2};
  ASSERT_EQ(DB_log_add_id_list(c.get(), o, two, 1), 0);
  ASSERT_EQ(DB_log_close(c.get(), o), 0);
  const VL_LOG id = writer("PENDING", IdTable::Shared, &loginfo);
  c->lf_data_id_pending = 1;
  c->lf_data_id = other.logfile_data_id;
  EXPECT_EQ(db_log_add_user_ids_by_query(c.get(), 999, nullptr, nullptr, "parcels", ""), -45);
  EXPECT_EQ(c->lf_data_id_pending, 0);
  c->lf_data_id_pending = 1;
  ASSERT_EQ(db_log_add_user_ids_by_query(
                c.get(), id, nullptr, nullptr, "parcels",
                "objectid IN (SELECT vlm_row_id FROM vlm_logfile_data WHERE logfile_data_id = "
                ":lf_data_id)"),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(c->lf_data_id_pending, 0);
  EXPECT_EQ(stored_ids(loginfo), (std::multiset<int32_t>{2}));
}

TEST_F(QueryFills, RefusedFills)
{
  VL_LOGINFO loginfo{};
  const VL_LOG id = writer("REFUSED", IdTable::Shared, &loginfo);
  EXPECT_EQ(DB_log_add_ids_by_query(c.get(), id, nullptr, nullptr, "1 = 1; DELETE FROM parcels"),
            -66);
  EXPECT_EQ(DB_log_add_ids_by_query(c.get(), 0, nullptr, nullptr, ""), -45);
  EXPECT_EQ(db_log_add_ids_by_complete_query(c.get(), id, nullptr), -66);
  ASSERT_EQ(DB_log_close(c.get(), id), 0);
  const VL_LOG reader = [&] {
    VL_LOG r = 0;
    EXPECT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_READ, &r), 0);
    return r;
  }();
  EXPECT_EQ(DB_log_add_ids_by_query(c.get(), reader, nullptr, nullptr, ""), -44);
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM parcels"), "4");
}

} // namespace
} // namespace vlmdb::test::query_fills_test

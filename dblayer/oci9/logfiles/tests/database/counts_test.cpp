// Counts of log files in each kind of id table, and the removal of
// duplicate ids.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/instance.h"
#include "logfiles/open_files.h"
#include "logfiles/tests/database/logfile_cases.h"
#include "vlm_dblog.h"

namespace vlmdb::test::counts_test
{
namespace
{

class Counts : public LogFileTest
{
protected:
  Counts() : LogFileTest(7403) {}
};

TEST_F(Counts, CountsIncludeIdsStillBuffered)
{
  for (IdTable kind : {IdTable::Shared, IdTable::Standalone, IdTable::Session}) {
    SCOPED_TRACE(name_of(kind));
    choose_id_table(c.get(), kind);
    VL_LOGINFO loginfo = parcels_logfile((std::string("COUNT_") + name_of(kind)).c_str(), kind);
    VL_LOG id = 0;
    ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_NEW, &id), 0);
    std::vector<int32_t> ids(130);
    for (int32_t k = 0; k < 130; ++k)
      ids[static_cast<size_t>(k)] = k % 65 + 1; // 65 distinct, each twice
    ASSERT_EQ(DB_log_add_id_list(c.get(), id, ids.data(), 100), 0);
    ASSERT_EQ(DB_log_add_id_list(c.get(), id, ids.data() + 100, 30), 0);
    ASSERT_EQ(db_log_find_descriptor(c.get(), id)->buffered, 30);
    int32_t count = -1;
    ASSERT_EQ(DB_log_count(c.get(), &loginfo, &count), 0) << c->error.err_msg1;
    EXPECT_EQ(count, 65);
    EXPECT_EQ(db_log_find_descriptor(c.get(), id)->buffered, 0);
    // Counted again through the kept statement.
    ASSERT_EQ(DB_log_count(c.get(), &loginfo, &count), 0);
    EXPECT_EQ(count, 65);
    ASSERT_EQ(DB_log_close(c.get(), id), 0);
  }
  int32_t count = 0;
  EXPECT_EQ(DB_log_count(c.get(), nullptr, &count), -66);
}

TEST_F(Counts, SortMovesDuplicatesToDataIdMinusOne)
{
  const VL_LOGINFO shared = make("SORTED", IdTable::Shared, {5, 5, 7});
  const std::string table = std::string(test_user()) + ".vlm_logfile_data";
  const std::string first_five =
      scalar(c.get(), "SELECT min(rowid) FROM vlm_logfile_data WHERE vlm_row_id = 5");
  int32_t count = 0;
  ASSERT_EQ(DB_log_sort(c.get(), "SORTED", &count), 0) << c->error.err_msg1;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(stored_ids(shared), (std::multiset<int32_t>{5, 7}));
  EXPECT_EQ(scalar(c.get(), "SELECT rowid FROM vlm_logfile_data WHERE vlm_row_id = 5 AND "
                            "logfile_data_id = " +
                                std::to_string(shared.logfile_data_id)),
            first_five);
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM vlm_logfile_data WHERE logfile_data_id = -1"),
            "1");

  // A standalone table has no data id to move rows to: only counted.
  make("SORTED_ALONE", IdTable::Standalone, {5, 5, 7});
  ASSERT_EQ(DB_log_sort(c.get(), "SORTED_ALONE", &count), 0) << c->error.err_msg1;
  EXPECT_EQ(count, 2);

  VL_LOGINFO open = parcels_logfile("SORTED", IdTable::Shared);
  VL_LOG id = 0;
  ASSERT_EQ(DB_log_open(c.get(), &open, DB_LOG_OPEN_APPEND, &id), 0);
  EXPECT_EQ(DB_log_sort(c.get(), "SORTED", &count), -253);
  EXPECT_EQ(DB_log_sort(c.get(), nullptr, &count), -65);
  EXPECT_EQ(DB_log_sort(c.get(), "SORTED", nullptr), -65);
  EXPECT_EQ(DB_log_sort(c.get(), "MISSING", &count), -43);
  EXPECT_EQ(DB_log_sort(c.get(), "SOMEONE.SORTED", &count), -44);
}

} // namespace
} // namespace vlmdb::test::counts_test

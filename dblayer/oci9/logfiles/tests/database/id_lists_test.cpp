// Ids added to and removed from log files in batches of 100, and read back
// in pages.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "core/instance.h"
#include "logfiles/open_files.h"
#include "logfiles/tests/database/logfile_cases.h"
#include "vlm_dblog.h"

namespace vlmdb::test::id_lists_test
{
namespace
{

class IdLists : public LogFileTest
{
protected:
  IdLists() : LogFileTest(7402) {}
  VL_LOG open(VL_LOGINFO &loginfo, int32_t mode)
  {
    VL_LOG id = 0;
    EXPECT_EQ(DB_log_open(c.get(), &loginfo, mode, &id), 0) << c->error.err_msg1;
    return id;
  }
  DB_LOGFILE_DESC *descriptor(VL_LOG id)
  {
    return db_log_find_descriptor(c.get(), id);
  }
};

std::vector<int32_t> counting(int32_t first, int32_t count)
{
  std::vector<int32_t> ids(static_cast<size_t>(count));
  std::iota(ids.begin(), ids.end(), first);
  return ids;
}

TEST_F(IdLists, AddsReachTheTableAHundredAtATimeInEveryKindOfIdTable)
{
  for (IdTable kind : {IdTable::Shared, IdTable::Standalone, IdTable::Session}) {
    SCOPED_TRACE(name_of(kind));
    choose_id_table(c.get(), kind);
    VL_LOGINFO loginfo = parcels_logfile((std::string("ADDS_") + name_of(kind)).c_str(), kind);
    const VL_LOG id = open(loginfo, DB_LOG_OPEN_NEW);
    ASSERT_GT(id, 0);
    // 250 ids with passed-over values among them, which take no place.
    std::vector<int32_t> ids = counting(1, 250);
    ids.insert(ids.begin() + 99, {0, -3});
    ids.push_back(-1);
    ASSERT_EQ(DB_log_add_id_list(c.get(), id, ids.data(), static_cast<int32_t>(ids.size())), 0)
        << c->error.err_msg1;
    EXPECT_EQ(descriptor(id)->buffered, 50);
    EXPECT_EQ(descriptor(id)->total, 250);
    EXPECT_EQ(stored_ids(loginfo).size(), 200u) << loginfo.idtable_name;
    ASSERT_EQ(DB_log_close(c.get(), id), 0);
    const std::vector<int32_t> expected = counting(1, 250);
    EXPECT_EQ(stored_ids(loginfo), std::multiset<int32_t>(expected.begin(), expected.end()));
  }
}

TEST_F(IdLists, EachKindOfCallWritesThePendingIdsOfTheOtherFirst)
{
  for (IdTable kind : {IdTable::Shared, IdTable::Standalone}) {
    SCOPED_TRACE(name_of(kind));
    choose_id_table(c.get(), kind);
    VL_LOGINFO loginfo = parcels_logfile((std::string("MIXED_") + name_of(kind)).c_str(), kind);
    const VL_LOG id = open(loginfo, DB_LOG_OPEN_NEW);
    const int32_t adds[] = {5, 5, 6, 7};
    ASSERT_EQ(DB_log_add_id_list(c.get(), id, adds, 4), 0);
    EXPECT_TRUE(stored_ids(loginfo).empty());
    // Every row of a removed id goes, duplicates included.
    const int32_t removals[] = {5, 0, 9};
    ASSERT_EQ(DB_log_delete_id_list(c.get(), id, removals, 3), 0) << c->error.err_msg1;
    EXPECT_EQ(stored_ids(loginfo), (std::multiset<int32_t>{5, 5, 6, 7}));
    EXPECT_EQ(descriptor(id)->buffered, 2);
    const int32_t more[] = {8};
    ASSERT_EQ(DB_log_add_id_list(c.get(), id, more, 1), 0);
    EXPECT_EQ(stored_ids(loginfo), (std::multiset<int32_t>{6, 7}));
    ASSERT_EQ(DB_log_close(c.get(), id), 0);
    EXPECT_EQ(stored_ids(loginfo), (std::multiset<int32_t>{6, 7, 8}));
  }
}

TEST_F(IdLists, RemovalsRunABatchPerHundredAndKeepTheRestUntilClose)
{
  VL_LOGINFO loginfo = parcels_logfile("REMOVALS", IdTable::Shared);
  const VL_LOG id = open(loginfo, DB_LOG_OPEN_NEW);
  const std::vector<int32_t> ids = counting(1, 300);
  ASSERT_EQ(DB_log_add_id_list(c.get(), id, ids.data(), 300), 0);
  // Removed in calls of 70: the arrays of a batch built over several calls.
  const std::vector<int32_t> removals = counting(1, 150);
  for (int32_t from = 0; from < 150; from += 70) {
    const int32_t count = std::min(70, 150 - from);
    ASSERT_EQ(DB_log_delete_id_list(c.get(), id, removals.data() + from, count), 0)
        << c->error.err_msg1;
  }
  EXPECT_EQ(descriptor(id)->buffered, 50);
  EXPECT_EQ(stored_ids(loginfo).size(), 200u);
  ASSERT_EQ(DB_log_close(c.get(), id), 0);
  const std::vector<int32_t> left = counting(151, 150);
  EXPECT_EQ(stored_ids(loginfo), std::multiset<int32_t>(left.begin(), left.end()));
}

TEST_F(IdLists, ReadsPageThroughTheDistinctIds)
{
  for (IdTable kind : {IdTable::Shared, IdTable::Standalone}) {
    SCOPED_TRACE(name_of(kind));
    choose_id_table(c.get(), kind);
    VL_LOGINFO loginfo = parcels_logfile((std::string("READ_") + name_of(kind)).c_str(), kind);
    const VL_LOG writer = open(loginfo, DB_LOG_OPEN_NEW);
    std::vector<int32_t> ids = counting(1, 150);
    ids.insert(ids.end(), {3, 4, 5});
    ASSERT_EQ(DB_log_add_id_list(c.get(), writer, ids.data(), static_cast<int32_t>(ids.size())), 0);
    ASSERT_EQ(DB_log_close(c.get(), writer), 0);

    const VL_LOG reader = open(loginfo, DB_LOG_OPEN_READ);
    std::vector<int32_t> page(100, 0);
    std::set<int32_t> seen;
    int32_t count = -1;
    struct Step {
      int32_t count;
      int32_t status;
    } steps[] = {{100, 0}, {50, -4}, {0, -4}};
    for (const Step &step : steps) {
      EXPECT_EQ(DB_log_get_id_list(c.get(), reader, 100, page.data(), &count), step.status);
      ASSERT_EQ(count, step.count);
      seen.insert(page.begin(), page.begin() + count);
    }
    EXPECT_EQ(seen.size(), 150u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 150);
    ASSERT_EQ(DB_log_close(c.get(), reader), 0);
  }
}

TEST_F(IdLists, APageNeverExceedsTheMaximum)
{
  VL_LOGINFO loginfo = parcels_logfile("SMALL_PAGES", IdTable::Shared);
  const VL_LOG writer = open(loginfo, DB_LOG_OPEN_NEW);
  const std::vector<int32_t> ids = counting(1, 7);
  ASSERT_EQ(DB_log_add_id_list(c.get(), writer, ids.data(), 7), 0);
  ASSERT_EQ(DB_log_close(c.get(), writer), 0);
  const VL_LOG reader = open(loginfo, DB_LOG_OPEN_READ);
  int32_t page[3] = {0, 0, 0}, count = 0, total = 0;
  int32_t status = 0;
  while (status == 0) {
    status = DB_log_get_id_list(c.get(), reader, 3, page, &count);
    EXPECT_LE(count, 3);
    total += count;
  }
  EXPECT_EQ(status, -4);
  EXPECT_EQ(total, 7);
}

TEST_F(IdLists, WrongModesAndArgumentsAreRefused)
{
  VL_LOGINFO loginfo = parcels_logfile("MODES", IdTable::Shared);
  const VL_LOG writer = open(loginfo, DB_LOG_OPEN_NEW);
  const int32_t one[] = {1};
  ASSERT_EQ(DB_log_add_id_list(c.get(), writer, one, 1), 0);
  ASSERT_EQ(DB_log_close(c.get(), writer), 0);
  int32_t ids[4], count = 0;
  for (int32_t mode : {DB_LOG_OPEN_CLEAR, DB_LOG_OPEN_APPEND}) {
    const VL_LOG other = open(loginfo, mode);
    EXPECT_EQ(DB_log_get_id_list(c.get(), other, 4, ids, &count), -44) << mode;
    ASSERT_EQ(DB_log_close(c.get(), other), 0);
  }
  const VL_LOG reader = open(loginfo, DB_LOG_OPEN_READ);
  EXPECT_EQ(DB_log_add_id_list(c.get(), reader, one, 1), -44);
  EXPECT_EQ(DB_log_delete_id_list(c.get(), reader, one, 1), -44);
  VL_LOGINFO fresh = parcels_logfile("MODES_NEW", IdTable::Shared);
  const VL_LOG created = open(fresh, DB_LOG_OPEN_NEW);
  EXPECT_EQ(DB_log_get_id_list(c.get(), created, 4, ids, &count), -44);

  struct Case {
    const char *what;
    int32_t status;
    int32_t got;
  } cases[] = {
      {"null ids", -66, DB_log_add_id_list(c.get(), created, nullptr, 1)},
      {"negative count", -66, DB_log_delete_id_list(c.get(), created, one, -1)},
      {"descriptor 0", -45, DB_log_add_id_list(c.get(), 0, one, 1)},
      {"unknown descriptor", -45, DB_log_delete_id_list(c.get(), 999, one, 1)},
      {"nothing to add", 0, DB_log_add_id_list(c.get(), created, one, 0)},
      {"maximum 0", -66, DB_log_get_id_list(c.get(), reader, 0, ids, &count)},
      {"null count", -66, DB_log_get_id_list(c.get(), reader, 4, ids, nullptr)},
      {"null read ids", -66, DB_log_get_id_list(c.get(), reader, 4, nullptr, &count)},
      {"read descriptor 0", -45, DB_log_get_id_list(c.get(), 0, 4, ids, &count)},
  };
  for (const Case &t : cases)
    EXPECT_EQ(t.got, t.status) << t.what;

  // A writer whose insert could not be prepared.
  descriptor(created)->statement_ready = 0;
  EXPECT_EQ(DB_log_add_id_list(c.get(), created, one, 1), -45);
  descriptor(created)->statement_ready = 1;
  c->logfiles.enabled = 0;
  EXPECT_EQ(DB_log_add_id_list(c.get(), created, one, 1), -44);
  EXPECT_EQ(DB_log_get_id_list(c.get(), reader, 4, ids, &count), -44);
  c->logfiles.enabled = 1;
}

TEST_F(IdLists, AFailedReadIsKeptUntilClose)
{
  c->logfiles.max_standalone_tables = 1;
  VL_LOGINFO loginfo = parcels_logfile("GONE", IdTable::Standalone);
  const VL_LOG writer = open(loginfo, DB_LOG_OPEN_NEW);
  ASSERT_EQ(DB_log_close(c.get(), writer), 0);
  const VL_LOG reader = open(loginfo, DB_LOG_OPEN_READ);
  ASSERT_EQ(c.sql("DROP TABLE vlm_logdata7402_1"), 0);
  int32_t ids[4], count = 0;
  EXPECT_LT(DB_log_get_id_list(c.get(), reader, 4, ids, &count), 0);
  EXPECT_NE(c->error.ext_error, 0);
  const int32_t kept = descriptor(reader)->last_status;
  EXPECT_LT(kept, 0);
  EXPECT_EQ(DB_log_get_id_list(c.get(), reader, 4, ids, &count), kept);
  EXPECT_EQ(count, 0);
}

} // namespace
} // namespace vlmdb::test::id_lists_test

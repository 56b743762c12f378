// Log file requests and log info records against the fake worker.
#include "test_connection.h"

#include "connection/record_list_read.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_log_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace log_files_test
{

namespace
{

using fake::Long;
using fake::String;

class LogFiles : public ::testing::TestWithParam<CH_KIND>
{
};

fake::Step with_answer(fake::Step step, fake::Hook answer_more)
{
  step.answer_more = std::move(answer_more);
  return step;
}

// A record as the worker sends it, its tag spoilt.
VL_LOGINFO worker_record(const char *name)
{
  VL_LOGINFO record{};
  std::memcpy(record.tag, "XyZ", 4);
  std::strncpy(record.logfile_name, name, sizeof record.logfile_name - 1);
  record.logfile_id = 41;
  return record;
}

fake::Hook send_records(std::vector<std::string> names)
{
  return [names](CHANLSYS *channel) {
    std::vector<VL_LOGINFO> records;
    for (const std::string &name : names)
      records.push_back(worker_record(name.c_str()));
    return CH_write_logfile_list(channel, records.data(), static_cast<int32_t>(records.size()));
  };
}

fake::Hook send_ids(int32_t first, int32_t count)
{
  return [first, count](CHANLSYS *channel) {
    std::vector<int32_t> ids(static_cast<size_t>(count));
    std::iota(ids.begin(), ids.end(), first);
    return CH_write_fid_array(channel, ids.data(), count);
  };
}

TEST(LogFileChecks, RefusedArgumentsSendNothing)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_CONNECTION *h = c.get();
  char table[VL_LOG_NAME_SIZE] = "";
  VL_LOG fd = 0;
  int32_t ids[4] = {1, 2, 3, 4};
  int32_t got = -1;
  struct Case {
    const char *what;
    std::function<VL_ERROR_CODE()> call;
    VL_ERROR_CODE expected;
  } cases[] = {
      {"copy onto itself", [&] { return VL_log_copy(h, "a.l", "a.l"); }, 0},
      {"copy from null", [&] { return VL_log_copy(h, nullptr, "a.l"); }, -43},
      {"id 0", [&] { return VL_log_add_id(h, 3, 0); }, -22},
      {"negative id", [&] { return VL_log_add_id(h, 3, -5); }, -22},
      {"open mode 0 null table", [&] { return VL_log_open(h, "l", nullptr, 0, 1, &fd); }, -65},
      {"open mode 2 null table", [&] { return VL_log_open(h, "l", nullptr, 2, 1, &fd); }, -65},
      {"open null descriptor", [&] { return VL_log_open(h, "l", table, 1, 1, nullptr); }, -65},
      {"delete null", [&] { return VL_log_delete(h, nullptr); }, -43},
      {"sort null", [&] { return VL_log_sort(h, nullptr); }, -43},
      {"type 3", [&] { return VL_log_set_type(h, "l", 3); }, -66},
      {"combine null third", [&] { return VL_log_combine(h, "a", "b", nullptr, 1); }, -65},
      {"combine operation 5", [&] { return VL_log_combine(h, "a", "b", "c", 5); }, -66},
      {"make name null", [&] { return VL_log_make_name(h, nullptr); }, -43},
      {"id list null", [&] { return VL_log_add_id_list(h, 3, 2, nullptr); }, -65},
      {"delete ids null", [&] { return VL_log_delete_id_list(h, 3, 2, nullptr); }, -65},
      {"descriptor 0", [&] { return VL_log_get_open_log_info(h, 0, nullptr); }, -65},
      {"no room", [&] { return VL_log_get_id_list(h, 3, 0, &got, ids); }, -66},
      {"grant null", [&] { return VL_log_grant_access(h, "o", nullptr); }, -65},
      {"by table null", [&] { return VL_log_get_by_table(h, "o", nullptr, nullptr, &got); }, -65},
  };
  for (const Case &each : cases) {
    EXPECT_EQ(each.call(), each.expected) << each.what;
    EXPECT_EQ(h->error.vlm_error, each.expected) << each.what;
  }
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_TRUE(c.worker->requests().empty());
}

TEST_P(LogFiles, OpenSendsTheTableOnlyWhenItCreatesAndReadsItBackWhenItAppends)
{
  TestConnection c(GetParam(),
                   {fake::request(OpenLog, {String("u.l1"), Long(1), String("roads"), Long(1)},
                                  {Long(0), Long(17)}),
                    fake::request(OpenLog, {String("u.l1"), Long(2), Long(2)},
                                  {Long(0), String("u.roads"), Long(18)}),
                    fake::request(OpenLog, {String("u.l1"), Long(0), Long(1)}, {Long(-43)})});
  char table[VL_LOG_NAME_SIZE] = "roads";
  VL_LOG fd = 0;
  EXPECT_EQ(VL_log_open(c.get(), "u.l1", table, VL_LOG_OPEN_REPLACE, 1, &fd), 0);
  EXPECT_EQ(fd, 17);
  char appended[VL_LOG_NAME_SIZE] = "";
  EXPECT_EQ(VL_log_open(c.get(), "u.l1", appended, VL_LOG_OPEN_APPEND, 2, &fd), 0);
  EXPECT_STREQ(appended, "u.roads");
  EXPECT_EQ(fd, 18);
  EXPECT_EQ(VL_log_open(c.get(), "u.l1", table, VL_LOG_OPEN_READ, 1, &fd), -43);
  EXPECT_EQ(c->error.vlm_error, -43);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LogFiles, CountsPassThroughAsResults)
{
  TestConnection c(
      GetParam(),
      {fake::request(LogCount, {Long(4)}, {Long(0), Long(42)}),
       fake::request(SortLog, {String("l")}, {Long(0), Long(40)}),
       fake::request(CombineLogs, {String("a"), String("b"), String("c"), Long(2)}, {Long(7)}),
       fake::request(CopyLog, {String("a"), String("b")}, {Long(0)})});
  EXPECT_EQ(VL_log_count(c.get(), 4), 42);
  EXPECT_EQ(VL_log_sort(c.get(), "l"), 40);
  EXPECT_EQ(VL_log_combine(c.get(), "a", "b", "c", VL_LOG_COMBINE_UNION), 7);
  EXPECT_EQ(VL_log_copy(c.get(), "a", "b"), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LogFiles, EveryRecordReadIsTaggedLive)
{
  const VL_LOGINFO answer = worker_record("u.kept");
  auto send = [answer](CHANLSYS *channel) { return CH_write_logfile(channel, &answer); };
  fake::Step by_name =
      with_answer(fake::request(LogGetByName, {String("u.kept")}, {Long(0)}), send);
  fake::Step create = with_answer(fake::request(LogCreate, {}, {Long(0)}), send);
  create.read_more = [](CHANLSYS *channel) {
    VL_LOGINFO sent{};
    return CH_read_logfile(channel, &sent);
  };
  TestConnection c(GetParam(), {by_name, create});
  VL_LOGINFO *record = nullptr;
  ASSERT_EQ(VL_loginfo_create(&record), 0);
  ASSERT_EQ(VL_log_get_by_name(c.get(), "u.kept", record), 0);
  EXPECT_EQ(std::memcmp(record->tag, "LoG", 4), 0);
  char name[VL_LOG_NAME_SIZE] = "";
  ASSERT_EQ(VL_loginfo_get_name(record, name), 0);
  EXPECT_STREQ(name, "u.kept");
  std::memcpy(record->tag, "LoG", 4);
  ASSERT_EQ(VL_log_create(c.get(), record), 0);
  EXPECT_EQ(std::memcmp(record->tag, "LoG", 4), 0);
  VL_loginfo_free(record);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LogFiles, IdsComeInExchangesOfAtMostAThousand)
{
  TestConnection c(
      GetParam(),
      {with_answer(fake::request(LogGetIdList, {Long(7), Long(1500)}, {Long(0), Long(1000)}),
                   send_ids(1, 1000)),
       with_answer(fake::request(LogGetIdList, {Long(7), Long(500)}, {Long(0), Long(500)}),
                   send_ids(1001, 500)),
       with_answer(fake::request(LogGetIdList, {Long(7), Long(1500)}, {Long(-4), Long(1000)}),
                   send_ids(1501, 1000)),
       fake::request(LogGetIdList, {Long(8), Long(10)}, {Long(-4), Long(0)})});
  std::vector<int32_t> ids(1500, 0);
  int32_t got = -1;
  EXPECT_EQ(VL_log_get_id_list(c.get(), 7, 1500, &got, ids.data()), 0);
  ASSERT_EQ(got, 1500);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1499], 1500);
  EXPECT_EQ(VL_log_get_id_list(c.get(), 7, 1500, &got, ids.data()), -4);
  ASSERT_EQ(got, 1000);
  EXPECT_EQ(ids[999], 2500);
  EXPECT_EQ(VL_log_get_id_list(c.get(), 8, 10, &got, ids.data()), -4);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(c->error.vlm_error, -4);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LogFiles, MoreIdsThanAskedForAreRefused)
{
  TestConnection c(GetParam(), {with_answer(fake::request(LogGetIdList, {Long(7), Long(10)},
                                                          {Long(0), Long(11)}),
                                            send_ids(1, 11))});
  std::vector<int32_t> ids(10, 0);
  int32_t got = -1;
  EXPECT_EQ(VL_log_get_id_list(c.get(), 7, 10, &got, ids.data()), -10);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(c->link_lost, 1);
}

TEST_P(LogFiles, ListsOfRecordsAreLiveAndFreedWhole)
{
  TestConnection c(
      GetParam(),
      {with_answer(fake::request(LogGetByOwner, {String("")}, {Long(0), Long(3)}),
                   send_records({"u.a", "u.b", "u.c"})),
       fake::request(LogGetByTable, {String("o"), String("roads")}, {Long(0), Long(0)})});
  VL_LOGINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_log_get_by_owner(c.get(), nullptr, &list, &count), 0);
  ASSERT_EQ(count, 3);
  char name[VL_LOG_NAME_SIZE] = "";
  ASSERT_EQ(VL_loginfo_get_name(list[2], name), 0);
  EXPECT_STREQ(name, "u.c");
  EXPECT_EQ(VLS_loginfo_is_ok(list[0]), 1);
  VL_loginfo_free_list(list, count);
  list = reinterpret_cast<VL_LOGINFO **>(&count);
  EXPECT_EQ(VL_log_get_by_table(c.get(), "o", "roads", &list, &count), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LogFiles, AListLongerThanAnnouncedIsRefused)
{
  TestConnection c(GetParam(),
                   {with_answer(fake::request(LogGetByOwner, {String("o")}, {Long(0), Long(2)}),
                                send_records({"u.a", "u.b", "u.c"}))});
  VL_LOGINFO **list = nullptr;
  int32_t count = 0;
  EXPECT_EQ(VL_log_get_by_owner(c.get(), "o", &list, &count), -10);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
}

TEST_P(LogFiles, AListThatCannotBeHeldIsReadAndDropped)
{
  // A count whose block would fit 32 bits but exceeds the bound on what a
  // worker's count may claim is read and dropped like one that cannot.
  const auto above_bound =
      static_cast<int32_t>(record_list::max_announced_block / sizeof(VL_LOGINFO) + 1);
  TestConnection c(
      GetParam(),
      {with_answer(fake::request(LogGetByOwner, {String("o")}, {Long(0), Long(INT32_MAX)}),
                   send_records({"u.a", "u.b"})),
       with_answer(fake::request(LogGetByOwner, {String("o")}, {Long(0), Long(above_bound)}),
                   send_records({"u.a", "u.b"})),
       fake::request(CloseLog, {Long(3)}, {Long(0)})});
  for (int attempt = 0; attempt < 2; ++attempt) {
    VL_LOGINFO **list = nullptr;
    int32_t count = 0;
    EXPECT_EQ(VL_log_get_by_owner(c.get(), "o", &list, &count), -13);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0);
  }
  EXPECT_EQ(VL_log_close(c.get(), 3), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(LogFileChecks, CountIdsOfADeadRecordKeepsTheDatabaseError)
{
  TestConnection c(CH_KIND_SOCKET, {});
  c->error.ext_error = 9001;
  VL_LOGINFO dead{};
  std::memcpy(dead.tag, "gOl", 4);
  EXPECT_EQ(VL_log_count_ids(c.get(), &dead), -249);
  EXPECT_EQ(c->error.ext_error, 9001);
  EXPECT_EQ(c->error.vlm_error, -249);
  EXPECT_TRUE(c.worker->requests().empty());
}

TEST(LogInfoRecords, StaleHandlesAreLeftAlone)
{
  VL_LOGINFO stale{};
  std::memcpy(stale.tag, "gOl", 4);
  VL_loginfo_free(&stale); // a free() of this would fail under the sanitizer
  VL_LOGINFO *pointers[1] = {&stale};
  VL_loginfo_free_list(pointers, 1);
  EXPECT_EQ(pointers[0], &stale);
  EXPECT_EQ(VL_loginfo_is_persistent(nullptr), 0);
  VL_LOGINFO *record = nullptr;
  ASSERT_EQ(VL_loginfo_create(&record), 0);
  int32_t mode = -1;
  ASSERT_EQ(VL_loginfo_get_delete_mode(record, &mode), 0);
  EXPECT_EQ(mode, VL_LOGFILE_DELETE_MODE_IMMEDIATE);
  ASSERT_EQ(VL_loginfo_set_persistence(record, 1), 0);
  EXPECT_EQ(VL_loginfo_is_persistent(record), 1);
  record->flags |= VL_LOG_SESSION | VL_LOG_TEMPORARY;
  ASSERT_EQ(VL_loginfo_set_persistence(record, 0), 0);
  EXPECT_EQ(record->flags, VL_LOG_DELETE_MODE);
  EXPECT_EQ(VL_loginfo_set_target_object(record, 3, "t", nullptr), -65);
  EXPECT_EQ(VL_loginfo_set_target_object(record, VL_LOG_TARGET_LAYER, "t", ""), -66);
  VL_loginfo_free(record);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LogFiles, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace log_files_test

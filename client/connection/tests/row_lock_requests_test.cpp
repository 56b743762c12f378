// Row-lock requests and the row-locking actions of a stream against the
// fake worker, and what their traced entry points log.
#include "stream_steps.h"
#include "test_connection.h"
#include "trace_capture.h"

#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_row_lock_api.h"
#include "vlm_stream_api.h"
#include "vlm_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace row_lock_requests_test
{

namespace
{

using fake::Long;
using fake::String;

// Reads a row-id array and checks it.
fake::Hook expect_ids(std::vector<int32_t> ids)
{
  return [ids](CHANLSYS *channel) {
    std::vector<int32_t> read(ids.size());
    if (CH_read_fid_array(channel, read.data(), static_cast<int32_t>(read.size())) != 0)
      return -1;
    return read == ids ? 0 : -1;
  };
}

// An add or remove of `ids` in state 5 that the worker answers with
// `status` (and, after a failure, `failed`).
fake::Step change(int32_t code, std::vector<int32_t> ids, int32_t status, int32_t failed = 0)
{
  std::vector<fake::Value> answer{Long(status)};
  if (status != 0)
    answer.push_back(Long(failed));
  fake::Step step =
      fake::request(code, {String("PARCELS"), Long(static_cast<int32_t>(ids.size()))}, answer);
  step.read_more = [ids](CHANLSYS *channel) {
    int32_t state = 0;
    if (expect_ids(ids)(channel) != 0 || CH_read_long(channel, &state) != 0)
      return -1;
    return state == 5 ? 0 : -1;
  };
  return step;
}

// A listing of `ids` (and, for RowLockGet, `users`).
fake::Step listing(int32_t code, std::vector<int32_t> ids, std::vector<std::string> users)
{
  std::vector<fake::Value> reads{String("PARCELS")};
  if (code == RowLockGetByUser)
    reads.push_back(String("bob"));
  fake::Step step = fake::request(code, reads, {Long(0), Long(static_cast<int32_t>(ids.size()))});
  step.answer_more = [ids, users](CHANLSYS *channel) {
    if (!ids.empty() &&
        CH_write_fid_array(channel, ids.data(), static_cast<int32_t>(ids.size())) != 0)
      return -1;
    for (const std::string &user : users)
      if (CH_write_dynamic_string(channel, user.c_str()) != 0)
        return -1;
    return 0;
  };
  return step;
}

class RowLockRequests : public ::testing::TestWithParam<CH_KIND>
{
};

TEST_P(RowLockRequests, ChangesSendTheIdsAndReadTheRowThatFailed)
{
  TestConnection c(GetParam(),
                   {change(RowLockAdd, {7, 3, 7, 5}, 0), change(RowLockAdd, {2, 9}, -49, 9),
                    change(RowLockRemove, {4}, -22, 4), change(RowLockAdd, {1}, 0)});
  const std::vector<int32_t> ids{7, 3, 7, 5};
  int32_t failed = 99;
  EXPECT_EQ(VL_table_add_rowlocks(c.get(), "PARCELS", 4, ids.data(), 5, &failed), 0);
  EXPECT_EQ(failed, 0);
  const std::vector<int32_t> refused{2, 9};
  EXPECT_EQ(VL_table_add_rowlocks(c.get(), "PARCELS", 2, refused.data(), 5, &failed), -49);
  EXPECT_EQ(failed, 9);
  EXPECT_EQ(c->error.vlm_error, -49);
  // A null failed-row cell is not written, and the channel stays in step.
  const int32_t four = 4, one = 1;
  EXPECT_EQ(VL_table_remove_rowlocks(c.get(), "PARCELS", 1, &four, 5, nullptr), -22);
  EXPECT_EQ(VL_table_add_rowlocks(c.get(), "PARCELS", 1, &one, 5, nullptr), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(RowLockRequests, ArgumentsAreCheckedBeforeAnythingIsSent)
{
  TestConnection c(GetParam(), {});
  const int32_t id = 1;
  struct Case {
    const char *table;
    int32_t count;
    const int32_t *ids;
    VL_ERROR_CODE status;
  };
  for (const Case &k : {Case{nullptr, 1, &id, -65}, Case{"T", 1, nullptr, -65},
                        Case{"", 1, &id, -66}, Case{"T", 0, &id, -66}, Case{"T", -2, &id, -66}}) {
    int32_t failed = 7;
    EXPECT_EQ(VL_table_add_rowlocks(c.get(), k.table, k.count, k.ids, 0, &failed), k.status);
    EXPECT_EQ(failed, 0) << "adding zeroes the failed row first";
    failed = 7;
    EXPECT_EQ(VL_table_remove_rowlocks(c.get(), k.table, k.count, k.ids, 0, &failed), k.status);
    EXPECT_EQ(failed, 7) << "removing zeroes it only after the checks";
  }
  int32_t count = 3;
  int32_t *ids = nullptr;
  char **users = nullptr;
  EXPECT_EQ(VL_table_get_rowlocks(c.get(), "T", &count, &ids, nullptr), -65);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VL_table_get_rowlocks(c.get(), "", &count, &ids, &users), -66);
  EXPECT_EQ(VL_table_get_rowlocks_by_user(c.get(), "T", nullptr, &count, &ids), -65);
  EXPECT_EQ(VL_table_get_rowlocks_by_user(c.get(), "T", "", &count, &ids), -66);
  EXPECT_EQ(c.worker->requests().size(), 0u);
}

TEST_P(RowLockRequests, ListingsHoldIdsAndNamesEntryForEntry)
{
  const std::string long_name(40, 'n');
  TestConnection c(GetParam(),
                   {listing(RowLockGet, {42, 43}, {"bob", long_name}),
                    listing(RowLockGetByUser, {}, {}), listing(RowLockGetByUser, {5, 6, 8}, {}),
                    fake::request(RowLockGet, {String("PARCELS")}, {Long(-37)})});
  int32_t count = 0;
  int32_t *ids = nullptr;
  char **users = nullptr;
  ASSERT_EQ(VL_table_get_rowlocks(c.get(), "PARCELS", &count, &ids, &users), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(ids[1], 43);
  EXPECT_STREQ(users[0], "bob");
  EXPECT_EQ(std::string(users[1]), std::string(31, 'n'));
  VL_table_free_rowlocks_list(count, ids, users);
  ASSERT_EQ(VL_table_get_rowlocks_by_user(c.get(), "PARCELS", "bob", &count, &ids), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);
  ASSERT_EQ(VL_table_get_rowlocks_by_user(c.get(), "PARCELS", "bob", &count, &ids), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(ids[2], 8);
  VL_table_free_rowlocks_list(count, ids, nullptr);
  count = 5;
  EXPECT_EQ(VL_table_get_rowlocks(c.get(), "PARCELS", &count, &ids, &users), -37);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(users, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RowLockListing, AListThatCannotBeHeldIsDroppedAndTheConnectionStaysInStep)
{
  // More row ids than a list block may take.
  const std::vector<int32_t> many(17 * 1024 * 1024, 11);
  TestConnection c(CH_KIND_SOCKET,
                   {listing(RowLockGetByUser, many, {}), listing(RowLockGetByUser, {1}, {})});
  int32_t count = 0;
  int32_t *ids = nullptr;
  EXPECT_EQ(VL_table_get_rowlocks_by_user(c.get(), "PARCELS", "bob", &count, &ids), -13);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);
  ASSERT_EQ(VL_table_get_rowlocks_by_user(c.get(), "PARCELS", "bob", &count, &ids), 0);
  EXPECT_EQ(count, 1);
  VL_table_free_rowlocks_list(count, ids, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RowLockActions, MasksTheClientRefuses)
{
  const std::pair<int32_t, VL_ERROR_CODE> cases[] = {
      {0x9, -241}, {0x14, -241}, {0x41, -241}, {0x21, -241}, {0x48, -241}, {0x88, -241},
      {0x0, -66},  {0x200, -66}, {-1, -66},    {0x100, -66}, {0x104, -66}, {0x101, 0},
      {0xA1, 0},   {0x8A8, -66}, {0x22, 0},    {0x28, 0},    {0x1, 0},     {0x10, 0}};
  for (const auto &[mask, status] : cases)
    EXPECT_EQ(VLS_rowlock_actions_check(mask), status) << std::hex << mask;
}

TEST_P(RowLockRequests, AStreamRemembersTheKeptLocksOnlyWhenTheWorkerTakesThem)
{
  constexpr int32_t kId = 31;
  TestConnection c(GetParam(),
                   {streamtest::create(kId),
                    fake::request(RowLockSetStream, {Long(kId), Long(0x101)}, {Long(0)}),
                    fake::request(RowLockSetStream, {Long(kId), Long(0x108)}, {Long(-224)}),
                    streamtest::remove(kId)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  EXPECT_EQ(VL_stream_set_rowlocking(stream, 0x9), -241);
  EXPECT_EQ(VL_stream_set_rowlocking(stream, 0x101), 0);
  EXPECT_EQ(stream->row_locking, 1);
  EXPECT_EQ(VL_stream_set_rowlocking(stream, 0x108), -224);
  EXPECT_EQ(stream->row_locking, 1);
  stream->state = VL_STREAM_STATE_FETCHING;
  EXPECT_EQ(VL_stream_set_rowlocking(stream, 0x1), -113);
  stream->state = VL_STREAM_STATE_FRESH;
  EXPECT_EQ(c.worker->count(RowLockSetStream), 2);
  EXPECT_TRUE(c.worker->failures().empty());
  VL_stream_free(stream);
}

using RowLockTrace = TraceCapture;

TEST_F(RowLockTrace, ElementsLocksAndTheFailedRowAreLoggedByTheirRules)
{
  TestConnection c(
      CH_KIND_SOCKET,
      {change(RowLockAdd, {4, 8, 15}, 0), change(RowLockRemove, {16}, -49, 16),
       listing(RowLockGet, {42, 43}, {"bob", "ann"}),
       fake::request(RowLockGetByUser, {String("PARCELS"), String("bob")}, {Long(-37)})});
  const std::vector<int32_t> ids{4, 8, 15};
  int32_t failed = 0;
  ASSERT_EQ(VL_table_add_rowlocks(c.get(), "PARCELS", 3, ids.data(), 5, &failed), 0);
  const int32_t sixteen = 16;
  ASSERT_EQ(VL_table_remove_rowlocks(c.get(), "PARCELS", 1, &sixteen, 5, &failed), -49);
  ASSERT_EQ(VL_table_add_rowlocks(c.get(), "PARCELS", 0, ids.data(), 5, &failed), -66);
  int32_t count = 0;
  int32_t *listed = nullptr;
  char **users = nullptr;
  ASSERT_EQ(VL_table_get_rowlocks(c.get(), "PARCELS", &count, &listed, &users), 0);
  VL_table_free_rowlocks_list(count, listed, users);
  count = 9;
  ASSERT_EQ(VL_table_get_rowlocks_by_user(c.get(), "PARCELS", "bob", &count, &listed), -37);
  EXPECT_EQ(count, 0);
  const std::string text = trace_off();
  const auto after = [&text](const std::string &from, const std::string &what) {
    const size_t at = text.find(from);
    return at != std::string::npos && text.find(what, at) != std::string::npos;
  };
  EXPECT_TRUE(after("VL_table_add_rowlocks", "STRING table 'PARCELS'\n"
                                             "Input Value:            LONG state_ID 5\n"
                                             "Input Value:            LONG num_locks 3\n"
                                             "Input Value:            LONG row_ID[0] 4\n"
                                             "Input Value:            LONG row_ID[1] 8\n"
                                             "Input Value:            LONG row_ID[2] 15\n"
                                             "Return:                 0 \n"))
      << text;
  EXPECT_TRUE(after("VL_table_remove_rowlocks", "LONG row_ID[0] 16\n"
                                                "Output Value:           LONG failed_rowID 16\n"
                                                "Return:                 -49 \n"))
      << text;
  EXPECT_TRUE(after("VL_table_remove_rowlocks", "LONG num_locks 0\n"
                                                "Output Value:           LONG failed_rowID 0\n"
                                                "Return:                 -66 \n"))
      << text;
  EXPECT_TRUE(after("VL_table_get_rowlocks\n",
                    "Output Value:           LONG num_locks 2\n"
                    "Output Value:           STRING rowID, usrNames [0] --> '42, \"bob\"'\n"
                    "Output Value:           STRING rowID, usrNames [1] --> '43, \"ann\"'\n"))
      << text;
  EXPECT_TRUE(after("VL_table_get_rowlocks_by_user", "STRING user_name 'bob'\n"
                                                     "Return:                 -37 \n"))
      << text;
  EXPECT_TRUE(after("VL_table_free_rowlocks_list", "LONG num_locks 2\n")) << text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RowLockRequests, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace row_lock_requests_test

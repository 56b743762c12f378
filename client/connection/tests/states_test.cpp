// State records and requests against the fake worker.
#include "test_connection.h"

#include "connection/record_list_read.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_compressed_feature.h"
#include "vlm_state_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace states_test
{

namespace
{

using fake::Long;

class States : public ::testing::TestWithParam<CH_KIND>
{
};

fake::Options peer(int32_t release)
{
  fake::Options options;
  options.release = release;
  return options;
}

// A heap lineage block of the ids.
unsigned char *lineage_of(const std::vector<int32_t> &ids)
{
  const int32_t bytes = VLS_size_varLONG_array(ids.data(), static_cast<int32_t>(ids.size()));
  auto *block = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(bytes) + 5));
  unsigned char *at = VLS_encode_varLONG(bytes, block);
  for (int32_t id : ids)
    at = VLS_encode_varLONG(id, at);
  return block;
}

VL_STATEINFO worker_state(int32_t id, const std::vector<int32_t> &ids)
{
  VL_STATEINFO state{};
  std::memcpy(state.tag, "StA", 4);
  state.id = id;
  std::strcpy(state.owner, "editor");
  state.closing_time = 1700000000;
  state.lineage_length = static_cast<int32_t>(ids.size());
  state.lineage = lineage_of(ids);
  return state;
}

fake::Hook send_state(int32_t id, std::vector<int32_t> ids)
{
  return [id, ids](CHANLSYS *channel) {
    VL_STATEINFO state = worker_state(id, ids);
    const int rc = CH_write_state(channel, &state);
    std::free(state.lineage);
    return rc;
  };
}

fake::Hook send_states(int32_t count)
{
  return [count](CHANLSYS *channel) {
    std::vector<VL_STATEINFO> states;
    for (int32_t i = 0; i < count; ++i)
      states.push_back(worker_state(10 + i, {0, 3, 10 + i - 1}));
    const int rc = CH_write_state_list(channel, states.data(), count);
    for (VL_STATEINFO &state : states)
      std::free(state.lineage);
    return rc;
  };
}

fake::Step answered(fake::Step step, fake::Hook more)
{
  step.answer_more = std::move(more);
  return step;
}

// Ends the link after the steps before it.
fake::Step hang_up()
{
  fake::Step step;
  step.end = fake::End::Close;
  return step;
}

TEST(StateChecks, RefusedIdsSendNothing)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_CONNECTION *h = c.get();
  VL_STATEINFO dead{};
  struct Case {
    const char *what;
    std::function<VL_ERROR_CODE()> call;
    VL_ERROR_CODE expected;
  } cases[] = {
      {"open base", [&] { return VL_state_open(h, 0); }, -396},
      {"close negative", [&] { return VL_state_close(h, -1); }, -181},
      {"delete base", [&] { return VL_state_delete(h, 0); }, -396},
      {"lock negative", [&] { return VL_state_lock(h, -1); }, -181},
      {"unlock base", [&] { return VL_state_free_lock(h, 0); }, -396},
      {"range from base", [&] { return VL_state_delete_range(h, 0, 5); }, -396},
      {"range reversed", [&] { return VL_state_delete_range(h, 5, 3); }, -181},
      {"range to base", [&] { return VL_state_delete_range(h, 3, 0); }, -396},
      {"trim same", [&] { return VL_state_trim_tree(h, 5, 5); }, -185},
      {"trim to base", [&] { return VL_state_trim_tree(h, 5, 0); }, -396},
      {"trim negative", [&] { return VL_state_trim_tree(h, -2, 5); }, -181},
      {"merge same, dead record", [&] { return VL_state_merge(h, 4, 4, &dead); }, -185},
      {"merge negative", [&] { return VL_state_merge(h, -1, 4, &dead); }, -181},
      {"merge dead record", [&] { return VL_state_merge(h, 3, 4, &dead); }, -173},
      {"create dead record", [&] { return VL_state_create(h, &dead, 1, &dead); }, -173},
      {"info negative", [&] { return VL_state_get_info(h, 3, &dead); }, -173},
      {"list without count", [&] { return VL_state_get_info_list(h, "", nullptr, nullptr); }, -65},
  };
  for (const Case &each : cases) {
    EXPECT_EQ(each.call(), each.expected) << each.what;
    EXPECT_EQ(h->error.vlm_error, each.expected) << each.what;
  }
  EXPECT_TRUE(c.worker->requests().empty());
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StateChecks, BaseInfoSendsTheComplementToNewerWorkers)
{
  for (const int32_t release : {90001, 90000}) {
    const bool newer = release > 90000;
    TestConnection c(
        CH_KIND_SOCKET,
        {answered(fake::request(StateGet, {Long(newer ? -8 : 7)}, {Long(0)}), send_state(7, {})),
         answered(fake::request(StateGet, {Long(newer ? -1 : 0)}, {Long(0)}), send_state(0, {})),
         answered(fake::request(StateGet, {Long(7)}, {Long(0)}), send_state(7, {}))},
        peer(release));
    VL_STATEINFO *state = nullptr;
    ASSERT_EQ(VL_stateinfo_create(&state), 0);
    EXPECT_EQ(VL_state_get_base_info(c.get(), 7, state), 0) << release;
    EXPECT_EQ(VL_state_get_base_info(c.get(), 0, state), 0) << release;
    EXPECT_EQ(VL_state_get_info(c.get(), 7, state), 0) << release;
    VL_STATEINFO result{};
    VLS_initialize_stateinfo(&result);
    if (!newer) {
      EXPECT_EQ(VL_state_new_edit(c.get(), state, 1, &result), -88);
    }
    VL_stateinfo_free(state);
    EXPECT_TRUE(c.worker->failures().empty()) << release;
  }
}

TEST_P(States, RangesAndLocksSendTheirIds)
{
  TestConnection c(GetParam(),
                   {fake::request(StateDeleteLayer, {Long(3), Long(3)}, {Long(0)}),
                    fake::request(StateTrimTree, {Long(0), Long(5)}, {Long(0)}),
                    fake::request(StateTrimTree, {Long(7), Long(5)}, {Long(-191)}),
                    fake::request(StateLock, {Long(4), Long(VL_STATE_SHARED_LOCK)}, {Long(0)}),
                    fake::request(StateCompressTree, {}, {Long(-25)})});
  EXPECT_EQ(VL_state_delete_range(c.get(), 3, 3), 0);
  EXPECT_EQ(VL_state_trim_tree(c.get(), 0, 5), 0);
  EXPECT_EQ(VL_state_trim_tree(c.get(), 7, 5), -191);
  EXPECT_EQ(VL_state_lock(c.get(), 4), 0);
  EXPECT_EQ(VL_state_compress_tree(c.get()), -25);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(States, ALineageGivesItsParentAndIds)
{
  fake::Step create =
      answered(fake::request(StateCreate, {Long(3)}, {Long(0)}), send_state(8, {0, 3, 7}));
  create.read_more = [](CHANLSYS *channel) {
    VL_STATEINFO sent{};
    const int rc = CH_read_state(channel, &sent);
    std::free(sent.lineage);
    return rc;
  };
  TestConnection c(GetParam(), {create, answered(fake::request(StateGet, {Long(8)}, {Long(0)}),
                                                 send_state(8, {0, 3, 7, 8}))});
  VL_STATEINFO *draft = nullptr;
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&draft), 0);
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  ASSERT_EQ(VL_state_create(c.get(), draft, 3, state), 0);
  int32_t parent = 0;
  ASSERT_EQ(VL_stateinfo_get_parent(state, &parent), 0);
  EXPECT_EQ(parent, 7);
  int32_t *ids = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_stateinfo_get_lineage(state, &ids, &count), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<int32_t>(ids, ids + count), (std::vector<int32_t>{0, 3, 7}));
  VL_stateinfo_free_lineage(count, ids);
  EXPECT_EQ(VL_stateinfo_is_open(state), 0);
  // A second read replaces the lineage block (the sanitizer sees a leak
  // otherwise); a copy owns a block of its own.
  ASSERT_EQ(VL_state_get_info(c.get(), 8, state), 0);
  ASSERT_EQ(VL_stateinfo_duplicate(state, draft), 0);
  VL_stateinfo_free(state);
  ASSERT_EQ(VL_stateinfo_get_parent(draft, &parent), 0);
  EXPECT_EQ(parent, 8);
  VL_stateinfo_free(draft);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(States, AFailedReadKeepsTheRecordsLineage)
{
  TestConnection c(GetParam(),
                   {answered(fake::request(StateGet, {Long(8)}, {Long(0)}), send_state(8, {0, 5})),
                    fake::request(StateGet, {Long(9)}, {Long(0)}), hang_up()});
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  ASSERT_EQ(VL_state_get_info(c.get(), 8, state), 0);
  EXPECT_EQ(VL_state_get_info(c.get(), 9, state), -10);
  int32_t parent = 0;
  ASSERT_EQ(VL_stateinfo_get_parent(state, &parent), 0);
  EXPECT_EQ(parent, 5);
  VL_stateinfo_free(state);
}

TEST_P(States, ListsAreReadWithTheirLineagesAndFreedWhole)
{
  // A count whose block would fit 32 bits but exceeds the bound on what a
  // worker's count may claim is read and dropped like one that cannot.
  const auto above_bound =
      static_cast<int32_t>(record_list::max_announced_block / sizeof(VL_STATEINFO));
  ASSERT_GT(record_list::block_size<VL_STATEINFO>(above_bound), record_list::max_announced_block);
  // An empty clause: a native channel carries it as it carries none.
  const fake::Value every =
      GetParam() == CH_KIND_XDR ? fake::DynamicString("") : fake::NullString();
  TestConnection c(
      GetParam(),
      {answered(fake::request(StateGetList, {every}, {Long(0), Long(3)}), send_states(3)),
       fake::request(StateGetList, {fake::DynamicString("owner = 'x'")}, {Long(0), Long(0)}),
       answered(fake::request(StateGetList, {every}, {Long(0), Long(INT32_MAX)}), send_states(2)),
       answered(fake::request(StateGetList, {every}, {Long(0), Long(above_bound)}),
                send_states(2)),
       fake::request(StateOpen, {Long(4)}, {Long(0)})});
  VL_STATEINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_state_get_info_list(c.get(), nullptr, &list, &count), 0);
  ASSERT_EQ(count, 3);
  int32_t parent = 0;
  ASSERT_EQ(VL_stateinfo_get_parent(list[2], &parent), 0);
  EXPECT_EQ(parent, 11);
  VL_state_free_info_list(count, list);
  VL_STATEINFO *marker[1] = {};
  list = marker;
  EXPECT_EQ(VL_state_get_info_list(c.get(), "owner = 'x'", &list, &count), 0);
  EXPECT_EQ(list, marker);
  EXPECT_EQ(count, 0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(VL_state_get_info_list(c.get(), "", &list, &count), -13);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0);
  }
  EXPECT_EQ(VL_state_open(c.get(), 4), 0);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

TEST_P(States, AListCutShortLeavesNoList)
{
  // The list announces three states and ends after its own count.
  TestConnection c(GetParam(),
                   {answered(fake::request(StateGetList, {fake::Any(fake::Kind::DynamicString)},
                                           {Long(0), Long(3)}),
                             [](CHANLSYS *channel) { return CH_write_long(channel, 3); }),
                    hang_up()});
  VL_STATEINFO *marker[1] = {};
  VL_STATEINFO **list = marker;
  int32_t count = 7;
  EXPECT_EQ(VL_state_get_info_list(c.get(), "", &list, &count), -10);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
}

TEST(StateRecords, LineagesAreDecodedInsideTheirBlocks)
{
  VL_STATEINFO *state = nullptr;
  EXPECT_EQ(VL_stateinfo_create(&state), -5);
  TestConnection c(CH_KIND_SOCKET, {});
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  int32_t parent = 0;
  int32_t *ids = nullptr;
  int32_t count = -1;
  EXPECT_EQ(VL_stateinfo_get_parent(state, &parent), -172);
  EXPECT_EQ(VL_stateinfo_get_lineage(state, &ids, &count), -399);
  EXPECT_EQ(VL_stateinfo_is_open(state), 1);
  struct tm closing {
  };
  closing.tm_year = 99;
  ASSERT_EQ(VL_stateinfo_get_closing_time(state, &closing), 0);
  EXPECT_EQ(closing.tm_year, 0);
  // A record claiming ten ids whose block holds three.
  state->lineage = lineage_of({0, 3, 7});
  state->lineage_length = 10;
  ASSERT_EQ(VL_stateinfo_get_lineage(state, &ids, &count), 0);
  EXPECT_EQ(count, 3);
  VL_stateinfo_free_lineage(count, ids);
  ASSERT_EQ(VL_stateinfo_get_parent(state, &parent), 0);
  EXPECT_EQ(parent, 7);
  state->lineage_length = 0;
  EXPECT_EQ(VL_stateinfo_get_parent(state, &parent), -172);
  ASSERT_EQ(VL_stateinfo_get_lineage(state, &ids, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);
  VL_stateinfo_free(state);
  VL_STATEINFO stale{};
  std::memcpy(stale.tag, "aTs", 4);
  VL_stateinfo_free(&stale); // a free() of this would fail under the sanitizer
  VL_state_free_info_list(0, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, States, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace states_test

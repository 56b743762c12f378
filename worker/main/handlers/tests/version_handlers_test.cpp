// State and version requests with scripted operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "handler_harness.h"
#include "main/handlers/version_operations.h"
#include "vlm_channel_records.h"

namespace version_handlers_test
{

namespace
{

using handler_test::Harness;

struct Seen {
  int32_t id = -99, flag = -99;
  bool where_null = false;
};
Seen seen;

// A lineage of two ids in its varLONG form: byte count, then the ids.
unsigned char *lineage_of_two()
{
  auto *bytes = static_cast<unsigned char *>(std::malloc(3));
  bytes[0] = 2;
  bytes[1] = 0;
  bytes[2] = 4;
  return bytes;
}

VL_ERROR_CODE noted_get(Server_Connection *, int32_t id, int32_t flag, VL_STATEINFO *state)
{
  seen.id = id;
  seen.flag = flag;
  std::memcpy(state->tag, "StA", 4);
  state->id = id;
  return 0;
}

VL_ERROR_CODE made_state(Server_Connection *, VL_STATEINFO *state, int32_t parent)
{
  EXPECT_EQ(state->lineage, nullptr); // the request's lineage is gone
  std::memcpy(state->tag, "StA", 4);
  state->id = parent + 1;
  state->lineage_length = 2;
  state->lineage = lineage_of_two();
  return 0;
}

VL_ERROR_CODE empty_state_list(Server_Connection *, const char *where, VL_STATEINFO **list,
                               int32_t *count)
{
  seen.where_null = where == nullptr;
  *list = nullptr;
  *count = 0;
  return 0;
}

class VersionRequests : public ::testing::Test
{
protected:
  void SetUp() override
  {
    seen = Seen{};
  }
  void TearDown() override
  {
    SV_version_operations = SV_version_operations_default;
  }
  Harness h;
};

TEST_F(VersionRequests, StateGetMapsANegativeIdToItsComplementWithoutTheFlag)
{
  SV_version_operations.state_get = noted_get;
  const struct {
    int32_t sent, id, flag;
  } cases[] = {{-1, 0, 0}, {0, 0, 1}, {-6, 5, 0}, {12, 12, 1}};
  for (const auto &c : cases) {
    ASSERT_EQ(CH_write_long(h.client, c.sent), 0);
    EXPECT_EQ(h.run(116), 0);
    EXPECT_EQ(seen.id, c.id) << c.sent;
    EXPECT_EQ(seen.flag, c.flag) << c.sent;
    EXPECT_EQ(h.read_long(), 0);
    VL_STATEINFO got{};
    ASSERT_EQ(CH_read_state(h.client, &got), 0);
    EXPECT_EQ(got.id, c.id);
    std::free(got.lineage);
  }
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(VersionRequests, NewEditStateGoesBackWithoutItsLineageCreateWithIt)
{
  SV_version_operations.state_create = made_state;
  SV_version_operations.state_new_edit = made_state;
  const struct {
    int32_t code, lineage_length;
  } cases[] = {{108, 2}, {254, 0}};
  for (const auto &c : cases) {
    VL_STATEINFO sent{};
    std::memcpy(sent.tag, "StA", 4);
    sent.lineage_length = 2;
    sent.lineage = lineage_of_two();
    ASSERT_EQ(CH_write_long(h.client, 7), 0);
    ASSERT_EQ(CH_write_state(h.client, &sent), 0);
    std::free(sent.lineage);
    EXPECT_EQ(h.run(c.code), 0);
    EXPECT_EQ(h.read_long(), 0);
    VL_STATEINFO got{};
    ASSERT_EQ(CH_read_state(h.client, &got), 0);
    EXPECT_EQ(got.id, 8);
    EXPECT_EQ(got.lineage_length, c.lineage_length) << c.code;
    std::free(got.lineage);
  }
}

TEST_F(VersionRequests, StateListWithoutWhereClauseAndNoStatesIsZeroAndCountZero)
{
  SV_version_operations.state_get_list = empty_state_list;
  ASSERT_EQ(CH_write_dynamic_string(h.client, nullptr), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(117), 0);
  EXPECT_TRUE(seen.where_null);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 0);
  h.expect_next_command(43);
}

TEST_F(VersionRequests, CreateAndRenameReadTheWholeRequestAndAnswerTheOperationsStatus)
{
  SV_version_operations.version_create = [](Server_Connection *, VL_VERSIONINFO *version,
                                            int32_t rule) {
    EXPECT_STREQ(version->name, "EDITS");
    EXPECT_EQ(rule, 1);
    return VL_ERROR_CODE{-177};
  };
  // A qualified name of the longest owner and name fits the request's field.
  static const std::string longest = std::string(31, 'O') + "." + std::string(63, 'n');
  SV_version_operations.version_alter_name = [](Server_Connection *, const char *old_name,
                                                const char *new_name) {
    EXPECT_EQ(std::string(old_name), longest);
    EXPECT_STREQ(new_name, "DRAFTS");
    return VL_ERROR_CODE{-171};
  };
  VL_VERSIONINFO version{};
  std::memcpy(version.tag, "VeR", 4);
  std::strcpy(version.name, "EDITS");
  ASSERT_EQ(CH_write_version(h.client, &version), 0);
  ASSERT_EQ(CH_write_short(h.client, 1), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(101), -177);
  EXPECT_EQ(h.read_long(), -177);
  h.expect_next_command(43);

  ASSERT_EQ(CH_write_string(h.client, longest.c_str()), 0);
  ASSERT_EQ(CH_write_string(h.client, "DRAFTS"), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(103), -171);
  EXPECT_EQ(h.read_long(), -171);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

} // namespace

} // namespace version_handlers_test

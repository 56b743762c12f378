// Registration and row-id requests with scripted operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "handler_harness.h"
#include "main/handlers/registration_operations.h"
#include "streams/stream_id_ranges.h"
#include "vlm_channel_records.h"
#include "vlm_files.h"

namespace registration_handlers_test
{

namespace
{

using handler_test::Harness;

// What the scripted operations saw.
struct Seen {
  int32_t mask = -1;
  int32_t registration_id = -1;
  std::vector<uint32_t> sizes;
  uint32_t returned_first = 0, returned_count = 0;
  int32_t first_state = -1, second_state = -1;
};
Seen seen;

VL_REGINFO sample(int32_t id, const char *table)
{
  VL_REGINFO r{};
  std::memcpy(r.tag, "ReG", 4);
  r.reg_id = id;
  std::strcpy(r.owner, "ALICE");
  std::strcpy(r.table_name, table);
  std::strcpy(r.rowid_column, "OBJECTID");
  return r;
}

VL_ERROR_CODE two_registrations(Registration_Cache *, int32_t mask, int32_t all_bits,
                                int32_t checked, VL_REGINFO **list, int32_t *count)
{
  seen.mask = mask;
  EXPECT_EQ(all_bits, 0);
  EXPECT_EQ(checked, 1);
  // A list block as the operation hands it out: the records, then the
  // trailer holding the block's size, by which the handler frees it.
  const int32_t size = 3 * static_cast<int32_t>(sizeof(VL_REGINFO));
  *list = static_cast<VL_REGINFO *>(VLS_buffer_alloc(size));
  (*list)[0] = sample(1, "ROADS");
  (*list)[1] = sample(2, "RIVERS");
  (*list)[2] = VL_REGINFO{};
  (*list)[2].minimum_id = static_cast<uint32_t>(size);
  (*list)[2].privileges = 2;
  *count = 2;
  return 0;
}

// Another connection changes one of the states.
VL_ERROR_CODE states_in_use(Registration_Cache *, int32_t first, int32_t second, VL_REGINFO **list,
                            int32_t *count)
{
  seen.first_state = first;
  seen.second_state = second;
  *list = nullptr;
  *count = 0;
  return -191;
}

VL_ERROR_CODE roads_by_name(Registration_Cache *, const char *table, VL_REGINFO *out)
{
  if (std::strcmp(table, "ROADS") != 0)
    return -220;
  *out = sample(7, "ROADS");
  return 0;
}

VL_ERROR_CODE counted_range(Registration_Cache *, int32_t id, uint32_t wanted, uint32_t *first,
                            uint32_t *count)
{
  seen.registration_id = id;
  seen.sizes.push_back(wanted);
  *first = 1000;
  *count = wanted;
  return 0;
}

VL_ERROR_CODE noted_return(Registration_Cache *, int32_t id, uint32_t count, uint32_t first)
{
  seen.registration_id = id;
  seen.returned_first = first;
  seen.returned_count = count;
  return 0;
}

class RegistrationRequests : public ::testing::Test
{
protected:
  void SetUp() override
  {
    seen = Seen{};
  }
  void TearDown() override
  {
    SV_registration_operations = SV_registration_operations_default;
  }
  Harness h;
};

TEST_F(RegistrationRequests, ListMaskFollowsTheClientsRelease)
{
  SV_registration_operations.get_masked_list = two_registrations;
  const struct {
    int32_t release;
    int32_t mask;
  } cases[] = {{89000, 0x4800}, {89001, 0x800}, {91003, 0x800}};
  for (const auto &c : cases) {
    h.conn.peer_release = c.release;
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(82), 0);
    EXPECT_EQ(seen.mask, c.mask) << c.release;
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(h.read_long(), 2);
    VL_REGINFO got[2]{};
    int32_t room = 2;
    ASSERT_EQ(CH_read_registration_list(h.client, got, &room), 0);
    EXPECT_STREQ(got[1].table_name, "RIVERS");
    h.expect_next_command(43);
  }
}

TEST_F(RegistrationRequests, OperationsNotBuiltReadTheWholeRequestAndAnswerMinus83)
{
  SV_registration_operations.alter = [](Registration_Cache *, VL_REGINFO *registration) {
    return registration->reg_id == 3 && std::strcmp(registration->table_name, "PARCELS") == 0
               ? -83
               : -1;
  };
  VL_REGINFO registration = sample(3, "PARCELS");
  ASSERT_EQ(CH_write_registration(h.client, &registration), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(76), -83);
  EXPECT_EQ(h.read_long(), -83);
  h.expect_next_command(43);

  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(RegistrationRequests, TheDifferenceListReadsBothStatesAndAnswersItsStatus)
{
  SV_registration_operations.get_difference_list = states_in_use;
  ASSERT_EQ(CH_write_long(h.client, 4), 0);
  ASSERT_EQ(CH_write_long(h.client, 9), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(81), -191);
  EXPECT_EQ(seen.first_state, 4);
  EXPECT_EQ(seen.second_state, 9);
  EXPECT_EQ(h.read_long(), -191);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(RegistrationRequests, ReadOnlyRefusesChangesAfterReadingThem)
{
  h.conn.read_only = 1;
  h.conn.read_only_status = -302;
  VL_REGINFO registration = sample(3, "PARCELS");
  ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_registration(h.client, &registration), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(231), -302);
  EXPECT_EQ(h.read_long(), -302);
  h.expect_next_command(43);
}

TEST_F(RegistrationRequests, LookUpByNameAnswersTheRecordOrTheStatusAlone)
{
  SV_registration_operations.get_by_name = roads_by_name;
  ASSERT_EQ(CH_write_string(h.client, "ROADS"), 0);
  EXPECT_EQ(h.run(80), 0);
  EXPECT_EQ(h.read_long(), 0);
  VL_REGINFO got{};
  ASSERT_EQ(CH_read_registration(h.client, &got), 0);
  EXPECT_EQ(got.reg_id, 7);

  ASSERT_EQ(CH_write_string(h.client, "LAKES"), 0);
  EXPECT_EQ(h.run(80), -220);
  EXPECT_EQ(h.read_long(), -220);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(RegistrationRequests, RangesByNameGoToTheTablesRegistration)
{
  SV_registration_operations.get_by_name = roads_by_name;
  SV_registration_operations.get_rowid_range = counted_range;
  SV_registration_operations.return_rowid_range = noted_return;
  ASSERT_EQ(CH_write_string(h.client, "ROADS"), 0);
  ASSERT_EQ(CH_write_long(h.client, 50), 0);
  EXPECT_EQ(h.run(205), 0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 1000);
  EXPECT_EQ(h.read_long(), 50);
  EXPECT_EQ(seen.registration_id, 7);

  ASSERT_EQ(CH_write_string(h.client, "ROADS"), 0);
  ASSERT_EQ(CH_write_long(h.client, 1010), 0);
  ASSERT_EQ(CH_write_long(h.client, 40), 0);
  EXPECT_EQ(h.run(206), 0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(seen.returned_first, 1010u);
  EXPECT_EQ(seen.returned_count, 40u);

  ASSERT_EQ(CH_write_string(h.client, "LAKES"), 0);
  ASSERT_EQ(CH_write_long(h.client, 5), 0);
  EXPECT_EQ(h.run(205), -220);
  EXPECT_EQ(h.read_long(), -220);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(RegistrationRequests, RangeWithoutAnInsertStreamIsStreamNotFound)
{
  SV_registration_operations.get_rowid_range = counted_range;
  Server_Stream query{};
  query.stream_id = 1;
  query.registration_id = 7;
  h.conn.streams = &query; // not an insert
  ASSERT_EQ(CH_write_long(h.client, 7), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(83), -107);
  EXPECT_EQ(h.read_long(), -107);
  h.expect_next_command(43);
  EXPECT_TRUE(seen.sizes.empty());
  h.conn.streams = nullptr;
}

// The stream's three sizes against the settings.
TEST_F(RegistrationRequests, RangesGrowByTheInsertStreamsSettings)
{
  SV_registration_operations.get_rowid_range = counted_range;
  h.conn.stream_spec.min_size = 1000;
  h.conn.stream_spec.max_size = 8000;
  h.conn.stream_spec.min_objects = 5;
  const struct {
    int32_t buffered;
    std::vector<uint32_t> sizes;
  } cases[] = {{1, {16, 32, 40, 40, 40}}, {0, {1, 16, 16}}};
  for (const auto &c : cases) {
    seen = Seen{};
    Server_Stream insert{};
    insert.stream_id = 2;
    insert.registration_id = 7;
    insert.operation_kind = SV_STREAM_OPERATION_INSERT;
    insert.buffered = c.buffered;
    h.conn.streams = &insert;
    for (uint32_t size : c.sizes) {
      ASSERT_EQ(CH_write_long(h.client, 7), 0);
      EXPECT_EQ(h.run(83), 0);
      EXPECT_EQ(h.read_long(), 0);
      uint32_t first = 0;
      EXPECT_EQ(CH_read_ulong(h.client, &first), 0);
      EXPECT_EQ(first, 1000u);
      EXPECT_EQ(h.read_long(), static_cast<int32_t>(size));
    }
    EXPECT_EQ(seen.sizes, c.sizes) << c.buffered;
    h.conn.streams = nullptr;
  }
}

TEST(StreamIdRanges, CeilingComesFromLargeBlockThenSizesThenLimits)
{
  const struct {
    int32_t large, small;
    int32_t min_size, max_size, min_objects;
    int32_t limits_min_objects;
    std::vector<uint32_t> sizes;
  } cases[] = {
      {100, 0, 1000, 8000, 5, 0, {16, 32, 64, 100, 100}},
      {0, 8, 1000, 8000, 5, 0, {8, 16, 32, 40}},
      {0, 0, 1000, 500, 5, 24, {16, 24, 24}},
      {0, 0, 0, 0, 0, 0, {16, 16}},
  };
  for (const auto &c : cases) {
    SV_ID_BLOCK_SETTINGS settings{};
    settings.large_id_block = c.large;
    settings.small_id_block = c.small;
    settings.spec.min_size = c.min_size;
    settings.spec.max_size = c.max_size;
    settings.spec.min_objects = c.min_objects;
    settings.limits_min_objects = c.limits_min_objects;
    Server_Stream stream{};
    stream.buffered = 1;
    std::vector<uint32_t> sizes;
    for (size_t i = 0; i < c.sizes.size(); ++i)
      sizes.push_back(stream_next_id_range(&stream, &settings));
    EXPECT_EQ(sizes, c.sizes);
  }
}

} // namespace

} // namespace registration_handlers_test

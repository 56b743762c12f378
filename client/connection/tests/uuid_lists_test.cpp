// UUID lists for the program: sizes, texts, scratch storage, uniqueness.
#include "connection/services/uuid_scratch.h"
#include "test_connection.h"
#include "util/ids/uuid_state.h"
#include "vlm_uuid_api.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace uuid_lists_test
{

namespace
{

class UuidLists : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const std::string state = (folder.path / "state.mmf").string();
    const VL_ERROR_CODE status = VLS_UUID_create_generator_at(state.c_str(), &generator);
    if (status == -100)
      GTEST_SKIP() << "no network interface with a hardware address";
    ASSERT_EQ(status, 0);
  }
  void TearDown() override
  {
    VL_uuidgenerator_free(generator);
  }
  TempFolder folder;
  VL_UUIDGENERATOR *generator = nullptr;
};

bool well_formed(const char *text)
{
  if (std::strlen(text) != 38 || text[0] != '{' || text[37] != '}')
    return false;
  for (int i = 1; i < 37; ++i) {
    const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
    const char c = text[i];
    if (hyphen ? c != '-' : !(std::isdigit(c) || (c >= 'A' && c <= 'F')))
      return false;
  }
  return true;
}

TEST_F(UuidLists, OneUuidIsThirtyEightCharactersInBracesUpperCase)
{
  char **list = nullptr;
  ASSERT_EQ(VL_uuidgenerator_get_uuids(generator, 1, &list), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(well_formed(list[0])) << list[0];
  // The slot follows the pointer inside the one block.
  EXPECT_EQ(list[0], reinterpret_cast<char *>(list) + sizeof(char *));
  VL_uuidgenerator_free_uuids(list, 1);
}

TEST_F(UuidLists, MoreThanAHundredTakeAHeapScratchArray)
{
  struct Case {
    int32_t count;
    int64_t heap_arrays;
  };
  for (const Case c : {Case{100, 0}, Case{101, 1}}) {
    const int64_t before = VLS_uuid_heap_scratch_count();
    char **list = nullptr;
    ASSERT_EQ(VL_uuidgenerator_get_uuids(generator, c.count, &list), 0);
    EXPECT_EQ(VLS_uuid_heap_scratch_count() - before, c.heap_arrays) << c.count;
    std::set<std::string> seen;
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_TRUE(well_formed(list[i])) << list[i];
      seen.insert(list[i]);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.count));
    VL_uuidgenerator_free_uuids(list, c.count);
  }
}

TEST_F(UuidLists, TwoListsShareNoUuid)
{
  char **first = nullptr;
  char **second = nullptr;
  ASSERT_EQ(VL_uuidgenerator_get_uuids(generator, 50, &first), 0);
  ASSERT_EQ(VL_uuidgenerator_get_uuids(generator, 50, &second), 0);
  std::set<std::string> seen(first, first + 50);
  seen.insert(second, second + 50);
  EXPECT_EQ(seen.size(), 100u);
  VL_uuidgenerator_free_uuids(first, 50);
  VL_uuidgenerator_free_uuids(second, 50);
}

TEST_F(UuidLists, RefusedCallsLeaveTheListUntouched)
{
  char *marker[1] = {nullptr};
  char **list = marker;
  EXPECT_EQ(VL_uuidgenerator_get_uuids(generator, 0, &list), -66);
  EXPECT_EQ(VL_uuidgenerator_get_uuids(generator, -3, &list), -66);
  EXPECT_EQ(VL_uuidgenerator_get_uuids(nullptr, 1, &list), -65);
  EXPECT_EQ(list, marker);
  EXPECT_EQ(VL_uuidgenerator_get_uuids(generator, 1, nullptr), -65);
  VL_UUIDGENERATOR freed = *generator;
  std::memcpy(freed.tag, "dIu", 4);
  EXPECT_EQ(VL_uuidgenerator_get_uuids(&freed, 1, &list), -66);
  VL_uuidgenerator_free(&freed); // ignored: not a valid generator
  VL_uuidgenerator_free(nullptr);
  VL_uuidgenerator_free_uuids(nullptr, 4);
  EXPECT_EQ(VL_uuidgenerator_create(nullptr), -65);
}

} // namespace

} // namespace uuid_lists_test

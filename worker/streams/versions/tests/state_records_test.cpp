// State id lists, lineage blocks and version names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "streams/versions/lineage_data.h"
#include "streams/versions/state_reads.h"
#include "streams/versions/version_names.h"
#include "vlm_compressed_feature.h"

namespace
{

TEST(StateIdListText, IdsAreJoinedByCommasAndNegativeIdsRefused)
{
  char *text = nullptr;
  const int32_t ids[] = {3, 15, 2000000000};
  ASSERT_EQ(state_id_list_text(ids, 3, &text), 0);
  EXPECT_STREQ(text, "3,15,2000000000");
  std::free(text);
  ASSERT_EQ(state_id_list_text(ids, 0, &text), 0);
  EXPECT_STREQ(text, "");
  std::free(text);
  const int32_t negative[] = {3, -1};
  text = reinterpret_cast<char *>(1);
  EXPECT_EQ(state_id_list_text(negative, 2, &text), -181);
  EXPECT_EQ(text, nullptr);
}

// The ids of a lineage block, decoded by hand.
std::vector<int32_t> ids_of(const VL_STATEINFO &state)
{
  int32_t length = 0;
  const unsigned char *at = VLS_decode_varLONG(state.lineage, &length);
  const unsigned char *end = at + length;
  std::vector<int32_t> ids;
  while (at < end) {
    int32_t id = 0;
    at = VLS_decode_varLONG(at, &id);
    ids.push_back(id);
  }
  return ids;
}

TEST(LineageData, AChildCarriesItsParentsIdsAndTheParentAndCopiesAreWhole)
{
  VL_STATEINFO root{};
  root.id = 0;
  VL_STATEINFO child{};
  ASSERT_EQ(sv_lineage_child(&root, &child.lineage), 0);
  child.id = 300;
  child.lineage_length = 1;
  EXPECT_EQ(ids_of(child), std::vector<int32_t>{0});

  VL_STATEINFO grandchild{};
  ASSERT_EQ(sv_lineage_child(&child, &grandchild.lineage), 0);
  grandchild.lineage_length = 2;
  EXPECT_EQ(ids_of(grandchild), (std::vector<int32_t>{0, 300}));

  VL_STATEINFO copy{};
  ASSERT_EQ(sv_state_copy(&grandchild, 1, &copy), 0);
  ASSERT_NE(copy.lineage, grandchild.lineage);
  EXPECT_EQ(sv_lineage_block_size(copy.lineage), sv_lineage_block_size(grandchild.lineage));
  EXPECT_EQ(ids_of(copy), (std::vector<int32_t>{0, 300}));
  VL_STATEINFO bare{};
  ASSERT_EQ(sv_state_copy(&grandchild, 0, &bare), 0);
  EXPECT_EQ(bare.lineage, nullptr);
  EXPECT_EQ(bare.lineage_length, 2);
  for (VL_STATEINFO *state : {&child, &grandchild, &copy})
    std::free(state->lineage);
}

TEST(VersionNames, NamesAreCheckedAgainstTheirFields)
{
  struct Case {
    std::string name;
    int32_t outcome;
  };
  const Case cases[] = {
      {"DEFAULT", SV_VERSION_NAME_OK},
      {"VLM.DEFAULT", SV_VERSION_NAME_OK},
      {std::string(31, 'O') + "." + std::string(63, 'n'), SV_VERSION_NAME_OK},
      {std::string(32, 'O') + ".n", SV_VERSION_NAME_TOO_LONG},
      {std::string(64, 'n'), SV_VERSION_NAME_TOO_LONG},
      {"", SV_VERSION_NAME_MALFORMED},
      {".name", SV_VERSION_NAME_MALFORMED},
      {"owner.", SV_VERSION_NAME_MALFORMED},
      {"a.b.c", SV_VERSION_NAME_MALFORMED},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(sv_version_name_check(test.name.c_str()), test.outcome);
  }
}

} // namespace

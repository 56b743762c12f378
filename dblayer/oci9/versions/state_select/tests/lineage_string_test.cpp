#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/instance.h"
#include "vlm_dbversions.h"

namespace
{

class LineageString : public ::testing::Test
{
protected:
  void SetUp() override
  {
    unsetenv("VLMPRETTYSQL");
    db_reset_SQLstring_texts(instance.get());
    state.id = 12;
    state.lineage_name = 7;
  }
  void TearDown() override
  {
    db_free_SQLstring_pool(instance.get());
    unsetenv("VLMPRETTYSQL");
  }
  std::string text(int32_t use_binds, int32_t slot, int32_t *status = nullptr)
  {
    char *out = nullptr;
    const int32_t result =
        DB_state_lineage_string(instance.get(), &state, nullptr, 0, &out, use_binds, 0, slot);
    if (status)
      *status = result;
    else
      EXPECT_EQ(result, 0);
    std::string copy = out ? out : "(none)";
    std::free(out);
    return copy;
  }
  std::string condition(SlCondition which)
  {
    const char *t = instance->sql_strings.texts[which].text;
    return t ? t : "";
  }
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  VL_STATEINFO state{};
};

TEST_F(LineageString, WritesTheNumbersOrTheirBinds)
{
  EXPECT_EQ(text(0, 0), "SELECT  /*+ USE_HASH (l) INDEX(l LINEAGES_PK) */ l.lineage_id FROM "
                        "VLM.state_lineages l WHERE l.lineage_name = 7 AND l.lineage_id <= 12");
  EXPECT_EQ(text(1, 0),
            "SELECT  /*+ USE_HASH (l) INDEX(l LINEAGES_PK) */ l.lineage_id FROM "
            "VLM.state_lineages l WHERE l.lineage_name = :lineage_name AND l.lineage_id <= "
            ":state_id1");
}

TEST_F(LineageString, PrettySqlEndsEachOfTheFourLines)
{
  setenv("VLMPRETTYSQL", "1", 1);
  const std::string t = text(0, 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 4);
  EXPECT_EQ(t.back(), '\n');
  EXPECT_NE(t.find("FROM VLM.state_lineages l \nWHERE"), std::string::npos);
}

TEST_F(LineageString, TheLineageSlotsRewriteTheirConditionOnly)
{
  text(0, DB_STATE_SLOT_SOURCE_LINEAGE);
  EXPECT_EQ(condition(DB_SL_SOURCE_LINEAGE), " SL.lineage_name = 7 AND SL.lineage_id <= 12 ");
  EXPECT_EQ(instance->sl_values[DB_SL_SOURCE_LINEAGE].lineage_name, 7);
  EXPECT_EQ(instance->sl_values[DB_SL_SOURCE_LINEAGE].state_id, 12);
  EXPECT_EQ(condition(DB_SL_DIFF_LINEAGE), "");

  state.id = 30;
  state.lineage_name = 9;
  text(1, DB_STATE_SLOT_DIFF_LINEAGE);
  EXPECT_EQ(condition(DB_SL_DIFF_LINEAGE),
            " SL.lineage_name = :lineage_name AND SL.lineage_id <= :state_id1 ");
  EXPECT_EQ(instance->sl_values[DB_SL_DIFF_LINEAGE].state_id, 30);
  // Written again: the old condition goes, not appended to.
  text(0, DB_STATE_SLOT_SOURCE_LINEAGE);
  EXPECT_EQ(condition(DB_SL_SOURCE_LINEAGE), " SL.lineage_name = 9 AND SL.lineage_id <= 30 ");

  // Any other slot leaves every condition as it was.
  state.id = 99;
  text(0, 5);
  text(0, 0);
  EXPECT_EQ(condition(DB_SL_SOURCE_LINEAGE), " SL.lineage_name = 9 AND SL.lineage_id <= 30 ");
  EXPECT_EQ(instance->sl_values[DB_SL_SOURCE_LINEAGE].state_id, 30);
  for (SlCondition other : {DB_SL_SOURCE_SUBLINEAGE, DB_SL_DIFF_SUBLINEAGE, DB_SL_PAST_SUBLINEAGE})
    EXPECT_EQ(condition(other), "");
}

} // namespace

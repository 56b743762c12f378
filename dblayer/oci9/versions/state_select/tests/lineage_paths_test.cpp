#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_select/state_list_logfiles.h"
#include "vlm_dbversions.h"

namespace
{

// A branching tree: 0 - 1 - 2 - 7 - 8, with 3 under 1 (lineage 3), 5 under
// the root (lineage 5) and 9 under 7 (lineage 9); the rest is lineage 0.
struct Tree {
  struct Node {
    int32_t parent;
    int32_t lineage_name;
  };
  std::map<int32_t, Node> nodes{{0, {-1, 0}}, {1, {0, 0}}, {2, {1, 0}}, {3, {1, 3}},
                                {5, {0, 5}},  {7, {2, 0}}, {8, {7, 0}}, {9, {7, 9}}};

  std::vector<int32_t> ancestors(int32_t id) const
  {
    std::vector<int32_t> path;
    for (int32_t at = nodes.at(id).parent; at >= 0; at = nodes.at(at).parent)
      path.insert(path.begin(), at);
    return path;
  }
};

struct OwnedState {
  explicit OwnedState(const Tree &tree, int32_t id)
  {
    const std::vector<int32_t> path = tree.ancestors(id);
    record.id = id;
    record.lineage_name = tree.nodes.at(id).lineage_name;
    record.lineage_length = static_cast<int32_t>(path.size());
    EXPECT_EQ(db_make_lineage_buffer(path.data(), record.lineage_length, &record.lineage), 0);
  }
  ~OwnedState()
  {
    std::free(record.lineage);
  }
  VL_STATEINFO record{};
};

class LineagePaths : public ::testing::Test
{
protected:
  void SetUp() override
  {
    unsetenv("VLMPRETTYSQL");
    db_reset_SQLstring_texts(instance.get());
  }
  void TearDown() override
  {
    db_free_SQLstring_pool(instance.get());
  }

  static std::string taken(char *text)
  {
    std::string copy = text ? text : "(none)";
    std::free(text);
    return copy;
  }
  std::string sublineage(int32_t s, int32_t t, int32_t slot = 0)
  {
    OwnedState a(tree, s), b(tree, t);
    char *out = nullptr;
    EXPECT_EQ(DB_state_sublineage_string(instance.get(), &a.record, &b.record, nullptr, 0, 0, &out,
                                         0, slot),
              0);
    return taken(out);
  }
  std::string past(int32_t s, int32_t t)
  {
    OwnedState a(tree, s), b(tree, t);
    char *out = nullptr;
    EXPECT_EQ(
        DB_state_past_sublineage_string(instance.get(), &a.record, &b.record, nullptr, 0, 0, &out),
        0);
    return taken(out);
  }
  std::string condition(SlCondition which)
  {
    const char *t = instance->sql_strings.texts[which].text;
    return t ? t : "";
  }

  Tree tree;
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
};

TEST_F(LineagePaths, SublineageIsTheStretchAfterTheParting)
{
  const std::string head = "SELECT  /*+ USE_HASH (l) */ l.lineage_id FROM VLM.state_lineages l ";
  struct Case {
    int32_t s, t;
    std::string text;
  } cases[] = {
      {3, 2, head + "WHERE l.lineage_name = 3 AND l.lineage_id <= 3 AND l.lineage_id > 1"},
      {2, 3, head + "WHERE l.lineage_name = 0 AND l.lineage_id <= 2 AND l.lineage_id > 1"},
      {9, 3, head + "WHERE l.lineage_name = 9 AND l.lineage_id <= 9 AND l.lineage_id > 1"},
      {8, 5, head + "WHERE l.lineage_name = 0 AND l.lineage_id <= 8 AND l.lineage_id > 0"},
      {1, 2, "(none)"}, // an ancestor of the other
      {2, 2, "(none)"}, // itself
      {0, 9, "(none)"}, // the root lies on every path
  };
  for (const Case &c : cases)
    EXPECT_EQ(sublineage(c.s, c.t), c.text) << c.s << " against " << c.t;
}

TEST_F(LineagePaths, SublineageKeepsItsSlotsCondition)
{
  sublineage(3, 2, 0);
  EXPECT_EQ(condition(DB_SL_SOURCE_SUBLINEAGE),
            "SL.lineage_name = 3 AND SL.lineage_id <= 3 AND SL.lineage_id > 1 ");
  EXPECT_EQ(instance->sl_values[DB_SL_SOURCE_SUBLINEAGE].ancestor_id, 1);
  sublineage(9, 3, 1);
  EXPECT_EQ(condition(DB_SL_DIFF_SUBLINEAGE),
            "SL.lineage_name = 9 AND SL.lineage_id <= 9 AND SL.lineage_id > 1 ");
  // No text leaves the condition as it was.
  sublineage(2, 2, 0);
  EXPECT_EQ(instance->sl_values[DB_SL_SOURCE_SUBLINEAGE].state_id, 3);
}

TEST_F(LineagePaths, PastSublineageEndsAtTheLastSharedState)
{
  const std::string head = "SELECT  /*+ USE_HASH (l) */ l.lineage_id FROM VLM.state_lineages l ";
  struct Case {
    int32_t s, t;
    std::string text;
  } cases[] = {
      {8, 9, head + "WHERE l.lineage_name = 0 AND l.lineage_id <= 7"},
      {9, 8, head + "WHERE l.lineage_name = 9 AND l.lineage_id <= 7"},
      {3, 9, head + "WHERE l.lineage_name = 3 AND l.lineage_id <= 1"},
      {1, 5, head + "WHERE l.lineage_name = 0 AND l.lineage_id <= 0"},
      {0, 9, "(none)"},
      {0, 0, "(none)"},
      {1, 8, "(none)"}, // a child of the root on the other's path
  };
  for (const Case &c : cases)
    EXPECT_EQ(past(c.s, c.t), c.text) << c.s << " against " << c.t;
  past(8, 9);
  EXPECT_EQ(condition(DB_SL_PAST_SUBLINEAGE), "SL.lineage_name = 0 AND SL.lineage_id <= 7 ");
  EXPECT_EQ(instance->sl_values[DB_SL_PAST_SUBLINEAGE].state_id, 8);
  EXPECT_EQ(instance->sl_values[DB_SL_PAST_SUBLINEAGE].ancestor_id, 7);
}

TEST_F(LineagePaths, PartialLineagesStartAtAnAncestorOnly)
{
  OwnedState eight(tree, 8);
  char *out = nullptr;
  ASSERT_EQ(DB_state_partial_lineage_string(instance.get(), &eight.record, 1, nullptr, &out), 0);
  EXPECT_EQ(taken(out), "SELECT /*+ USE_HASH (l) */ l.lineage_id FROM VLM.state_lineages l "
                        "WHERE l.lineage_name = 0 AND l.lineage_id <= 8 AND l.lineage_id >= 1");
  for (int32_t start : {8, 3, 9, -1}) {
    out = reinterpret_cast<char *>(1);
    EXPECT_EQ(DB_state_partial_lineage_string(instance.get(), &eight.record, start, nullptr, &out),
              -190)
        << start;
    EXPECT_EQ(out, nullptr);
  }

  StateSubquery subquery{'2', nullptr, 0, 0, 0};
  ASSERT_EQ(DB_state_partial_lineage_subquery(instance.get(), &eight.record, 2, &subquery), 0);
  EXPECT_EQ(taken(subquery.text),
            "SELECT /*+ USE_HASH (l) */ l.lineage_id FROM VLM.state_lineages l WHERE "
            "l.lineage_name = :lineage_name2 AND l.lineage_id <= :state_id2 AND l.lineage_id >= "
            ":start_id2");
  EXPECT_EQ(subquery.low_id, 2);
  EXPECT_EQ(subquery.high_id, 8);
  EXPECT_EQ(DB_state_partial_lineage_subquery(instance.get(), &eight.record, 8, &subquery), -190);
  EXPECT_EQ(subquery.text, nullptr);

  StateSubquery lineage{'1', nullptr, 77, 0, 0};
  ASSERT_EQ(DB_state_lineage_subquery(instance.get(), &eight.record, &lineage), 0);
  EXPECT_EQ(taken(lineage.text),
            "SELECT  /*+ USE_HASH (l) INDEX(l LINEAGES_PK) */ l.lineage_id FROM "
            "VLM.state_lineages l WHERE l.lineage_name = :lineage_name1 AND l.lineage_id <= "
            ":state_id1");
  EXPECT_EQ(lineage.low_id, 77);
  EXPECT_EQ(lineage.high_id, 8);
  EXPECT_EQ(lineage.lineage_name, 0);
}

TEST_F(LineagePaths, ListSubqueriesNameTheIdsOfAStretchWithGaps)
{
  const std::string head = "SELECT /*+ USE_HASH (l) */ l.lineage_id FROM VLM.state_lineages l "
                           "WHERE l.lineage_name = :lineage_nameA AND l.lineage_id <= :high_idA "
                           "AND l.lineage_id >= :low_idA";
  struct Case {
    std::vector<int32_t> ids;
    std::string text;
  } cases[] = {
      {{4, 9, 12}, head + " AND l.lineage_id IN (4,9,12)"},
      {{4, 5, 6}, head},
      {{7}, head},
  };
  for (const Case &c : cases) {
    StateSubquery subquery{'A', nullptr, 0, 0, 0};
    ASSERT_EQ(DB_state_list_subquery(instance.get(), c.ids.data(),
                                     static_cast<int32_t>(c.ids.size()), 6, &subquery),
              0);
    EXPECT_EQ(taken(subquery.text), c.text);
    EXPECT_EQ(subquery.low_id, c.ids.front());
    EXPECT_EQ(subquery.high_id, c.ids.back());
    EXPECT_EQ(subquery.lineage_name, 6);
  }
  StateSubquery none{'A', nullptr, 0, 0, 0};
  EXPECT_EQ(DB_state_list_subquery(instance.get(), nullptr, 0, 6, &none), -66);
}

// The list maker's answer stands for short lists; the limit is per
// connection, read at its first list.
int32_t g_made = 0;
VL_ERROR_CODE count_list(const int32_t *, int32_t count, char **text)
{
  g_made = count;
  *text = static_cast<char *>(std::malloc(4));
  std::strcpy(*text, "1,2");
  return 0;
}

TEST(StateListString, ShortListsGoToTheListMaker)
{
  struct Case {
    const char *threshold; // null: unset
    int32_t last_literal;
  } cases[] = {{nullptr, 149}, {"400", 399}, {"100", 149}, {"5000", 998},
               {"abc", 149},   {"-3", 149},  {"999", 998}};
  std::vector<int32_t> ids(1000);
  for (int32_t i = 0; i < 1000; ++i)
    ids[static_cast<size_t>(i)] = i + 1;
  for (const Case &c : cases) {
    if (c.threshold)
      setenv("VLMTHRESHOLD", c.threshold, 1);
    else
      unsetenv("VLMTHRESHOLD");
    auto instance = std::make_unique<DB_INSTANCE>();
    char *text = nullptr;
    g_made = 0;
    EXPECT_EQ(DB_state_list_string(instance.get(), ids.data(), c.last_literal, count_list, &text),
              0);
    EXPECT_EQ(g_made, c.last_literal) << (c.threshold ? c.threshold : "unset");
    EXPECT_EQ(DB_state_list_string_free(instance.get(), text), 0);
    // One more goes to a log file, which a connection without a database
    // cannot make.
    g_made = 0;
    text = nullptr;
    EXPECT_NE(
        DB_state_list_string(instance.get(), ids.data(), c.last_literal + 1, count_list, &text), 0);
    EXPECT_EQ(g_made, 0) << (c.threshold ? c.threshold : "unset");
    EXPECT_EQ(text, nullptr);
    db_state_list_logfiles_free(instance.get());
  }
  unsetenv("VLMTHRESHOLD");
}

} // namespace

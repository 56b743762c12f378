// Table qualifiers of a user's clause rewritten to the aliases of the
// versioned views.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/state_filter.h"
#include "core/user_clause.h"

namespace
{

struct Table {
  const char *name;
  int32_t registration_id;
  const char *alias;
};

std::string rewrite(const char *clause, std::initializer_list<Table> tables,
                    StateFilterKind kind = STATE_FILTER_NORMAL)
{
  StateFilterTable entries[4]{};
  int32_t count = 0;
  for (const Table &t : tables) {
    std::strcpy(entries[count].table_name, t.name);
    entries[count].registration_id = t.registration_id;
    std::strcpy(entries[count].alias, t.alias);
    ++count;
  }
  StateFilter filter{};
  filter.kind = kind;
  filter.tables = entries;
  filter.table_count = count;
  char *text = strdup(clause);
  EXPECT_EQ(db_parse_user_clause(nullptr, &text, &filter, "OWNER"), 0);
  std::string out = text;
  std::free(text);
  return out;
}

TEST(UserClause, QualifiersOfVersionedTablesNameTheirAlias)
{
  struct Case {
    const char *clause;
    const char *expected;
  };
  const Case cases[] = {
      {"PARCELS.ID = 1 AND owner.parcels.NAME = 'x'", "V1.ID = 1 AND V1.NAME = 'x'"},
      {"ID = 3 AND NAME LIKE 'P%'", "ID = 3 AND NAME LIKE 'P%'"},
      // Another owner's table of the same name, and names that merely end
      // in the table's name, keep their qualifier.
      {"X.PARCELS.ID = 2", "X.PARCELS.ID = 2"},
      {"MYPARCELS.ID = PARCELS.ID", "MYPARCELS.ID = V1.ID"},
      {"(parcels.a+PARCELS.b)>0", "(V1.a+V1.b)>0"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(rewrite(c.clause, {{"PARCELS", 7, "V1"}}), c.expected) << c.clause;
}

TEST(UserClause, ATableNameOfTwoOwnersIsRewrittenOnlyInItsLongForm)
{
  EXPECT_EQ(rewrite("A.ROADS.ID = B.ROADS.ID AND ROADS.ID = 1",
                    {{"A.ROADS", 3, "V__3"}, {"B.ROADS", 4, "V__4"}}),
            "V__3.ID = V__4.ID AND ROADS.ID = 1");
}

TEST(UserClause, TablesWithoutRegistrationOrFilterAreLeftAlone)
{
  EXPECT_EQ(rewrite("PARCELS.ID = 1", {{"PARCELS", 0, "V1"}}), "PARCELS.ID = 1");
  EXPECT_EQ(rewrite("PARCELS.ID = 1", {{"PARCELS", 7, "V1"}}, STATE_FILTER_NONE), "PARCELS.ID = 1");
  char *text = strdup("PARCELS.ID = 1");
  EXPECT_EQ(db_parse_user_clause(nullptr, &text, nullptr, "OWNER"), 0);
  EXPECT_STREQ(text, "PARCELS.ID = 1");
  std::free(text);
}

TEST(UserClause, AClauseGrowsWhenTheAliasIsLonger)
{
  EXPECT_EQ(rewrite("T.A=1 OR T.B=2", {{"T", 9, "V__123456789"}}),
            "V__123456789.A=1 OR V__123456789.B=2");
}

} // namespace

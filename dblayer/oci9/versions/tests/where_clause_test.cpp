// The condition of a caller's where clause.
#include <gtest/gtest.h>

#include "versions/where_clause.h"

namespace
{

TEST(WhereClause, FindsTheConditionBehindBlanksAndTheKeyword)
{
  struct Case {
    const char *clause;
    const char *condition; // null: none
  };
  const Case cases[] = {
      {nullptr, nullptr},
      {"", nullptr},
      {"   ", nullptr},
      {"  where ", nullptr},
      {"\tWHERE \t ", nullptr},
      {"where", "where"},
      {" x > 1", "x > 1"},
      {"where x > 1", "x > 1"},
      {" \tWhErE \t x > 1", "x > 1"},
      {"wherever = 1", "wherever = 1"},
      {"where\tx = 1", "where\tx = 1"},
  };
  for (const Case &c : cases) {
    const char *found = db_leftjust_where_clause(c.clause);
    if (c.condition == nullptr) {
      EXPECT_EQ(found, nullptr) << (c.clause ? c.clause : "(null)");
    } else {
      EXPECT_STREQ(found, c.condition) << c.clause;
    }
  }
}

TEST(WhereClause, PointsIntoTheCallersText)
{
  const char *clause = "  where a = 'b'";
  EXPECT_EQ(db_leftjust_where_clause(clause), clause + 8);
}

} // namespace

// The condition of a caller's where clause.
#include <gtest/gtest.h>

#include <string>

#include "core/where_clause.h"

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

TEST(WhereClause, EmptyTextsAreBlanksTabsAndNewlinesOnly)
{
  for (const char *empty : {static_cast<const char *>(nullptr), "", " \t\n "})
    EXPECT_TRUE(db_is_string_empty(empty)) << (empty ? empty : "(null)");
  EXPECT_FALSE(db_is_string_empty(" \tx"));
}

TEST(WhereClause, ConstraintsAreAppendedAsOneClause)
{
  struct Case {
    const char *constraint;
    int32_t status;
    const char *appended; // behind "SELECT * FROM t WHERE a = 1"
  };
  const Case cases[] = {
      {"x > 1", 0, " and x > 1"},
      {"  where x > 1", 0, " and x > 1"},
      {"WHERE x > 1", 0, " and x > 1"},
      {" order by x", 0, "  order by x"},
      {"GROUP BY x", 0, " GROUP BY x"},
      {"name = 'a;b' AND f(x) IN (1, 2)", 0, " and name = 'a;b' AND f(x) IN (1, 2)"},
      {"name = 'it''s'", 0, " and name = 'it''s'"},
      {"  ", 0, ""},
      {"x > 1; drop table t", -66, ""},
      {"order by x; delete from t", -66, ""},
      {"union select 1 from dual;", -66, ""},
      {"x > 1 -- comment", -66, ""},
      {"x > 1 /* comment */", -66, ""},
      {"name = 'open", -66, ""},
      {"\"A;B\" = 1", 0, " and \"A;B\" = 1"},
      {"(x > 1", -66, ""},
      {"x > 1)", -66, ""},
      {"x > 1) OR (1 = 1", -66, ""},
  };
  for (const Case &c : cases) {
    char sql[256] = "SELECT * FROM t WHERE a = 1";
    EXPECT_EQ(DB_sql_append_constraint(sql, c.constraint), c.status) << c.constraint;
    EXPECT_EQ(std::string(sql), std::string("SELECT * FROM t WHERE a = 1") + c.appended)
        << c.constraint;
  }
}

} // namespace

// The list conditions a client gives: one plain condition over the listed
// table's columns, wrapped in parentheses, or refused before any SQL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "streams/versions/list_conditions.h"

namespace
{

struct Case {
  const char *clause;
  VL_ERROR_CODE status;
};

std::string condition_of(const char *clause, const char *const *columns, VL_ERROR_CODE *status)
{
  char *condition = nullptr;
  *status = sv_list_condition(clause, columns, &condition);
  std::string text = condition ? condition : "<none>";
  std::free(condition);
  return text;
}

TEST(ListConditions, PlainConditionsAreWrappedAndEmptyOnesListAll)
{
  VL_ERROR_CODE status = -1;
  EXPECT_EQ(condition_of("state_id > 0", SV_STATES_COLUMNS, &status), "(state_id > 0)");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(condition_of("  OWNER = 'O''BRIEN; --' or Closing_Time IS NULL", SV_STATES_COLUMNS,
                         &status),
            "(OWNER = 'O''BRIEN; --' or Closing_Time IS NULL)");
  EXPECT_EQ(status, 0);
  for (const char *empty : {static_cast<const char *>(nullptr), "", "  \t"}) {
    EXPECT_EQ(condition_of(empty, SV_STATES_COLUMNS, &status), "<none>");
    EXPECT_EQ(status, 0);
  }
}

TEST(ListConditions, AnythingButOneConditionOnTheColumnsIsRefused)
{
  const Case accepted[] = {
      {"1=1", 0},
      {"state_id IN (1, 2, 3) AND NOT (lineage_name BETWEEN 0 AND 9)", 0},
      {"parent_state_id <> -1", 0},
      {"owner LIKE 'A!_%' ESCAPE '!'", 0},
      {"creation_time >= 0.5", 0},
  };
  const Case refused[] = {
      {"1=1; drop table x", -66},
      {"state_id > 0 -- comment", -66},
      {"state_id > 0 /* comment */", -66},
      {"(state_id > 0", -66},
      {"state_id > 0)", -66},
      {"owner = 'open", -66},
      {"state_id IN (SELECT state_id FROM vlm.states)", -66},
      {"password = 'x'", -66},
      {"\"state_id\" = 1", -66},
      {"state_id = 1 UNION SELECT 1", -66},
      {"name = 'x'", -66}, // a versions column, not a states one
  };
  for (const auto &cases : {std::vector<Case>(std::begin(accepted), std::end(accepted)),
                            std::vector<Case>(std::begin(refused), std::end(refused))}) {
    for (const Case &test : cases) {
      SCOPED_TRACE(test.clause);
      VL_ERROR_CODE status = 1;
      condition_of(test.clause, SV_STATES_COLUMNS, &status);
      EXPECT_EQ(status, test.status);
    }
  }
  VL_ERROR_CODE status = 1;
  condition_of("name = 'x' AND parent_version_id IS NULL", SV_VERSIONS_COLUMNS, &status);
  EXPECT_EQ(status, 0);
}

} // namespace

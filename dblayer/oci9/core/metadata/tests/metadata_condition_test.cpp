// The check that keeps a caller's condition one condition.
#include <gtest/gtest.h>

#include "core/metadata/metadata_condition.h"

TEST(MetadataCondition, OneConditionPassesAndAnythingMoreIsRefused)
{
  const struct {
    const char *condition;
    int32_t status;
  } cases[] = {
      {"property = 'a'", 0},
      {"(a = 1 OR b = 2) AND c IN (1, 2)", 0},
      {"name = 'x;y -- z /* w */ (('", 0},
      {"name = 'it''s'", 0},
      {"\"Odd;Name\" = 1", 0},
      {"", 0},
      {"1 = 1; DROP TABLE x", -42},
      {"a = 1 -- rest", -42},
      {"a = 1 /* rest", -42},
      {"a = 1 */", -42},
      {"(a = 1", -42},
      {"a = 1)", -42},
      {") OR (", -42},
      {"a = 'open", -42},
      {"a = 'it''s", -42},
      {"\"open = 1", -42},
  };
  for (const auto &c : cases)
    EXPECT_EQ(db_metadata_condition_check(c.condition), c.status) << c.condition;
}

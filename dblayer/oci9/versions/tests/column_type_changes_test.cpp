// The numeric type changes a registered column's Oracle size allows.
#include <gtest/gtest.h>

#include "versions/registry/column_registry.h"

namespace
{

TEST(ColumnTypeChanges, ByOracleSizeAndDecimals)
{
  const struct {
    int32_t from, to, decimals, oracle_size, size;
    bool allowed;
  } cases[] = {
      {1, 2, 0, 5, 0, true},    {2, 1, 0, 5, 0, true},   {4, 1, 0, 5, 0, false},
      {4, 2, 0, 5, 0, false},   {1, 11, 0, 5, 0, true},  {2, 4, 0, 10, 0, true},
      {1, 2, 0, 10, 0, false},  {2, 1, 0, 10, 0, false}, {4, 11, 0, 19, 0, true},
      {2, 11, 0, 19, 0, false}, {11, 4, 0, 12, 0, true}, {3, 4, 0, 12, 0, false},
      {11, 2, 0, 19, 0, true},  {2, 11, 0, 38, 0, true}, {4, 11, 0, 38, 0, false},
      {11, 2, 0, 38, 0, true},  {4, 2, 0, 38, 0, false}, {11, 3, 0, 38, 0, true},
      {2, 4, 0, 20, 0, false},  {3, 4, 2, 12, 7, true},  {4, 3, 2, 12, 7, true},
      {2, 4, 2, 12, 7, false},  {4, 11, 2, 12, 7, true}, {3, 4, 2, 12, 8, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(db_column_type_change_allowed(c.from, c.to, c.decimals, c.oracle_size, c.size),
              c.allowed)
        << c.from << "->" << c.to << " decimals " << c.decimals << " size " << c.oracle_size;
  }
}

} // namespace

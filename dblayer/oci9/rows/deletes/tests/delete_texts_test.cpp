// The id batch clause and the status of a failed delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "rows/deletes/deletes.h"

namespace
{

TEST(IdBatchClause, ListsTheIdsInOrderWithoutBlanks)
{
  const int32_t ids[] = {12, -3, 2147483647, 5};
  EXPECT_EQ(db_id_batch_clause("OBJECTID", ids, 4), "OBJECTID IN (12,-3,2147483647,5)");
  EXPECT_EQ(db_id_batch_clause("OBJECTID", ids, 1), "OBJECTID IN (12)");

  std::vector<int32_t> many(150);
  std::iota(many.begin(), many.end(), 1000000000);
  const std::string clause =
      db_id_batch_clause("A_COLUMN_NAME_OF_31_CHARACTERS_", many.data(), 150);
  EXPECT_EQ(clause.find(' ', std::strlen("A_COLUMN_NAME_OF_31_CHARACTERS_ IN (")),
            std::string::npos);
  EXPECT_EQ(std::count(clause.begin(), clause.end(), ','), 149);
  EXPECT_EQ(clause.back(), ')');
}

TEST(DeleteErrorStatus, MapsTheOracleErrorAndRecordsOnlySome)
{
  struct Case {
    int32_t ora;
    int32_t status;
    bool recorded;
  };
  const Case cases[] = {
      {920, -42, true}, {904, -38, false}, {942, -37, false}, {1031, -25, false}, {1, -51, true}};
  for (const Case &c : cases) {
    DB_STREAM stream{};
    DB_ORA_ERROR error{};
    error.code = c.ora;
    std::snprintf(error.text, sizeof error.text, "ORA-%05d: failure", c.ora);
    EXPECT_EQ(db_delete_error_status(&stream, error), c.status) << c.ora;
    EXPECT_EQ(stream.error.ext_error, c.recorded ? c.ora : 0) << c.ora;
  }
}

} // namespace

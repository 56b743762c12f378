// How index rows are cut into executes and texts into pieces.
#include <gtest/gtest.h>

#include "xml/writes/index_rows.h"

namespace
{

TEST(IndexBatches, RowsPerExecuteFollowTheWidestText)
{
  const struct {
    int32_t max_text;
    int32_t rows;
  } cases[] = {{0, 100},      {2, 100},     {1000, 100}, {1001, 99},
               {60002, 1},    {65534, 1},   {65536, 1},  {200002, 1}};
  for (const auto &c : cases)
    EXPECT_EQ(db_xml_index_batch_rows(c.max_text), c.rows) << c.max_text;
}

TEST(IndexBatches, LongTextsGoInPiecesOfAHundredThousandBytes)
{
  EXPECT_EQ(db_xml_text_pieces(200002), (std::vector<int32_t>{100000, 100000, 2}));
  EXPECT_EQ(db_xml_text_pieces(100000), (std::vector<int32_t>{100000}));
  EXPECT_EQ(db_xml_text_pieces(65536), (std::vector<int32_t>{65536}));
}

} // namespace

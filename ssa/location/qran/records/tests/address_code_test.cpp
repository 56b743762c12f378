#include "records/address_code.h"

#include <gtest/gtest.h>

namespace
{

uint32_t Code(uint32_t kind, uint32_t fields)
{
  return kind << 29 | fields;
}

uint32_t Field(int32_t value, int first, int last)
{
  const uint32_t mask = (1u << (last - first + 1)) - 1;
  return (static_cast<uint32_t>(value) & mask) << first;
}

TEST(QranAddressCode, Kinds)
{
  struct Case {
    const char *name;
    uint32_t code;
    AddressRanges ranges;
  } cases[] = {
      {"hundred ascending", Code(1, Field(12, 0, 19) | 1u << 27 | 1u << 28),
       {1201, 1299, 1200, 1298}},
      {"hundred descending", Code(1, Field(12, 0, 19)), {1299, 1201, 1298, 1200}},
      {"hundred spanning two more", Code(1, Field(12, 0, 19) | Field(2, 20, 26) | 1u << 27),
       {1201, 1499, 1498, 1200}},
      {"same start", Code(2, Field(50, 0, 12) | Field(3, 15, 21) | Field(5, 22, 28)),
       {101, 107, 100, 110}},
      {"same start descending",
       Code(2, Field(50, 0, 12) | 1u << 13 | Field(3, 15, 21) | Field(5, 22, 28)),
       {95, 101, 90, 100}},
      {"same start negated", Code(2, Field(50, 0, 12) | 1u << 14 | Field(3, 15, 21)),
       {101, 95, 100, 100}},
      {"same span negative", Code(3, Field(50, 0, 16) | Field(-5, 17, 28)), {101, 91, 100, 90}},
      {"hundred with spans", Code(4, Field(3, 0, 6) | Field(4, 9, 18) | Field(-2, 19, 28)),
       {301, 309, 300, 296}},
      {"hundred plus 98 descending",
       Code(4, Field(3, 0, 6) | 1u << 7 | 1u << 8 | Field(4, 9, 18) | Field(2, 19, 28)),
       {391, 399, 394, 398}},
      {"right side only", Code(5, Field(60, 0, 15) | Field(4, 16, 27)), {0, 0, 120, 128}},
      {"left side only", Code(5, Field(60, 0, 15) | Field(-4, 16, 27) | 1u << 28),
       {121, 113, 0, 0}},
      {"within a hundred",
       Code(6, Field(2, 0, 4) | Field(1, 5, 10) | Field(2, 11, 16) | Field(30, 17, 22) |
                   Field(40, 23, 28)),
       {203, 261, 204, 280}},
      {"within a hundred from 1700", Code(7, Field(1, 5, 10)), {1703, 1701, 1700, 1700}},
  };
  for (const Case &c : cases) {
    AddressRanges ranges;
    ASSERT_TRUE(GetAddr(c.code, ranges)) << c.name;
    EXPECT_EQ(ranges.left_from, c.ranges.left_from) << c.name;
    EXPECT_EQ(ranges.left_to, c.ranges.left_to) << c.name;
    EXPECT_EQ(ranges.right_from, c.ranges.right_from) << c.name;
    EXPECT_EQ(ranges.right_to, c.ranges.right_to) << c.name;
  }
}

TEST(QranAddressCode, BadAddressEntryLeavesTheRanges)
{
  AddressRanges ranges{1, 2, 3, 4};
  EXPECT_FALSE(GetAddr(Code(0, 7), ranges));
  EXPECT_EQ(ranges.left_from, 1);
  EXPECT_EQ(ranges.right_to, 4);
}

TEST(QranAddressCode, SignedFields)
{
  EXPECT_EQ(GetValueLONG(Field(-5, 17, 28), 17, 28), -5);
  EXPECT_EQ(GetValueLONG(Field(2047, 17, 28), 17, 28), 2047);
  EXPECT_EQ(GetValueLONG(Field(-2048, 17, 28), 17, 28), -2048);
  EXPECT_EQ(GetValueLONG(0xFFFFFFFFu, 0, 31), -1);
}

} // namespace

// Gtypes normalised and elements the system does not read dropped.
#include <gtest/gtest.h>

#include <vector>

#include "layers/sdo/sdo_geometry_read.h"

namespace
{

TEST(SdoGtype, NormalisedToTheElementKind)
{
  struct Case {
    int32_t gtype, release, kind;
  };
  for (const Case &c : {Case{2001, 12, 1}, Case{3302, 12, 2}, Case{4402, 12, 2}, Case{4302, 12, 2},
                        Case{3003, 12, 3}, Case{4007, 12, 7}, Case{3306, 12, 6}, Case{2004, 12, 4},
                        Case{3302, 6, 3302}, Case{5, 12, 5}, Case{3301, 7, 1}}) {
    EXPECT_EQ(db_sqltype_normalize_gtype(c.gtype, c.release), c.kind) << c.gtype;
  }
}

TEST(SdoElements, TypeZeroBetweenTwoLinesDisappears)
{
  std::vector<sdoTRIPLET> elements = {{1, 2, 1}, {5, 0, 7}, {11, 2, 1}};
  std::vector<double> ordinates = {0, 0, 1, 1, 9, 9, 9, 9, 9, 9, 2, 2, 3, 3};
  ASSERT_EQ(db_sqltype_drop_unread_elements(2, &elements, &ordinates), 0);
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].offset, 1);
  EXPECT_EQ(elements[1].offset, 5);
  EXPECT_EQ(elements[1].etype, 2);
  EXPECT_EQ(ordinates, (std::vector<double>{0, 0, 1, 1, 2, 2, 3, 3}));
}

TEST(SdoElements, OffsetsOutsideTheOrdinatesAreRefused)
{
  const std::vector<std::vector<sdoTRIPLET>> bad = {
      {{0, 2, 1}}, {{1, 2, 1}, {9, 2, 1}}, {{5, 2, 1}, {1, 2, 1}}, {{2, 2, 1}}};
  for (const auto &elements : bad) {
    std::vector<sdoTRIPLET> copy = elements;
    std::vector<double> ordinates = {0, 0, 1, 1, 2, 2};
    EXPECT_EQ(db_sqltype_drop_unread_elements(2, &copy, &ordinates), -27);
  }
}

} // namespace

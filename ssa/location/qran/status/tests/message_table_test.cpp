#include "status/message_table.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(QranMessageTable, TextsOfCodesAndFeatureClasses)
{
  struct Case {
    int32_t id;
    const char *text;
  };
  const Case cases[] = {
      {1, "Unknown error"},
      {24, "Vialto database file invalid or corrupt"},
      {51, "Error executing Geocode request"},
      {52, "Road, major and minor categories unknown"},
      {52 + 59, "Railroad, major and minor categories unknown"},
      {52 + 190, "Feature not yet classified"},
  };
  for (const Case &c : cases) {
    char buffer[256];
    EXPECT_EQ(LoadString(nullptr, c.id, buffer, sizeof buffer), 0) << c.id;
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST(QranMessageTable, IdsWithoutTextGiveEmptyTextAndOne)
{
  for (int32_t id : {0, 3, 6, 7, 8, 12, 31, 39, 40, 243, -1}) {
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(LoadString(nullptr, id, buffer, sizeof buffer), 1) << id;
    EXPECT_STREQ(buffer, "");
  }
}

TEST(QranMessageTable, CopiesAreCutToTheBuffer)
{
  char buffer[6];
  EXPECT_EQ(LoadString(nullptr, 1, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "Unkno");
  EXPECT_EQ(LoadString(nullptr, 1, buffer, 0), 0);
}

} // namespace

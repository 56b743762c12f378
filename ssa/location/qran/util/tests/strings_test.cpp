#include "util/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(QranStrings, TrimRemovesOuterWhiteSpace)
{
  for (auto [text, trimmed] : {std::pair{"  a b  ", "a b"}, std::pair{"   ", ""}, std::pair{"", ""},
                               std::pair{"\tx\n", "x"}}) {
    std::string buffer = text;
    EXPECT_STREQ(Trim(buffer.data()), trimmed);
  }
}

TEST(QranStrings, StripQuotasSkipsAndCutsQuotes)
{
  std::string buffer = "\"quoted\"";
  char *text = buffer.data();
  StripQuotas(text);
  EXPECT_STREQ(text, "quoted");
  buffer = "\"";
  text = buffer.data();
  StripQuotas(text);
  EXPECT_STREQ(text, "");
}

TEST(QranStrings, GetKeywordNeedsTheEqualsSign)
{
  const char *list[] = {"PATHS=x", "PATH=y", "PATH=z"};
  EXPECT_EQ(GetKeyword("PATH", 3, list), "y");
  EXPECT_EQ(GetKeyword("PATHS", 3, list), "x");
  EXPECT_EQ(GetKeyword("path", 3, list), std::nullopt);
  EXPECT_EQ(GetKeyword("PATH", 1, list), std::nullopt);
}

TEST(QranStrings, AnsiUpperBuffStopsAtTheLength)
{
  std::string text = "abc-def";
  AnsiUpperBuff(text.data(), 5);
  EXPECT_EQ(text, "ABC-Def");
}

} // namespace

// Texts copied into fixed fields: cut to fit, always ended, nothing written
// past the field.
#include <gtest/gtest.h>

#include <cstring>

#include "core/copy_text.h"

namespace
{

TEST(CopyText, CutToTheFieldAndEnded)
{
  const struct {
    const char *text;
    size_t size;
    const char *expected;
  } cases[] = {
      {"abc", 8, "abc"}, {"abcdef", 4, "abc"}, {"abcd", 4, "abc"},
      {"abc", 4, "abc"}, {"", 1, ""},          {"x", 1, ""},
  };
  for (const auto &c : cases) {
    char buffer[10];
    std::memset(buffer, '#', sizeof buffer);
    db_copy_text(buffer, c.size, c.text);
    EXPECT_STREQ(buffer, c.expected) << c.text << " into " << c.size;
    for (size_t i = c.size; i < sizeof buffer; ++i)
      EXPECT_EQ(buffer[i], '#') << c.text << ": byte " << i << " past the field was written";
  }
}

} // namespace

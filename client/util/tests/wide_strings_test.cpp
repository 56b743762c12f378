#include "vlm_wstring.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Units = std::vector<uint16_t>;

TEST(WideStrings, CountTreatsSurrogatePairsAsOneCharacter)
{
  const Units text = {0xD83D, 0xDE00, u'a', 0};
  const Units lone_high = {0xD83D, u'a', 0};
  struct Case {
    const Units *text;
    int32_t units;
    int32_t characters;
  };
  const Case cases[] = {
      {&text, -1, 2}, {&text, 1, 1}, {&text, 2, 1},  {&text, 3, 2},
      {&text, 4, 3},  {&text, 0, 0}, {&text, -2, 0}, {&lone_high, -1, 2},
  };
  for (const auto &c : cases)
    EXPECT_EQ(VLS_wstrcount(c.text->data(), c.units), c.characters) << c.units;
  EXPECT_EQ(VLS_wstrcount(nullptr, -1), 0);
}

TEST(WideStrings, RemoveTrailingBlanksKeepsTheFirstUnit)
{
  struct Case {
    Units text;
    Units expected;
  };
  const Case cases[] = {
      {{u' ', u' ', u' ', 0}, {u' ', 0}},
      {{u'x', u' ', u' ', 0}, {u'x', 0}},
      {{u'x', u' ', u'y', 0}, {u'x', u' ', u'y', 0}},
      {{0}, {0}},
  };
  for (auto c : cases) {
    VLS_wstr_remove_trailing_blank(c.text.data());
    EXPECT_EQ(Units(c.text.begin(), c.text.begin() + VLS_wstrlen(c.text.data()) + 1), c.expected);
  }
}

TEST(WideStrings, StorageOrderIsBigEndian)
{
  Units text = {0x0041, 0x20AC, 0};
  VLS_wstr_to_storage(text.data(), 2);
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0x41);
  EXPECT_EQ(bytes[2], 0x20);
  EXPECT_EQ(bytes[3], 0xAC);
  VLS_wstr_from_storage(text.data(), 2);
  EXPECT_EQ(text, (Units{0x0041, 0x20AC, 0}));
  VLS_wstr_to_storage(text.data(), 0);
  EXPECT_EQ(text[0], 0x0041);
}

TEST(WideStrings, LengthAndCopy)
{
  const Units source = {u'a', 0xD83D, 0xDE00, 0};
  Units target(5, 0xFFFF);
  EXPECT_EQ(VLS_wstrcpy(target.data(), source.data()), target.data());
  EXPECT_EQ(Units(target.begin(), target.begin() + 4), source);
  EXPECT_EQ(target[4], 0xFFFF);
  EXPECT_EQ(VLS_wstrlen(source.data()), 3);
}

} // namespace

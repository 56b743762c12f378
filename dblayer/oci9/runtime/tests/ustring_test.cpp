#include "vlm_ustring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// UTF-16 text with its terminating zero.
std::vector<uint16_t> w(std::u16string_view text)
{
  std::vector<uint16_t> units(text.begin(), text.end());
  units.push_back(0);
  return units;
}

TEST(WideStrings, NextCharacterStepsOverSurrogatePairsOnly)
{
  const auto pair = w(u"\U0001F600x");
  EXPECT_EQ(VLS_wnextchar(pair.data()), pair.data() + 2);
  const auto plain = w(u"ab");
  EXPECT_EQ(VLS_wnextchar(plain.data()), plain.data() + 1);
  const std::vector<uint16_t> lone_high_at_end = {0xD83D, 0};
  EXPECT_EQ(VLS_wnextchar(lone_high_at_end.data()), lone_high_at_end.data() + 1);
  const std::vector<uint16_t> high_then_letter = {0xD83D, 'a', 0};
  EXPECT_EQ(VLS_wnextchar(high_then_letter.data()), high_then_letter.data() + 1);
}

TEST(WideStrings, CaseMappingReportsTheSizeItNeeds)
{
  const auto source = w(u"stra\u00dfe"); // upper-cases to "STRASSE"
  uint16_t dest[16];
  int32_t capacity = 4;
  EXPECT_EQ(VLS_wtoupper(dest, &capacity, source.data()), -393);
  EXPECT_EQ(capacity, 8) << "seven units and the terminating zero";
  capacity = 7;
  EXPECT_EQ(VLS_wtoupper(dest, &capacity, source.data()), -393) << "no room for the zero";
  EXPECT_EQ(capacity, 8);
  EXPECT_EQ(VLS_wtoupper(dest, &capacity, source.data()), VL_SUCCESS);
  EXPECT_EQ(VLS_wstrcmp(dest, w(u"STRASSE").data()), 0);

  capacity = 16;
  EXPECT_EQ(VLS_wtolower(dest, &capacity, w(u"\u0130X").data()), VL_SUCCESS);
  EXPECT_EQ(VLS_wstrcmp(dest, w(u"i\u0307x").data()), 0) << "root locale, not Turkish";
}

TEST(WideStrings, ComparisonsAgainstWideAndNarrowText)
{
  const auto name = w(u"Owner.Parcels");
  EXPECT_EQ(VLS_wa_strcmp(name.data(), "Owner.Parcels"), 0);
  EXPECT_LT(VLS_wa_strcmp(name.data(), "Owner.Roads"), 0);
  EXPECT_EQ(VLS_wa_strncmp(name.data(), "Owner.Roads", 6), 0);
  EXPECT_NE(VLS_wa_strncmp(name.data(), "Owner.Roads", 7), 0);
  EXPECT_EQ(VLS_wa_strcasecmp(name.data(), "OWNER.PARCELS"), 0);
  EXPECT_EQ(VLS_wa_strncasecmp(name.data(), "OWNER.P", 7), 0);
  EXPECT_EQ(VLS_wstrcasecmp(name.data(), w(u"oWNER.pARCELS").data()), 0);
  EXPECT_EQ(VLS_wstrncasecmp(name.data(), w(u"OWNERS").data(), 5), 0);
  EXPECT_GT(VLS_wstrcmp(w(u"\uFF21").data(), w(u"\U0001F600").data()), 0)
      << "code unit order puts the surrogate pair first";
  EXPECT_EQ(VLS_wstrncmp(name.data(), w(u"Owner.Roads").data(), 6), 0);

  // A narrow operand longer than the stack buffer goes through the heap.
  const std::string long_name(400, 'n');
  const auto long_wide = w(std::u16string(400, u'N'));
  EXPECT_EQ(VLS_wa_strcasecmp(long_wide.data(), long_name.c_str()), 0);
}

TEST(WideStrings, SearchFindsWideAndNarrowNeedles)
{
  const auto text = w(u"a\U0001F600b.c");
  EXPECT_EQ(VLS_wa_strchr(text.data(), '.'), text.data() + 4);
  EXPECT_EQ(VLS_wa_strchr(text.data(), 'z'), nullptr);
  EXPECT_EQ(VLS_wa_strstr(text.data(), "b.c"), text.data() + 3);
  EXPECT_EQ(VLS_wa_strstr(text.data(), "cb"), nullptr);
  EXPECT_EQ(VLS_wstrstr(text.data(), w(u"\U0001F600").data()), text.data() + 1);
}

TEST(WideStrings, CopyAppendAndFill)
{
  uint16_t dest[32] = {};
  EXPECT_EQ(VLS_wa_strcpy(dest, "layer"), dest);
  EXPECT_EQ(VLS_wa_strcat(dest, "_1"), dest);
  EXPECT_EQ(VLS_wa_strcmp(dest, "layer_1"), 0);
  EXPECT_EQ(VLS_wa_strncat(dest, "abc", 2), dest);
  EXPECT_EQ(VLS_wa_strcmp(dest, "layer_1ab"), 0);
  EXPECT_EQ(VLS_wa_strncat(dest, "", 5), nullptr);
  EXPECT_EQ(VLS_wa_strncat(dest, "abc", 0), nullptr);
  EXPECT_EQ(VLS_wa_strcmp(dest, "layer_1ab"), 0) << "nothing appended";
  EXPECT_EQ(VLS_wstrcat(dest, w(u"!").data()), dest);
  EXPECT_EQ(VLS_wstrncat(dest, w(u"xyz").data(), 1), dest);
  EXPECT_EQ(VLS_wa_strcmp(dest, "layer_1ab!x"), 0);

  char narrow[32];
  EXPECT_EQ(VLS_aw_strcpy(narrow, dest), narrow);
  EXPECT_STREQ(narrow, "layer_1ab!x");

  uint16_t copy[8];
  VLS_wmemset(copy, 0xFFFF, 8);
  VLS_wa_strncpy(copy, "abcdef", 3);
  EXPECT_EQ(copy[2], 'c');
  EXPECT_EQ(copy[3], 0xFFFF) << "a counted copy that fills n units adds no zero";
  VLS_wstrncpy(copy, w(u"xy").data(), 8);
  EXPECT_EQ(VLS_wa_strcmp(copy, "xy"), 0);

  VLS_wa_memset(copy, '*', 7);
  copy[7] = 0;
  EXPECT_EQ(VLS_wa_strcmp(copy, "*******"), 0);
}

TEST(WideStrings, Utf8RoundTripAndItsFailures)
{
  const auto text = w(u"Gr\u00fc\u00dfe \U0001F600");
  char utf8[32];
  int32_t capacity = sizeof utf8;
  ASSERT_EQ(VLS_wstrtoUTF8(utf8, &capacity, text.data(), -1), VL_SUCCESS);
  EXPECT_STREQ(utf8, "Gr\xC3\xBC\xC3\x9F"
                     "e \xF0\x9F\x98\x80");

  uint16_t back[16];
  capacity = 16;
  ASSERT_EQ(VLS_wstrfromUTF8(back, &capacity, utf8, -1), VL_SUCCESS);
  EXPECT_EQ(VLS_wstrcmp(back, text.data()), 0);

  capacity = 0;
  EXPECT_EQ(VLS_wstrtoUTF8(nullptr, &capacity, text.data(), -1), -393);
  EXPECT_EQ(capacity, 13) << "twelve bytes and the terminating zero";
  capacity = 12;
  EXPECT_EQ(VLS_wstrtoUTF8(utf8, &capacity, text.data(), -1), -393);
  EXPECT_EQ(capacity, 13);

  capacity = 16;
  EXPECT_EQ(VLS_wstrfromUTF8(back, &capacity, "bad \xC3(", -1), -394);
  const std::vector<uint16_t> lone_surrogate = {'a', 0xD800, 0};
  capacity = sizeof utf8;
  EXPECT_EQ(VLS_wstrtoUTF8(utf8, &capacity, lone_surrogate.data(), -1), -394);
}

} // namespace

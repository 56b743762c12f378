#include "codepage_fixture.h"
#include "vlm_codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

CODEPAGE_INFO codepage(int32_t number, int32_t width)
{
  CODEPAGE_INFO info{};
  info.number = number;
  info.width = width;
  return info;
}

TEST(LeadBytes, FollowTheCodepageWidth)
{
  const CODEPAGE_INFO latin1 = codepage(CODEPAGE_88591, 1);
  const CODEPAGE_INFO sjis = codepage(CODEPAGE_SJIS, 2);
  const CODEPAGE_INFO euc = codepage(CODEPAGE_JPN_EUC, 2);
  const CODEPAGE_INFO tw = codepage(CODEPAGE_TW_EUC, 4);
  const struct {
    const CODEPAGE_INFO *cp;
    unsigned char byte;
    unsigned char next;
    int32_t expected;
  } cases[] = {
      {&latin1, 0xE9, 0x41, 0}, {&sjis, 'a', 0x00, 0},  {&sjis, 0x88, 0x9F, 1},
      {&sjis, 0xA0, 0x00, 0},   {&sjis, 0xDF, 0x00, 0}, {&euc, 0xB1, 0xA1, 1},
      {&tw, 0x8E, 0xA2, 2},     {&tw, 0x8E, 0xAE, 2},   {&tw, 0x8E, 0xA1, 1},
      {&tw, 0xC4, 0xE3, 1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CODEPAGE_isleadbyte(c.cp, c.byte, c.next), c.expected)
        << c.cp->number << " " << int(c.byte);
  }
}

TEST(NarrowCaseMapping, ChangesOnlySingleByteLetters)
{
  const CODEPAGE_INFO latin1 = codepage(CODEPAGE_88591, 1);
  const CODEPAGE_INFO sjis = codepage(CODEPAGE_SJIS, 2);
  const CODEPAGE_INFO euc = codepage(CODEPAGE_JPN_EUC, 2);
  const CODEPAGE_INFO tw = codepage(CODEPAGE_TW_EUC, 4);
  const struct {
    const CODEPAGE_INFO *cp;
    std::string text;
    std::string upper;
    std::string lower;
  } cases[] = {
      {&latin1, "owner.Table_1", "OWNER.TABLE_1", "owner.table_1"},
      // EUC-JP: both bytes of every two-byte character stay.
      {&euc,
       "ab\xB0\xA1"
       "c",
       "AB\xB0\xA1"
       "C",
       "ab\xB0\xA1"
       "c"},
      // Shift_JIS trail bytes can be ASCII letters: 0x83 0x61 and 0x83 0x41 stay whole.
      {&sjis, "t\x83\x61x\x83\x41", "T\x83\x61X\x83\x41", "t\x83\x61x\x83\x41"},
      // Half-width katakana are single bytes.
      {&sjis, "\xB1q\xDFQ", "\xB1Q\xDFQ", "\xB1q\xDFq"},
      // EUC-TW four-byte characters are skipped whole.
      {&tw, "\x8E\xA2\xA1\xA1z\xC4\xE3z", "\x8E\xA2\xA1\xA1Z\xC4\xE3Z",
       "\x8E\xA2\xA1\xA1z\xC4\xE3z"},
      // A character cut off by the end of the text does not run past it.
      {&sjis, "a\x88", "A\x88", "a\x88"},
      {&tw, "a\x8E\xA2", "A\x8E\xA2", "a\x8E\xA2"},
  };
  for (const auto &c : cases) {
    std::string upper = c.text;
    std::string lower = c.text;
    EXPECT_EQ(VLS_ToUpper(upper.data(), c.cp), upper.data());
    EXPECT_EQ(upper, c.upper) << c.text;
    VLS_ToLower(lower.data(), c.cp);
    EXPECT_EQ(lower, c.lower) << c.text;
  }
}

using ClientCaseMapping = CodepageHome;

TEST_F(ClientCaseMapping, MapsClientTextThroughTheNativeCodepage)
{
  CODEPAGE cp;
  ASSERT_EQ(CODEPAGE_svrcpginit("X.JA16EUC", native_for("ja_JP.SJIS"), 1, &cp), VL_SUCCESS);
  ASSERT_EQ(cp.convert, 1);
  // EUC-JP text becomes Shift_JIS with trail byte 'a' (0x83 0x61) before
  // upper-casing; the trail byte must survive the round trip.
  char text[16] = "x\xA5\xC2y";
  EXPECT_EQ(VLS_CpgToUpper(text, sizeof text, &cp), text);
  EXPECT_STREQ(text, "X\xA5\xC2Y");
  VLS_CpgToLower(text, sizeof text, &cp);
  EXPECT_STREQ(text, "x\xA5\xC2y");

  CODEPAGE plain;
  ASSERT_EQ(CODEPAGE_svrcpginit("X.WE8ISO8859P1", native_for("en_US"), 1, &plain), VL_SUCCESS);
  char name[16] = "vlm.layers";
  VLS_CpgToUpper(name, sizeof name, &plain);
  EXPECT_STREQ(name, "VLM.LAYERS");
}

} // namespace

#include "runtime/codepage_convert.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <iconv.h>

namespace
{

// The system's conversion of a whole text, or nothing when it fails.
bool iconv_convert(const char *from, const char *to, const std::string &text, std::string &out)
{
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  std::string in_copy = text;
  char buffer[256];
  char *in = in_copy.data();
  size_t in_left = in_copy.size();
  char *o = buffer;
  size_t o_left = sizeof buffer;
  const bool ok = iconv(cd, &in, &in_left, &o, &o_left) != static_cast<size_t>(-1);
  iconv_close(cd);
  out.assign(buffer, static_cast<size_t>(o - buffer));
  return ok;
}

using Converter = VL_ERROR_CODE (*)(char *, int32_t, const int32_t *);

// Converts text in a buffer of `size` bytes.
std::string convert(Converter converter, const std::string &text, int32_t size = 256)
{
  std::string buffer(static_cast<size_t>(size), '\0');
  text.copy(buffer.data(), buffer.size() - 1);
  EXPECT_EQ(converter(buffer.data(), size, nullptr), VL_SUCCESS);
  return buffer.c_str();
}

TEST(JapaneseConversion, AgreesWithIconvOverJisX0208)
{
  int compared = 0;
  for (int row = 0x21; row <= 0x74; ++row) {
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const std::string euc = {static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)};
      std::string sjis;
      if (!iconv_convert("EUC-JP", "SHIFT_JIS", euc, sjis)) {
        continue; // unassigned in JIS X 0208
      }
      ASSERT_EQ(convert(db_cpg_eucjp_to_sjis, euc), sjis) << std::hex << row << " " << cell;
      ASSERT_EQ(convert(db_cpg_sjis_to_eucjp, sjis), euc) << std::hex << row << " " << cell;
      ++compared;
    }
  }
  EXPECT_GT(compared, 6800); // JIS X 0208 holds 6879 characters
}

TEST(JapaneseConversion, HalfWidthKatakanaAndAsciiAgreeWithIconv)
{
  std::string sjis = "Ab1 ";
  for (int c = 0xA1; c <= 0xDF; ++c) {
    sjis.push_back(static_cast<char>(c));
  }
  std::string euc;
  ASSERT_TRUE(iconv_convert("SHIFT_JIS", "EUC-JP", sjis, euc));
  EXPECT_EQ(convert(db_cpg_sjis_to_eucjp, sjis, 200), euc);
  EXPECT_EQ(convert(db_cpg_eucjp_to_sjis, euc), sjis);
}

TEST(JapaneseConversion, CharactersOutsideJisX0208BecomeQuestionMarks)
{
  const struct {
    Converter converter;
    std::string in;
    std::string out;
  } cases[] = {
      {db_cpg_sjis_to_eucjp, "a\xF0\x40z", "a?z"},     // user-defined area
      {db_cpg_sjis_to_eucjp, "a\x88", "a?"},           // lead byte cut off
      {db_cpg_sjis_to_eucjp, "\x88 b", "? b"},         // lead byte without trail byte
      {db_cpg_eucjp_to_sjis, "a\x8F\xB0\xA1z", "a?z"}, // JIS X 0212
      {db_cpg_eucjp_to_sjis, "a\xF5\xA1z", "a?z"},     // user-defined rows
      {db_cpg_eucjp_to_sjis, "a\xB0", "a?"},           // lead byte cut off
  };
  for (const auto &c : cases) {
    EXPECT_EQ(convert(c.converter, c.in), c.out) << c.in;
  }
}

TEST(JapaneseConversion, OutputIsCutAtACharacterBoundaryToFitTheBuffer)
{
  // Three half-width katakana grow to six bytes; a 6-byte buffer keeps two.
  EXPECT_EQ(convert(db_cpg_sjis_to_eucjp, "\xB1\xB2\xB3", 6), "\x8E\xB1\x8E\xB2");
  EXPECT_EQ(convert(db_cpg_sjis_to_eucjp, "\xB1\xB2\xB3", 7), "\x8E\xB1\x8E\xB2\x8E\xB3");
}

TEST(ChineseConversion, AgreesWithIconvBothWays)
{
  ASSERT_TRUE(db_cpg_iconv_available());
  // "中文" and a character of CNS 11643 plane 2, which EUC-TW writes in four bytes.
  const std::string big5 = "x\xA4\xA4\xA4\xE5\xC9\x40";
  std::string euc_tw;
  ASSERT_TRUE(iconv_convert("BIG5-HKSCS", "EUC-TW", big5, euc_tw));
  EXPECT_EQ(euc_tw.size(), 9u);
  EXPECT_EQ(convert(db_cpg_big5hkscs_to_euctw, big5), euc_tw);
  EXPECT_EQ(convert(db_cpg_euctw_to_big5hkscs, euc_tw), big5);
}

TEST(ChineseConversion, MissingAndBrokenCharactersBecomeQuestionMarks)
{
  // 0x8840 is a Hong Kong stroke that EUC-TW lacks; 0xA4 alone is cut off.
  EXPECT_EQ(convert(db_cpg_big5hkscs_to_euctw, "a\x88\x40z"), "a?z");
  EXPECT_EQ(convert(db_cpg_big5hkscs_to_euctw, "a\xA4"), "a?");
  // The plane-2 character needs four bytes: a 5-byte buffer holds "x" and no more.
  EXPECT_EQ(convert(db_cpg_big5hkscs_to_euctw, "x\xC9\x40", 5), "x");
}

TEST(TableConversion, MapsBytesFrom128OnAndStopsAtTheBufferEnd)
{
  int32_t table[CODEPAGE_TABLE_SIZE];
  for (int i = 0; i < CODEPAGE_TABLE_SIZE; ++i) {
    table[i] = '?';
  }
  table[0xE9 - 0x80] = 0x82;
  char text[] = "caf\xE9 \xC0\xE9";
  db_cpg_convert_table(text, 5, table);
  EXPECT_STREQ(text, "caf\x82 \xC0\xE9") << "bytes past the given size stay";
  db_cpg_convert_table(text, sizeof text, table);
  EXPECT_STREQ(text, "caf? ?\x82");
}

} // namespace

#include "vlm_codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

struct LangCase {
  const char *lang; // null: unset
  int32_t number;
  const char *name;
  int32_t width;
};

CODEPAGE_INFO native_for(const char *lang)
{
  if (lang == nullptr) {
    unsetenv("LANG");
  } else {
    setenv("LANG", lang, 1);
  }
  CODEPAGE_INFO info{};
  CODEPAGE_get(&info, 1);
  return info;
}

TEST(NativeCodepage, FollowsLang)
{
  const LangCase cases[] = {
      {nullptr, 7, "88591", 1},
      {"", 7, "88591", 1},
      {"C", 7, "88591", 1},
      {"en_US", 7, "88591", 1},
      {"american", 7, "88591", 1},
      {"ja_JP.eucJP", 5, "jpn_euc", 2},
      {"ja_JP.SJIS", 4, "sjis", 2},
      {"JA_jp.sjis", 4, "sjis", 2},
      {"Ja_JP", 4, "sjis", 2},
      {"japanese", 4, "sjis", 2},
      {"Japanese", 7, "88591", 1}, // the Japanese rules are case-sensitive
      {"zh_CN.GB2312", 3, "zh", 2},
      {"zh_HK_dechanzi", 3, "zh", 2},
      {"ZH", 3, "zh", 2},
      {"zh_TW", 2, "tw_euc", 4},
      {"zh_HK.eucTW", 2, "tw_euc", 4},
      {"zh_TW.big5", 1, "big5", 2},
      {"ZH_hk.BIG5", 1, "big5", 2},
      {"zh_TW.dechanyu", 47, "dechanyu", 2},
      {"chinese-t.big5", 1, "big5", 2},
      {"ko_KR.eucKR", 6, "ko", 2},
      {"th_TH", 48, "th", 1},
      {"de_DE.iso885915", 18, "885915", 1},
      {"fr_FR.ISO8859-15", 18, "885915", 1},
      {"de_DE", 7, "88591", 1},
      {"xx_XX.iso8859-1", 7, "88591", 1},
      {"pl_PL", 8, "88592", 1},
      {"xx.ISO8859-2", 8, "88592", 1},
      {"xx.iso8859-3", 9, "88593", 1},
      {"ru_RU", 11, "88595", 1},
      {"ar_SA", 12, "88596", 1},
      {"el_GR", 13, "88597", 1},
      {"tr_TR", 9, "88593", 1},
      {"tr_TR.iso8859-9", 9, "88593", 1}, // the Turkish prefix is tried first
      {"xx.iso8859-9", 15, "88599", 1},
      {"iw_IL", 14, "88598", 1},
      {"lt_LT", 17, "885913", 1},
      {"lt_LT.iso8859-13", 17, "885913", 1},
      {"xx.iso8859-13", 17, "885913", 1},
      {"xx.iso8859-4", 10, "88594", 1},
      {"xx.iso885910", 16, "885910", 1},
      {"POSIX", 7, "88591", 1},
  };
  const char *saved = std::getenv("LANG");
  const std::string saved_value = saved == nullptr ? "" : saved;
  for (const LangCase &c : cases) {
    const CODEPAGE_INFO info = native_for(c.lang);
    const std::string label = c.lang == nullptr ? "(unset)" : c.lang;
    EXPECT_EQ(info.number, c.number) << label;
    EXPECT_STREQ(info.name, c.name) << label;
    EXPECT_EQ(info.width, c.width) << label;
  }
  if (saved == nullptr) {
    unsetenv("LANG");
  } else {
    setenv("LANG", saved_value.c_str(), 1);
  }
}

} // namespace

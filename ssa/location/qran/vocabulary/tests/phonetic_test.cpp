#include "qran_vocabulary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::string Key(char *(*function)(const char *, char *), const char *text)
{
  std::string output(std::strlen(text) + 1, '\0');
  function(text, output.data());
  return output.c_str();
}

TEST(QranPhonetic, KeysOfNames)
{
  struct Case {
    const char *text;
    const char *long_key;
    const char *short_key;
  };
  for (const Case &c :
       {Case{"KNIGHT", "KMACHD", "KMACHD"}, Case{"Alabama", "ALABAMA", "ALABAA"},
        Case{"mill", "MAL", "MAL"}, Case{"123 Main", "123", "123"}, Case{"", "", ""},
        Case{"--", "", ""}, Case{"B2B", "B2B", "B2B"}, Case{"Washington", "WACHAMCDAM", "WACHAM"},
        Case{"Mississippi", "MACACABA", "MACACA"}}) {
    EXPECT_EQ(Key(LongSoundex, c.text), c.long_key) << c.text;
    EXPECT_EQ(Key(Soundex, c.text), c.short_key) << c.text;
  }
}

TEST(QranPhonetic, NormalizeCollapsesRepeatsAsWritten)
{
  for (auto [text, normal] :
       {std::pair{"MILL", "MIL"}, std::pair{"Mill", "MILL"}, std::pair{"St. John's", "STJOHNS"},
        std::pair{"AAa", "AA"}, std::pair{"", ""}})
    EXPECT_EQ(Key(Normalize, text), normal) << text;
}

TEST(QranPhonetic, MatchCoefficients)
{
  struct Case {
    const char *a;
    const char *b;
    int32_t coefficient;
  };
  for (const Case &c : {Case{"MAIN", "MAIN", 85}, Case{"main st", "MAIN ST", 85},
                        Case{"MAIN", "MAINE", 68}, Case{"MAINE", "MAIN", 68}, Case{"ABC", "XYZ", 0},
                        Case{"", "", 0}, Case{"A", "", 0}, Case{"ELM", "HELM", 63}})
    EXPECT_EQ(GetMatchCoeff(c.a, c.b), c.coefficient) << c.a << " / " << c.b;
}

TEST(QranPhonetic, TablesAgree)
{
  const std::string classes = "ABCDHLMRW";
  for (char c : classes) {
    EXPECT_EQ(CharacterTable[static_cast<int>(c)], c);
    EXPECT_EQ(Ct2[Ct1[static_cast<int>(c)]], c);
  }
  for (char c = 'A'; c <= 'Z'; ++c)
    EXPECT_EQ(Ct2[Ct1[static_cast<int>(c)]], CharacterTable[static_cast<int>(c)]) << c;
  for (char c = '0'; c <= '9'; ++c) {
    EXPECT_EQ(CharacterTable[static_cast<int>(c)], c);
    EXPECT_EQ(Ct2[Ct1[static_cast<int>(c)]], c);
    EXPECT_EQ(SexSortTable[static_cast<int>(c)], c);
  }
  EXPECT_EQ(CharacterTable[static_cast<int>('-')], 0);
  EXPECT_EQ(SexSortTable[static_cast<int>('E')], 'B');
  EXPECT_EQ(SexSortTable[static_cast<int>('B')], 'G');
  EXPECT_EQ(SexSortTable[static_cast<int>('W')], 'Z');
}

TEST(QranPhonetic, SortByKeyThenText)
{
  EXPECT_EQ(SoundexCompFunc("Smith", "SMYTH"), 0);
  EXPECT_LT(SoundexSortFunc("SMYTH", "Smith"), 0);
  std::vector<const char *> names{"Oak", "Smyth", "Smith", "Adams"};
  std::qsort(names.data(), names.size(), sizeof(const char *), SoundexSortPointerFunc);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
            (std::vector<std::string>{"Adams", "Oak", "Smith", "Smyth"}));
}

} // namespace

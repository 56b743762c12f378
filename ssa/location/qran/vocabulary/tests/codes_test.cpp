#include "qran_vocabulary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace
{

TEST(QranDirections, CodesByTheSumRule)
{
  struct Case {
    const char *text;
    int32_t code;
  };
  for (const Case &c : {Case{"N", 1}, Case{"N ", 1}, Case{"S", 2}, Case{"E ", 3}, Case{"W", 4},
                        Case{"NW", 5}, Case{"WN", 5}, Case{"NE", 6}, Case{"EN", 6}, Case{"SW", 7},
                        Case{"SE", 8}, Case{"X", 0}, Case{"", 0}})
    EXPECT_EQ(GetDirection(c.text), c.code) << c.text;
}

TEST(QranDirections, TextsOfCodesAndFullNamesFoundBack)
{
  EXPECT_STREQ(GetDirectionAbbr(5), "NW");
  EXPECT_STREQ(GetDirectionAbbr(9), "");
  EXPECT_STREQ(GetFullDirection(-1), "");
  for (int32_t code = 1; code <= 8; ++code) {
    std::string full = GetFullDirection(code);
    EXPECT_STREQ(GetDirectionTIGER(full.c_str()), GetDirectionAbbr(code)) << full;
  }
  EXPECT_STREQ(GetFullDirection(5), "NORTHWEST");
  EXPECT_STREQ(GetDirectionTIGER("so"), "S");
  EXPECT_STREQ(GetDirectionTIGER("Up"), "Up");
}

TEST(QranTranslation, LookupIgnoresCaseAndCapitalisesTheText)
{
  char text[] = "suite";
  EXPECT_STREQ(GetTranslationByTable(text, UnitTypeTransTable), "STE");
  EXPECT_STREQ(text, "Suite");
  char unknown[] = "cellar";
  EXPECT_EQ(GetTranslationByTable(unknown, UnitTypeTransTable), nullptr);
  EXPECT_STREQ(unknown, "Cellar");
}

TEST(QranStreetTypes, CodesAndTexts)
{
  struct Case {
    const char *text;
    int32_t code;
  };
  for (const Case &c : {Case{"St", 38}, Case{"ST", 38}, Case{"Pky", 27}, Case{"Line", 255},
                        Case{"Aly", 0}, Case{"None", 91}, Case{"HC", 90}, Case{"", 255}})
    EXPECT_EQ(GetStreetType(c.text), c.code) << c.text;
  EXPECT_STREQ(GetStreetTypeAbbr(49), "Pky");
  EXPECT_STREQ(GetStreetTypeFullName(54), "Township Highway");
  EXPECT_STREQ(GetStreetTypeAbbr(90), "HC");
  EXPECT_STREQ(GetStreetTypeAbbr(91), "");
  EXPECT_STREQ(GetStreetTypeFullName(300), "");
  EXPECT_STREQ(GetStreetTypeTIGERAbbr("boulevard"), "Blvd");
  EXPECT_STREQ(GetStreetTypeTIGERAbbr("LINE"), "Line");
  EXPECT_STREQ(GetStreetTypeTIGERAbbr("Wharf"), "Wharf");
}

TEST(QranStreetTypes, EveryVocabularyKeyIsUpperCaseAndUnique)
{
  for (const QRANTranslation *table :
       {StreetDirTransTable, UnitTypeTransTable, StreetTypeTransTable}) {
    std::set<std::string> keys;
    int rows = 0;
    for (const QRANTranslation *row = table; row->key[0] != '\0'; ++row, ++rows) {
      EXPECT_TRUE(keys.insert(row->key).second) << row->key;
      for (const char *p = row->key; *p != '\0'; ++p)
        EXPECT_FALSE(std::islower(static_cast<unsigned char>(*p))) << row->key;
    }
    EXPECT_GT(rows, 0);
  }
  int street_rows = 0;
  for (const QRANTranslation *row = StreetTypeTransTable; row->key[0] != '\0'; ++row)
    ++street_rows;
  EXPECT_EQ(street_rows, 153);
}

TEST(QranFeatureClasses, CodesToClassesAndBack)
{
  struct Case {
    const char *text;
    int32_t index;
  };
  for (const Case &c :
       {Case{"A41", 37}, Case{"a41", 37}, Case{"A49", 190}, Case{"B60", 115}, Case{"Q10", 190},
        Case{"A00", 0}, Case{"A73", 58}, Case{"B00", 59}, Case{"H81", 189}, Case{"X00", 190},
        Case{"H52", 190}, Case{"A", 190}, Case{"A4", 190}})
    EXPECT_EQ(GetCFCC(c.text), c.index) << c.text;
  for (int32_t index = 0; index <= 190; ++index)
    EXPECT_EQ(GetCFCC(GetCFCCCode(index)), index) << GetCFCCCode(index);
  EXPECT_STREQ(GetCFCCCode(115), "D60");
  EXPECT_STREQ(GetCFCCCode(191), "X00");
  EXPECT_STREQ(GetCFCCCode(-1), "X00");
  EXPECT_TRUE(CFCCIsStreet(58));
  EXPECT_FALSE(CFCCIsStreet(59));
  EXPECT_EQ(cfcc_a_groups[8], 59);
}

TEST(QranZoneClasses, CodesAndTexts)
{
  EXPECT_EQ(GetZoneCC("C1"), 0);
  EXPECT_EQ(GetZoneCC("X6 and more"), 35);
  EXPECT_EQ(GetZoneCC("XX"), 36);
  EXPECT_EQ(GetZoneCC("C"), 36);
  EXPECT_STREQ(GetZoneCCString(30), "M2");
  EXPECT_STREQ(GetZoneCCString(36), "XX");
}

TEST(QranStates, FIPSCodesByAbbreviationNameAndSound)
{
  struct Case {
    const char *text;
    int32_t fips;
  };
  for (const Case &c : {Case{"tx", 48}, Case{"Texas", 48}, Case{"TEXAS", 48}, Case{"Texes", 48},
                        Case{"FM", 0}, Case{"x1", 64}, Case{"District of Columbia", 11},
                        Case{"Wyoming", 56}, Case{"VI", 78}, Case{"", 0}})
    EXPECT_EQ(GetStateFIPS(c.text), c.fips) << c.text;
  int32_t not_found = -1;
  EXPECT_EQ(GetStateFIPSBySoundex("Kalifornia", &not_found), 0);
  EXPECT_EQ(not_found, 1);
  EXPECT_EQ(GetStateFIPSBySoundex("Californya", &not_found), 6);
  EXPECT_EQ(not_found, 0);
  EXPECT_EQ(StateIsAbbreviation("pr"), 57);
  EXPECT_EQ(StateIsAbbreviation("PRI"), -1);
}

TEST(QranStates, NamesOfCodes)
{
  char buffer[64];
  EXPECT_STREQ(FullStateName(buffer, sizeof buffer, 6), "State of California");
  EXPECT_STREQ(FullStateName(buffer, sizeof buffer, 11), "District of Columbia");
  EXPECT_STREQ(FullStateName(buffer, sizeof buffer, 72), "Puerto Rico");
  EXPECT_STREQ(FullStateName(buffer, sizeof buffer, 3), "");
  EXPECT_STREQ(FullStateName(buffer, 9, 6), "State of");
  EXPECT_STREQ(GetStateName(48, buffer, 4), "Tex");
  EXPECT_STREQ(GetStateName(0, buffer, sizeof buffer), "");
  EXPECT_STREQ(GetStNameByFIPS(66), "Guam");
  EXPECT_STREQ(GetStAbbrByFIPS(70), "x3");
  EXPECT_STREQ(GetStAbbrByFIPS(3), "");
}

} // namespace

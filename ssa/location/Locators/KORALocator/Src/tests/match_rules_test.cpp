#include "korageo_fixture.h"

#include "korageo_mkey.h"
#include "vlm_comma_locale.h"

#include <clocale>
#include <vector>

namespace match_rules_test
{

class MatchRules : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    list_ = NewMFieldList();
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override
  {
    ListDelete(list_);
    EngineTest::TearDown();
  }
  int32_t read(const std::string &text, int32_t *max_score = nullptr)
  {
    std::ofstream(rules_.file("test.mat")) << text;
    return MFieldList_read_match_rules(list_, "test.mat", rules_.path().c_str(), max_score);
  }
  const MField *field(int32_t index)
  {
    return static_cast<const MField *>(ListGet(list_, index));
  }

  VlmTempFolder rules_{"korageo-rules"};
  List *list_ = nullptr;
};

TEST_F(MatchRules, VarLinesGiveTheFieldsOfCandidateTexts)
{
  ASSERT_EQ(read("VAR FL 1 12 N\n"
                 "VAR STNAME 13 32 s ; comment tokens do not count\n"
                 "VAR SHORT 1 2\n"
                 "var a_name_longer_than_thirty_one_characters 45 2 S\n"),
            0);
  ASSERT_EQ(ListGetCount(list_), 3);
  EXPECT_STREQ(field(0)->Name, "FL");
  EXPECT_EQ(field(0)->Offset, 0);
  EXPECT_EQ(field(0)->Length, 12);
  EXPECT_EQ(field(0)->Flags & MFIELD_STRING, 0);
  EXPECT_STREQ(field(0)->MKeyField, "XX");
  EXPECT_EQ(field(1)->Offset, 12);
  EXPECT_EQ(field(1)->Flags & MFIELD_STRING, MFIELD_STRING);
  EXPECT_STREQ(field(2)->Name, "a_name_longer_than_thirty_one_c");
  int32_t size = 0;
  ASSERT_EQ(MFieldList_calc_candidate_buffer(list_, &size), 0);
  EXPECT_EQ(size, 46);
}

TEST_F(MatchRules, MalformedVarLinesStopTheRead)
{
  const struct {
    const char *why;
    const char *line;
  } cases[] = {
      {"start 0", "VAR FL 0 12 N\n"},
      {"two-letter type", "VAR FL 1 12 NN\n"},
      {"length not a number", "VAR FL 1 x N\n"},
      {"negative start", "VAR FL -4 12 N\n"},
      {"beyond any candidate", "VAR FL 2147483647 12 N\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.why);
    ListRemoveAll(list_);
    LE_instance_clean_errors(instance_);
    EXPECT_EQ(read(std::string("VAR OK 1 2 s\n") + c.line + "VAR LATER 3 2 s\n"),
              LE_INVALID_MAT_FILE);
    EXPECT_EQ(ListGetCount(list_), 1); // the later line is not read
    EXPECT_EQ(last_error(), std::make_pair(LE_INVALID_MAT_FILE, std::string("test.mat")));
  }
}

TEST_F(MatchRules, RangeRulesGroupTheirFieldsWithSidesAndEnds)
{
  int32_t max_score = 0;
  ASSERT_EQ(read("VAR FL 1 10 N\nVAR TL 11 10 N\nVAR FR 21 10 N\nVAR TR 31 10 N\n"
                 "VAR LO 41 5 N\nVAR HI 46 5 N\nVAR ZL 51 5 s\nVAR ZR 56 5 s\nVAR NAME 61 9 s\n"
                 "MATCH D_INT HN FL TL FR TR 0.9 0.01\n"
                 "MATCH INTERVAL_NOPAR HOUSE LO HI 0.9 0.01\n"
                 "MATCH LR_CHAR ZN ZL ZR 0.8 0.1\n"
                 "MATCH UNCERT SN NAME .9 .01\n",
                 &max_score),
            0);
  const struct {
    const char *name;
    uint8_t parity, side, end;
    int16_t group;
    const char *key_field;
  } expected[] = {
      {"FL", 1, MFIELD_SIDE_LEFT, MFIELD_RANGE_LOW, 1, "HN"},
      {"TL", 1, MFIELD_SIDE_LEFT, MFIELD_RANGE_HIGH, 1, "HN"},
      {"FR", 1, MFIELD_SIDE_RIGHT, MFIELD_RANGE_LOW, 1, "HN"},
      {"TR", 1, MFIELD_SIDE_RIGHT, MFIELD_RANGE_HIGH, 1, "HN"},
      {"LO", 0, 0, MFIELD_RANGE_LOW, 2, "HOU"},
      {"HI", 0, 0, MFIELD_RANGE_HIGH, 2, "HOU"},
      {"ZL", 0, MFIELD_SIDE_LEFT, 0, 0, "ZN"},
      {"ZR", 0, MFIELD_SIDE_RIGHT, 0, 0, "ZN"},
      {"NAME", 0, 0, 0, 0, "SN"},
  };
  ASSERT_EQ(ListGetCount(list_), 9);
  for (int32_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(expected[i].name);
    const MField *f = field(i);
    EXPECT_STREQ(f->Name, expected[i].name);
    EXPECT_EQ((f->Flags & MFIELD_PARITY) != 0, expected[i].parity != 0);
    EXPECT_EQ((f->Flags & MFIELD_SIDE_MASK) >> MFIELD_SIDE_SHIFT, expected[i].side);
    EXPECT_EQ((f->Flags & MFIELD_RANGE_END_MASK) >> MFIELD_RANGE_END_SHIFT, expected[i].end);
    EXPECT_EQ(f->InterpolateGroup, expected[i].group);
    EXPECT_STREQ(f->MKeyField, expected[i].key_field);
  }
  // 649 + 649 + 300; the numbers written ".9" add nothing.
  EXPECT_EQ(max_score, 1598);
}

TEST_F(MatchRules, ShippedAddressRulesScoreUpTo2207)
{
  int32_t max_score = 0;
  ASSERT_EQ(MFieldList_read_match_rules(list_, "us_addr.mat", shipped_geocode_folder().c_str(),
                                        &max_score),
            0);
  EXPECT_EQ(max_score, 2207);
  EXPECT_EQ(ListGetCount(list_), 8);
  int32_t size = 0;
  MFieldList_calc_candidate_buffer(list_, &size);
  EXPECT_EQ(size, 88);
}

TEST_F(MatchRules, NumbersAreReadWithADecimalPointUnderAnyLocale)
{
  if (!vlm_switch_to_comma_locale())
    GTEST_SKIP() << "no locale with a decimal comma";
  int32_t max_score = 0;
  const int32_t status = MFieldList_read_match_rules(list_, "us_addr.mat",
                                                     shipped_geocode_folder().c_str(), &max_score);
  const bool still_comma = vlm_decimal_comma_in_use();
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(max_score, 2207);
  EXPECT_TRUE(still_comma); // the process's locale was left alone
}

TEST_F(MatchRules, OnlyBareNamesAlongTheSearchPathAreOpened)
{
  for (const char *name : {"../geocode/us_addr.mat", "/etc/passwd", "", "..", "missing.mat"}) {
    SCOPED_TRACE(name);
    LE_instance_clean_errors(instance_);
    EXPECT_EQ(MFieldList_read_match_rules(list_, name, shipped_geocode_folder().c_str(), nullptr),
              LE_CANNOT_OPEN_MAT_FILE);
    EXPECT_EQ(last_error(), std::make_pair(LE_CANNOT_OPEN_MAT_FILE, std::string(name)));
  }
  EXPECT_EQ(ListGetCount(list_), 0);
}

TEST(UpdateMaxScore, TheFirstNumberFromTheFourthTokenOn)
{
  const struct {
    std::vector<std::string> tokens;
    int32_t status;
    int32_t added;
  } cases[] = {
      {{"MATCH", "CHAR", "PD", "PREDIR", "0.8", "0.1"}, 0, 300},
      {{"MATCH", "CHAR", "PD", "PREDIR", "EXTRA", "0.8", "0.1"}, 0, 300},
      {{"MATCH", "CHAR", "PD", "PREDIR", "0.8"}, -1, 0},
      {{"MATCH", "CHAR", "PD", "PREDIR", ".8", ".1"}, -1, 0},
      // A ratio that is not a positive finite number adds nothing.
      {{"MATCH", "CHAR", "PD", "PREDIR", "0.8", "0"}, -1, 0},
      {{"MATCH", "CHAR", "PD", "PREDIR", "0", "0"}, -1, 0},
  };
  for (const auto &c : cases) {
    std::vector<std::string> copies = c.tokens;
    std::vector<char *> tokens;
    for (std::string &token : copies)
      tokens.push_back(token.data());
    int32_t max_score = 100;
    EXPECT_EQ(UpdateMaxScore(&max_score, static_cast<int32_t>(tokens.size()), tokens.data()),
              c.status);
    EXPECT_EQ(max_score, 100 + c.added);
  }
}

TEST(MFieldList, AddedFieldsFollowEachOther)
{
  List *list = NewMFieldList();
  MField model{};
  std::strcpy(model.Name, "A");
  model.Length = 5;
  int32_t size = 3;
  ASSERT_EQ(MFieldList_add_mfield(list, &model, &size), 0);
  std::strcpy(model.Name, "B");
  model.Length = 4;
  ASSERT_EQ(MFieldList_add_mfield(list, &model, &size), 0);
  EXPECT_EQ(size, 12);
  const char *key = "b";
  const auto *found = static_cast<const MField *>(ListFind(list, key, 1, nullptr));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Offset, 8);
  ListDelete(list);
}

} // namespace match_rules_test

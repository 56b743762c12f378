#include "kora_fixture.h"
#include "vlm_comma_locale.h"

#include <clocale>
#include <cmath>
#include <vector>

namespace matcher_test
{

// A candidate text of the shipped street-address layout.
std::string segment(const char *fl, const char *tl, const char *fr, const char *tr,
                    const char *predir, const char *name, const char *type, const char *sufdir)
{
  char text[89];
  std::snprintf(text, sizeof text, "%-10s%-10s%-10s%-10s%-2s%-40s%-4s%-2s", fl, tl, fr, tr, predir,
                name, type, sufdir);
  return text;
}

struct Ranked {
  std::string text;
  int16_t score = 0;
  char side = '?';
  float position = 0.0f;
};

class Matching : public KoraTest
{
protected:
  void SetUp() override
  {
    KoraTest::SetUp();
    ASSERT_EQ(compile(shipped_rule_file("us_addr.stn")), KORA_OK);
    ASSERT_EQ(load_rules(shipped_rule_file("us_addr.mat"), "us_addr"), KORA_OK);
  }

  void standardise(const char *text)
  {
    char tokens[256];
    char classes[256];
    int16_t flag = 1;
    ASSERT_EQ(KORA_asProcStan(stan_, text, tokens, classes, &flag, text), KORA_OK);
  }

  // Matches the candidates and reads every rank back.
  std::vector<Ranked> match(const std::vector<std::string> &candidates)
  {
    KORA_LIST *list = nullptr;
    EXPECT_EQ(KORA_mtNewList(mt_, 88, &list), KORA_OK);
    for (const std::string &candidate : candidates)
      EXPECT_EQ(KORA_mtNewCand(mt_, list, candidate.c_str()), KORA_OK);
    KORA_RESULT *result = nullptr;
    const int32_t status = KORA_mtMatch(mt_, rules_, list, &result);
    EXPECT_TRUE(status == KORA_OK || status == KORA_NO_CANDIDATES);
    std::vector<Ranked> ranked;
    for (int32_t rank = 0;; ++rank) {
      Ranked one;
      char text[89];
      if (KORA_mtGetCand(mt_, result, ~rank, text, &one.score, &one.side, &one.position) != KORA_OK)
        break;
      one.text = text;
      ranked.push_back(one);
    }
    KORA_mtEndMatch(mt_, &result);
    EXPECT_EQ(result, nullptr);
    KORA_mtFreeCands(mt_, &list);
    return ranked;
  }
};

TEST_F(Matching, RanksByRawScoreThenOrderAdded)
{
  standardise("124 N MAIN ST");
  const std::string exact = segment("100", "198", "101", "199", "N", "MAIN", "ST", "");
  const std::string wrong_type = segment("100", "198", "101", "199", "N", "MAIN", "AVE", "");
  const std::string twin = exact;
  const std::string right_side = segment("101", "199", "100", "198", "N", "MAIN", "ST", "");
  const std::vector<Ranked> ranked = match({wrong_type, exact, right_side, twin});
  ASSERT_EQ(ranked.size(), 4u);
  // Every rule agrees: the maximum of the file, 2207.
  EXPECT_EQ(ranked[0].score, 2207);
  EXPECT_EQ(ranked[0].side, 'L');
  EXPECT_FLOAT_EQ(ranked[0].position, 100.0f * 24.0f / 98.0f);
  EXPECT_EQ(ranked[1].score, 2207);
  EXPECT_EQ(ranked[1].side, 'R');
  EXPECT_EQ(ranked[2].text, twin);
  EXPECT_EQ(ranked[2].score, 2207);
  // The type disagrees: 2207 - 309 + disagreement(0.85, 0.1) = 2207 - 309 - 257.
  EXPECT_EQ(ranked[3].text, wrong_type);
  EXPECT_EQ(ranked[3].score, 2207 - 309 - 257);
  EXPECT_EQ(ranked[0].text, exact);
}

TEST_F(Matching, HouseNumberRangesSidesAndPositions)
{
  struct RangeCase {
    const char *address;
    const char *fl, *tl, *fr, *tr;
    bool agrees;
    char side;
    float position;
  };
  const std::vector<RangeCase> cases = {
      {"150 MAIN ST", "100", "200", "101", "199", true, 'L', 50.0f},
      {"151 MAIN ST", "100", "200", "101", "199", true, 'R', 100.0f * 50.0f / 98.0f},
      // A range stored high to low is placed in its own direction.
      {"120 MAIN ST", "200", "100", "", "", true, 'L', 80.0f},
      {"100 MAIN ST", "100", "100", "", "", true, 'L', 50.0f},
      // The parity of the range's from end.
      {"151 MAIN ST", "100", "200", "", "", false, ' ', -1.0f},
      {"250 MAIN ST", "100", "200", "101", "199", false, ' ', -1.0f},
      // An empty number agrees only with empty ranges.
      {"MAIN ST", "", "", "", "", true, ' ', -1.0f},
      {"MAIN ST", "100", "200", "", "", false, ' ', -1.0f},
  };
  for (const RangeCase &c : cases) {
    SCOPED_TRACE(c.address + std::string(" in ") + c.fl + "-" + c.tl + "/" + c.fr + "-" + c.tr);
    standardise(c.address);
    const std::vector<Ranked> ranked =
        match({segment(c.fl, c.tl, c.fr, c.tr, "", "MAIN", "ST", "")});
    ASSERT_EQ(ranked.size(), 1u);
    // The other rules agree: 300 + 649 + 309 + 300.
    EXPECT_EQ(ranked[0].score, 1558 + (c.agrees ? 649 : -330));
    EXPECT_EQ(ranked[0].side, c.side);
    EXPECT_FLOAT_EQ(ranked[0].position, c.position);
  }
}

TEST_F(Matching, UncertainNamesScoreBetweenTheWeights)
{
  // MAIN against MAINE: proximity 840, so -330 + 979 * 140 / 200 = 355.
  standardise("150 MAIN ST");
  const std::vector<Ranked> close = match({segment("100", "200", "", "", "", "MAINE", "ST", "")});
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(KORA_proximity("MAIN", "MAINE"), 840);
  EXPECT_EQ(close[0].score, 649 + 300 + 355 + 309 + 300);
  const std::vector<Ranked> far = match({segment("100", "200", "", "", "", "OAK", "ST", "")});
  EXPECT_EQ(far[0].score, 649 + 300 - 330 + 309 + 300);
}

TEST_F(Matching, EmptyListAndFullList)
{
  EXPECT_TRUE(match({}).empty());
  KORA_LIST *list = nullptr;
  ASSERT_EQ(KORA_mtNewList(mt_, 8, &list), KORA_OK);
  for (int i = 0; i < KORA_MAX_CANDIDATES; ++i)
    ASSERT_EQ(KORA_mtNewCand(mt_, list, "x"), KORA_OK);
  EXPECT_EQ(KORA_mtNewCand(mt_, list, "x"), KORA_LIST_FULL);
  KORA_mtFreeCands(mt_, &list);
  EXPECT_EQ(list, nullptr);
}

TEST_F(Matching, LeftRightKindsGiveTheSideThatAgrees)
{
  ASSERT_EQ(compile(write("zone.stn", "FIELD ZN 5 ZONE\nFIELD NM 10 NAME\n")), KORA_OK);
  ASSERT_EQ(load_rules(write("zone.mat", "VAR ZL 1 5 s\nVAR ZR 6 5 s\n"
                                         "MATCH LR_CHAR ZN ZL ZR 0.8 0.1\n"),
                       "zone"),
            KORA_OK);
  ASSERT_EQ(KORA_mkSet(mk_, "zone", "ZN", "b"), KORA_OK);
  KORA_LIST *list = nullptr;
  ASSERT_EQ(KORA_mtNewList(mt_, 10, &list), KORA_OK);
  for (const char *text : {"A    B", "B    A", "A    C"})
    ASSERT_EQ(KORA_mtNewCand(mt_, list, text), KORA_OK);
  KORA_RESULT *result = nullptr;
  ASSERT_EQ(KORA_mtMatch(mt_, rules_, list, &result), KORA_OK);
  const struct {
    const char *text;
    int16_t score;
    char side;
  } expected[] = {{"A    B    ", 300, 'R'}, {"B    A    ", 300, 'L'}, {"A    C    ", -216, ' '}};
  for (int32_t rank = 0; rank < 3; ++rank) {
    char text[11];
    int16_t score = 0;
    char side = '?';
    float position = 0.0f;
    ASSERT_EQ(KORA_mtGetCand(mt_, result, ~rank, text, &score, &side, &position), KORA_OK);
    EXPECT_STREQ(text, expected[rank].text);
    EXPECT_EQ(score, expected[rank].score);
    EXPECT_EQ(side, expected[rank].side);
    EXPECT_EQ(position, -1.0f);
  }
  char text[11];
  int16_t score = 0;
  char side = '?';
  float position = 0.0f;
  EXPECT_EQ(KORA_mtGetCand(mt_, result, ~3, text, &score, &side, &position), KORA_ERR_RANK);
  EXPECT_EQ(KORA_mtGetCand(mt_, result, 0, text, &score, &side, &position), KORA_ERR_RANK);
  KORA_mtEndMatch(mt_, &result);
  KORA_mtFreeCands(mt_, &list);
}

TEST_F(Matching, MalformedRulesAreRefused)
{
  struct BadRules {
    const char *why;
    const char *text;
    int32_t status;
  };
  const std::vector<BadRules> cases = {
      {"no rule", "VAR PREDIR 1 2 s\n", KORA_ERR_SYNTAX},
      {"a bare MATCH line", "VAR PREDIR 1 2 s\nMATCH\n", KORA_ERR_SYNTAX},
      {"a MATCH line without its fields", "VAR PREDIR 1 2 s\nMATCH CHAR\n", KORA_ERR_SYNTAX},
      {"unknown kind", "VAR PREDIR 1 2 s\nMATCH EXACT PD PREDIR 0.8 0.1\n", KORA_ERR_SYNTAX},
      {"missing reference", "VAR FL 1 10 N\nMATCH D_INT HN FL FL FL 0.9 0.01\n", KORA_ERR_SYNTAX},
      {"unknown reference", "VAR PREDIR 1 2 s\nMATCH CHAR PD SUFDIR 0.8 0.1\n",
       KORA_ERR_UNKNOWN_FIELD},
      {"unknown key field", "VAR PREDIR 1 2 s\nMATCH CHAR XX PREDIR 0.8 0.1\n",
       KORA_ERR_UNKNOWN_FIELD},
      {"probability of one", "VAR PREDIR 1 2 s\nMATCH CHAR PD PREDIR 1 0.1\n", KORA_ERR_SYNTAX},
      {"decimal comma", "VAR PREDIR 1 2 s\nMATCH CHAR PD PREDIR 0,8 0,1\n", KORA_ERR_SYNTAX},
      {"start 0", "VAR PREDIR 0 2 s\nMATCH CHAR PD PREDIR 0.8 0.1\n", KORA_ERR_SYNTAX},
      {"long type", "VAR PREDIR 1 2 ss\nMATCH CHAR PD PREDIR 0.8 0.1\n", KORA_ERR_SYNTAX},
  };
  for (const BadRules &c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(load_rules(write("bad.mat", c.text), "us_addr"), c.status);
    EXPECT_EQ(rules_, nullptr);
  }
  EXPECT_EQ(load_rules(shipped_rule_file("us_addr.mat"), "no_such_key"), KORA_ERR_UNKNOWN_KEY);
  // A four-token VAR line is passed over, as the locator does.
  EXPECT_EQ(load_rules(write("short.mat", "VAR PREDIR 1 2\nVAR PREDIR 1 2 s\n"
                                          "MATCH CHAR PD PREDIR .8 .1\n"),
                       "us_addr"),
            KORA_OK);
}

TEST_F(Matching, NumbersAreReadWithADecimalPointUnderAnyLocale)
{
  if (!vlm_switch_to_comma_locale())
    GTEST_SKIP() << "no locale with a decimal comma";
  const int32_t status = load_rules(shipped_rule_file("us_addr.mat"), "us_addr");
  std::setlocale(LC_NUMERIC, "C");
  ASSERT_EQ(status, KORA_OK);
  standardise("150 MAIN ST");
  const std::vector<Ranked> ranked = match({segment("100", "200", "", "", "", "MAIN", "ST", "")});
  EXPECT_EQ(ranked[0].score, 2207);
}

TEST(Weights, AgreementAndDisagreement)
{
  const struct {
    double m, u;
    int32_t agreement, disagreement;
  } cases[] = {
      {0.8, 0.1, 300, -216},
      {0.9, 0.01, 649, -330},
      {0.85, 0.1, 309, -257},
      {0.5, 0.5, 0, 0},
      // Cut toward zero: ln(0.1 / 0.9) x 144.27 + 0.5 is -316.5, which gives -316.
      {0.9, 0.1, 317, -316},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.m) + " " + std::to_string(c.u));
    EXPECT_EQ(KORA_weight_agreement(c.m, c.u), c.agreement);
    EXPECT_EQ(KORA_weight_disagreement(c.m, c.u), c.disagreement);
  }
}

TEST(Proximity, JaroScoreWithTheProgramsWindow)
{
  const struct {
    const char *a, *b;
    int32_t score;
  } cases[] = {
      {"MAIN", "MAIN", 900},
      {"main", "MAIN", 900},
      {"", "", 900},
      {"", "MAIN", 0},
      {"ABC", "XYZ", 0},
      // Ten characters: a partner one place to the right is found, two not.
      {"ABCDEFGHIJ", "XABCDEFGHI", 840},
      {"ABCDEFGHIJ", "XYABCDEFGH", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(KORA_proximity(c.a, c.b), c.score);
  }
}

} // namespace matcher_test

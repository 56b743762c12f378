#include "korageo_fixture.h"
#include "scripted_generator.h"

#include "korageo_matcher.h"
#include "le_text.h"
#include "vlm_connection.h"

#include <cfloat>

namespace matcher_test
{

using scripted::segment;

void *open_in_shipped_folder(KORA_LIB *, const char *name, const char *mode)
{
  return fopen_with_search_path(name, mode, shipped_geocode_folder().c_str());
}

class Matching : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    // Client shapes need a connection record, not a database.
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_NE(KORA_LibInit(&library_), 0);
    KORA_cbSet(library_, KORA_CB_OPEN, reinterpret_cast<KORA_CALLBACK>(open_in_shipped_folder));
    generator_.vtbl = scripted::generator_table();
    preferences_.Interpolate = 1;
    ASSERT_EQ(Matcher_init(&matcher_, instance_, library_, "us_addr.mat", "us_addr.stn",
                           shipped_geocode_folder().c_str(), generator_.as_generator(), 0),
              0);
    ASSERT_EQ(Candidate_create(&candidate_, 88), 0);
  }
  void TearDown() override
  {
    Candidate_free(candidate_);
    Matcher_close(&matcher_);
    KORA_LibFree(library_);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
    EngineTest::TearDown();
  }
  void standardize(const char *address)
  {
    LE_INPUT_DESC input{5, 100};
    void *values[] = {const_cast<char *>(address)};
    char xx[] = "XX";
    char *fields[] = {xx};
    ASSERT_EQ(Matcher_standardize(&matcher_, 1, &input, values, 1, fields, &preferences_), 0);
  }
  // A street of Main St from (0, 0) to (100, 0), even numbers on the left.
  scripted::Scripted main_street(const char *type = "ST")
  {
    return {segment("100", "198", "101", "199", "MAIN", type), {{0, 0}, {100, 0}}, 0};
  }
  int32_t best(const char *address)
  {
    standardize(address);
    return Matcher_get_best_result(&matcher_, candidate_, &preferences_);
  }

  VL_CONNECTION *connection_ = nullptr;
  KORA_LIB *library_ = nullptr;
  scripted::Generator generator_{};
  MatchPref preferences_{};
  Matcher matcher_{};
  Candidate *candidate_ = nullptr;
};

TEST_F(Matching, TheBestMatchIsPlacedAlongItsLineOnItsSide)
{
  generator_.candidates = {main_street()};
  preferences_.OffsetRef = 5;
  const struct {
    const char *address;
    double x, y;
    char side;
  } cases[] = {
      // 50 of 98 along the left range: 51.0 percent, offset to the left.
      {"150 MAIN ST", 51.0, 5.0, 'L'},
      // The right side is offset to the right of the line's direction.
      {"151 MAIN ST", 51.0, -5.0, 'R'},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_EQ(best(c.address), 0);
    EXPECT_STREQ(candidate_->Status, "M");
    EXPECT_EQ(candidate_->Score, 100);
    EXPECT_EQ(candidate_->Side[0], c.side);
    EXPECT_DOUBLE_EQ(candidate_->Position, 51.0);
    EXPECT_NEAR(candidate_->Pt[0], c.x, 1e-9);
    EXPECT_NEAR(candidate_->Pt[1], c.y, 1e-9);
    EXPECT_EQ(candidate_->RefID, 1);
    EXPECT_EQ(LE_shape_is_point(candidate_->Shape), 1);
  }
  EXPECT_EQ(generator_.frees, 2);
  EXPECT_EQ(matcher_.list, nullptr); // nothing of the search is left
  EXPECT_EQ(matcher_.result, nullptr);
}

TEST_F(Matching, PositionsAreRoundedToOneDecimalAndSqueezed)
{
  generator_.candidates = {{segment("1", "4999", "", "", "MAIN", "ST"), {{0, 0}, {100, 0}}, 0}};
  const std::pair<const char *, double> cases[] = {{"613 MAIN ST", 12.2}, {"615 MAIN ST", 12.3}};
  for (const auto &[address, position] : cases) {
    ASSERT_EQ(best(address), 0) << address;
    EXPECT_DOUBLE_EQ(candidate_->Position, position) << address;
  }
  // A squeeze of 60 percent is cut to 50: every point lands mid-line.
  preferences_.Squeeze = 60;
  ASSERT_EQ(best("613 MAIN ST"), 0);
  EXPECT_NEAR(candidate_->Pt[0], 50.0, 1e-9);
}

TEST_F(Matching, APointCandidateAtTheFarEndIsAtOneHundredPercent)
{
  generator_.candidates = {{segment("100", "198", "", "", "MAIN", "ST"), {{7, 8}}, 1}};
  ASSERT_EQ(best("150 MAIN ST"), 0);
  EXPECT_STREQ(candidate_->Status, "M");
  EXPECT_EQ(candidate_->Position, 100.0);
  EXPECT_EQ(candidate_->Pt[0], 7.0);
  EXPECT_EQ(candidate_->Pt[1], 8.0);
}

TEST_F(Matching, TiesAndScoreLimits)
{
  // Two equal best candidates tie: reset unless ties are matched.
  generator_.candidates = {main_street(), main_street(), main_street("AVE")};
  ASSERT_EQ(best("150 MAIN ST"), 0);
  EXPECT_STREQ(candidate_->Status, "T");
  EXPECT_EQ(candidate_->RefID, -1);
  EXPECT_EQ(candidate_->Pt[0], DBL_MAX);
  preferences_.MatchIfScoreTie = 1;
  ASSERT_EQ(best("150 MAIN ST"), 0);
  EXPECT_STREQ(candidate_->Status, "T");
  EXPECT_EQ(candidate_->RefID, 1);
  // Another type scores lower: no tie.
  generator_.candidates = {main_street(), main_street("AVE")};
  ASSERT_EQ(best("150 MAIN ST"), 0);
  EXPECT_STREQ(candidate_->Status, "M");
  // Under the candidate minimum: a low score; under the match minimum: unmatched.
  preferences_.MinMatchScore = 101;
  ASSERT_EQ(best("150 MAIN ST"), 0);
  EXPECT_STREQ(candidate_->Status, "U");
  preferences_.MinCandScore = 101;
  EXPECT_EQ(best("150 MAIN ST"), LE_CAND_LOW_SCORE);
  EXPECT_STREQ(candidate_->Status, "U");
  EXPECT_EQ(candidate_->Score, 0);
}

// A score equal to a minimum reaches it: the best score of 100 against
// minima of 100 and one above.
TEST_F(Matching, AScoreEqualToAMinimumReachesIt)
{
  generator_.candidates = {main_street()};
  const struct {
    int32_t match_minimum, candidate_minimum;
    int32_t result;
    const char *status;
  } cases[] = {
      {100, 0, 0, "M"},
      {101, 0, 0, "U"},
      {0, 100, 0, "M"},
      {100, 100, 0, "M"},
      {0, 101, LE_CAND_LOW_SCORE, "U"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.match_minimum) + " " + std::to_string(c.candidate_minimum));
    preferences_.MinMatchScore = c.match_minimum;
    preferences_.MinCandScore = c.candidate_minimum;
    EXPECT_EQ(best("150 MAIN ST"), c.result);
    EXPECT_STREQ(candidate_->Status, c.status);
  }
}

// In candidate mode a candidate whose score equals the minimum is kept.
TEST_F(Matching, CandidateModeKeepsACandidateAtTheMinimum)
{
  generator_.candidates = {main_street("AVE"), main_street()};
  standardize("150 main st");
  ASSERT_EQ(Matcher_get_candidates(&matcher_, &preferences_), 0);
  ASSERT_EQ(ListGetCount(matcher_.Candidates), 2);
  const int32_t lower = static_cast<const Candidate *>(ListGet(matcher_.Candidates, 1))->Score;
  ASSERT_LT(lower, 100);
  for (const auto &[minimum, kept] : {std::pair{lower, 2}, std::pair{lower + 1, 1}}) {
    preferences_.MinCandScore = minimum;
    standardize("150 main st");
    ASSERT_EQ(Matcher_get_candidates(&matcher_, &preferences_), 0);
    EXPECT_EQ(ListGetCount(matcher_.Candidates), kept) << minimum;
  }
}

TEST_F(Matching, FallbackRunsASecondPass)
{
  generator_.candidates = {main_street()};
  generator_.needs_fallback = true;
  EXPECT_EQ(best("150 MAIN ST"), LE_NO_MATCH);
  EXPECT_STREQ(candidate_->Status, "U");
  EXPECT_EQ(generator_.finds, 1);
  preferences_.UseFallback = 1;
  ASSERT_EQ(best("150 MAIN ST"), 0);
  EXPECT_STREQ(candidate_->Status, "M");
  EXPECT_EQ(generator_.finds, 3);
}

TEST_F(Matching, SearchesThatCannotBeScoredAreNoMatch)
{
  generator_.candidates = {};
  EXPECT_EQ(best("150 MAIN ST"), LE_NO_MATCH);
  // A list the matching library refuses to make ends as no match.
  generator_.candidates = {main_street()};
  generator_.length = 0;
  EXPECT_EQ(best("150 MAIN ST"), LE_NO_MATCH);
  EXPECT_STREQ(candidate_->Status, "U");
}

TEST_F(Matching, CandidateModeKeepsThoseAboveTheMinimum)
{
  generator_.candidates = {main_street("AVE"),
                           main_street(),
                           {segment("", "", "", "", "OAK", "RD"), {{0, 0}, {0, 10}}, 0}};
  preferences_.MinCandScore = 50;
  preferences_.OutputStanAddress = 1;
  standardize("150 main st");
  ASSERT_EQ(Matcher_get_candidates(&matcher_, &preferences_), 0);
  ASSERT_EQ(ListGetCount(matcher_.Candidates), 2);
  const auto *first = static_cast<const Candidate *>(ListGet(matcher_.Candidates, 0));
  EXPECT_EQ(first->Score, 100);
  EXPECT_EQ(first->RefID, 2);
  int32_t fields = 0;
  ASSERT_EQ(Matcher_get_num_cand_fields(&matcher_, &fields), 0);
  ASSERT_EQ(fields, 8);
  VL_COLUMN_DEF column{};
  ASSERT_EQ(Matcher_describe_cand_field(&matcher_, 6, &column), 0);
  EXPECT_STREQ(column.column_name, "STTYPE");
  EXPECT_EQ(column.size, 4);
  char value[41];
  ASSERT_EQ(Matcher_get_field_value(&matcher_, 1, 6, value), 0);
  EXPECT_STREQ(value, "AVE");
  ASSERT_EQ(Matcher_get_field_value(&matcher_, 0, 5, value), 0);
  EXPECT_STREQ(value, "MAIN");
  EXPECT_STREQ(matcher_.StanAddrBuf, "150 | | MAIN | ST | | | | ");
}

TEST_F(Matching, TheGeneratorWithoutDataFillsTheList)
{
  IACG *dummy = nullptr;
  ASSERT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_DummyACG, &IID_IACG,
                                        reinterpret_cast<void **>(&dummy)),
            0);
  Matcher matcher{};
  ASSERT_EQ(Matcher_init(&matcher, instance_, library_, "us_addr.mat", "us_addr.stn",
                         shipped_geocode_folder().c_str(), dummy, 0),
            0);
  Candidate *candidate = nullptr;
  ASSERT_EQ(Candidate_create(&candidate, 1), 0);
  EXPECT_EQ(Matcher_get_best_result(&matcher, candidate, &preferences_), LE_TOO_MANY_CANDIDATES);
  EXPECT_STREQ(candidate->Status, "U");
  Candidate_free(candidate);
  Matcher_close(&matcher);
  dummy->vtbl->release(dummy);
}

TEST_F(Matching, AMissingRuleFileLeavesTheMatcherClosed)
{
  Matcher matcher{};
  EXPECT_EQ(Matcher_init(&matcher, instance_, library_, "missing.mat", "us_addr.stn",
                         shipped_geocode_folder().c_str(), generator_.as_generator(), 0),
            LE_MT_LOAD_FAILED);
  EXPECT_EQ(last_error(), std::make_pair(LE_MT_LOAD_FAILED, std::string("missing.mat")));
  EXPECT_EQ(matcher.Key, nullptr);
  EXPECT_EQ(matcher.mt, nullptr);
  EXPECT_EQ(Matcher_close(&matcher), 0);
}

} // namespace matcher_test

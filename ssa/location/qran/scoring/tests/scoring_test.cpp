#include "scoring/intersection_heap.h"
#include "scoring/location.h"
#include "scoring/record_format.h"
#include "scoring/scores.h"
#include "scoring/search_result.h"
#include "status/candidate_formats.h"

#include <gtest/gtest.h>

namespace
{

TEST(Scores, WeightedScores)
{
  using Scores = std::array<int32_t, kSubScores>;
  struct Case {
    Scores scores;
    int32_t zone_score;
    int32_t expected;
  };
  const Case cases[] = {
      {{100, 100, 100, 100, 100, 100}, 100, 10000},
      // (18+12+12)*100 + 10*66 + 6*100 + 8*100 = 6260, * 100 / 66.
      {{100, 100, 100, 66, 100, 100}, 100, 9484},
      {{100, 100, 100, 100, 100, 100}, 50, 5000},
      {{0, 0, 0, 0, 0, 0}, 100, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(WeightedScore(c.scores, kDefaultScoreWeights, c.zone_score), c.expected);
  EXPECT_EQ(WeightedScore({100, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 100), 10000);
  EXPECT_EQ(WeightedScore({100, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 100), 0);
}

TEST(Scores, Directions)
{
  const int32_t N = 1, S = 2, E = 3, NE = 6, SW = 7;
  EXPECT_EQ(DirMatched(N, N), 100);
  EXPECT_EQ(DirMatched(N, NE), 60);
  EXPECT_EQ(DirMatched(N, S), 0);
  EXPECT_EQ(DirMatched(E, SW), 0);
  EXPECT_EQ(DirMatched(0, S), 50);
  EXPECT_EQ(DirMatched(9, 0), 0);
  // Suffix N searched against a street's suffix NE, equal prefixes.
  EXPECT_EQ(DirectionScore(N << 4, NE << 4), 84);
  EXPECT_EQ(DirectionScore(0, 0), 100);
}

TEST(Scores, HouseNumbers)
{
  const AddressRanges ranges{101, 199, 100, 198};
  struct Case {
    int32_t house;
    int32_t score;
    int32_t side;
  };
  const Case cases[] = {
      {150, 100, kRightSide}, {151, 100, kLeftSide},
      {250, 41, kLeftSide}, // dl 51, dr 52: 250 * 50 / 301
      {0, 0, kRightSide},
      // Computed in 64 bits: no overflow near the largest number.
      {INT32_MAX, 25, kLeftSide},
  };
  for (const Case &c : cases) {
    int32_t side = -1;
    EXPECT_EQ(AddressScore(c.house, ranges, side), c.score) << c.house;
    EXPECT_EQ(side, c.side) << c.house;
  }
  // An odd number in the right range only: the wrong side.
  int32_t side = -1;
  EXPECT_EQ(AddressScore(151, {0, 0, 101, 199}, side), 66);
  EXPECT_EQ(side, kRightSide);
  // A number of 0 lies in a right range that holds 0.
  EXPECT_EQ(AddressScore(0, {1, 9, 0, 8}, side), 100);
  EXPECT_EQ(SideScore(5, 5, 7, kLeftSide), 100);
  EXPECT_EQ(SideScore(7, 5, 7, kLeftSide), 90);
  EXPECT_EQ(SideScore(9, 5, 7, kRightSide), 0);
}

TEST(Location, InterpolatesAlongTheShape)
{
  struct Case {
    std::vector<_ESIPoint> points;
    int32_t from, to, house;
    _ESIPoint expected;
  };
  const Case cases[] = {
      // 150 of 100-198 (widened to 99-199): d1 51, d2 49.
      {{{0, 0}, {1000, 0}}, 100, 198, 150, {510, 0}},
      // The same range stored downward walks the reversed shape.
      {{{1000, 0}, {0, 0}}, 198, 100, 150, {510, 0}},
      {{{0, 0}, {1000, 0}}, 100, 198, 50, {0, 0}},
      {{{0, 0}, {1000, 0}}, 100, 198, 500, {1000, 0}},
      // Two segments of equal length: 150 in the second.
      {{{0, 0}, {500, 0}, {500, 500}}, 100, 198, 150, {500, 10}},
      // Segments shorter than a unit: the first point.
      {{{7, 7}, {7, 7}, {7, 7}}, 100, 198, 150, {7, 7}},
      {{{3, 4}}, 100, 198, 150, {3, 4}},
  };
  for (const Case &c : cases) {
    std::vector<_ESIPoint> points = c.points;
    const _ESIPoint at = InterpolateLocation(points, c.from, c.to, c.house);
    EXPECT_EQ(at.x, c.expected.x) << c.house;
    EXPECT_EQ(at.y, c.expected.y) << c.house;
  }
  std::vector<_ESIPoint> none;
  EXPECT_EQ(InterpolateLocation(none, 1, 9, 5).x, 0);
}

TEST(SearchResults, BestAndWalk)
{
  CSearchResult result;
  bool found = true;
  int32_t index = 0;
  EXPECT_EQ(result.GetBest(found, index).Score(), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(index, -1);
  // Candidates without a search score 0: the first is the best.
  result.Add(CCandidate());
  result.Add(CCandidate());
  EXPECT_EQ(&result.GetBest(found, index), &result.At(0));
  EXPECT_EQ(index, 0);
  bool ok = false;
  EXPECT_EQ(&result.GetNext(ok), &result.At(0));
  EXPECT_EQ(&result.GetNext(ok), &result.At(1));
  result.GetNext(ok);
  EXPECT_FALSE(ok);
  result.Reset();
  EXPECT_EQ(&result.GetNext(ok), &result.At(0));
}

TEST(RecordFormats, StandardLayout)
{
  const std::optional<RecordFormat> format = RecordFormat::Parse(kCandidateFormat);
  ASSERT_TRUE(format);
  const std::string line = format->Render(
      {int64_t{101}, int64_t{199}, int64_t{100}, int64_t{198}, std::string("N"), std::string(""),
       std::string("Main"), std::string("St"), std::string(""), std::string(""), std::string(""),
       std::string("12345"), std::string(""), std::string("CA"), int64_t{-7}});
  ASSERT_EQ(line.size(), static_cast<size_t>(kCandidateLineLength));
  EXPECT_EQ(line.substr(0, 12), "         101");
  EXPECT_EQ(line.substr(48, 4), "N   ");
  EXPECT_EQ(line.substr(188, 12), "-7          ");
}

TEST(RecordFormats, CallerFormatsNeedTheStandardConversions)
{
  const RecordFormat standard = *RecordFormat::Parse(kCandidateFormat);
  const std::pair<const char *, bool> cases[] = {
      {"%ld|%ld|%ld|%ld|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%ld", true},
      {"%08ld%+ld%ld%ld%.3s%s%s%s%s%s%s%s%s%s%d %%", true},
      {"%ld%ld%ld%ld%s%s%s%s%s%s%s%s%s%s", false},       // one short
      {"%ld%ld%ld%ld%s%s%s%s%s%s%s%s%s%s%ld%s", false},  // one more
      {"%s%ld%ld%ld%s%s%s%s%s%s%s%s%s%s%ld", false},     // kinds out of order
      {"%ld%ld%ld%ld%s%s%s%s%s%s%s%s%s%n%ld", false},    // a conversion not allowed
      {"%ld%ld%ld%ld%s%s%s%s%s%s%s%s%s%*s%ld", false},   // a width from the arguments
      {"%ld%ld%ld%ld%s%s%s%s%s%s%s%s%s%999s%ld", false}, // too wide
      {"%ld%ld%ld%ld%s%s%s%s%s%s%s%s%s%ls%ld", false},
      {"%ld%ld%ld%ld%s%s%s%s%s%s%s%s%s%s%l", false},
  };
  for (const auto &[text, accepted] : cases) {
    const std::optional<RecordFormat> format = RecordFormat::Parse(text);
    EXPECT_EQ(format && format->SameConversions(standard), accepted) << text;
  }
  EXPECT_EQ(RecordFormat::Parse("%05d|%-3s|%3s")->Render({int64_t{-42}, std::string("ab"),
                                                          std::string("abcd")}),
            "-0042|ab |abcd");
}

TEST(IntersectionNodes, KeepFourChainsPerStreet)
{
  CIntsecHeap tree;
  for (int32_t chain = 1; chain <= 5; ++chain)
    tree.AddNode({10, 20}, chain, 0, chain % 2);
  tree.AddNode({10, 20}, 9, 1, 1);
  tree.AddNode({5, 20}, 7, 0, 0);
  tree.AddNode({10, 25}, 8, 0, 0);
  ASSERT_EQ(tree.Count(), 3);
  CNode &node = tree.At(0);
  EXPECT_EQ(node.chain_counts[0], 4);
  EXPECT_EQ(node.chains[0][3], 4);
  EXPECT_EQ(node.chain_counts[1], 1);
  EXPECT_TRUE(node.HasBothStreets());
  EXPECT_EQ(node.lower, &tree.At(1));
  EXPECT_EQ(node.higher, &tree.At(2));
  CNode **slot = nullptr;
  EXPECT_EQ(tree.Find({5, 20}, slot), &tree.At(1));
  EXPECT_EQ(tree.Find({6, 20}, slot), nullptr);
  EXPECT_TRUE(tree.IsInside({7, 22}));
  EXPECT_FALSE(tree.IsInside({11, 22}));
}

} // namespace

// The envelope and exact stages of the feature tests over small shapes in
// system units.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gk_compare.h"
#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "ops/tests/test_shape.h"
#include "query/filters/feature_tests.h"

namespace
{

using gktest::rect;
using gktest::TestShape;

// A VL_SHAPE over a test shape, enveloped, carrying its feature id.
struct Feature {
  TestShape points;
  VL_SHAPE shape{};
  Feature(GK_SHAPE_KIND kind, std::vector<GkSysPoint> pts, int32_t fid = 0)
      : points(kind, std::move(pts))
  {
    shape.geometry = points.shape;
    if (GksNvelop(&shape.geometry) != GK_SUCCESS)
      ADD_FAILURE() << "shape of feature " << fid;
    shape.geometry.reserved[1] = static_cast<uint32_t>(fid);
  }
  // A shape taken as it is, with the envelope given.
  Feature(GK_SHAPE_KIND kind, std::vector<GkSysPoint> pts, int32_t fid, GkSysEnvelope envelope)
      : points(kind, std::move(pts))
  {
    shape.geometry = points.shape;
    shape.geometry.envelope = envelope;
    shape.geometry.reserved[1] = static_cast<uint32_t>(fid);
  }
  Feature(const Feature &) = delete;
};

// Filters over features, with their specs.
class Filters
{
public:
  ~Filters() { VLS_free_feature_specs(set_.count, set_.filters, set_.specs); }
  Filters &add(Feature &shape, int32_t method, int32_t truth, const char *code = nullptr)
  {
    VL_FILTER filter{};
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = &shape.shape;
    filter.method = method;
    filter.truth = truth;
    filter.cbm_object = const_cast<char *>(code);
    filters_.push_back(filter);
    return *this;
  }
  FilterSet &set(int32_t calc_masks = 0)
  {
    VLS_free_feature_specs(set_.count, set_.filters, set_.specs);
    set_ = FilterSet{static_cast<int16_t>(filters_.size()), filters_.data(), calc_masks, nullptr,
                   nullptr};
    EXPECT_EQ(VLS_generate_feature_specs(set_.count, set_.filters, &set_.specs), 0);
    return set_;
  }

private:
  std::vector<VL_FILTER> filters_;
  FilterSet set_{};
};

struct Outcome {
  int32_t status;
  std::vector<int32_t> passed;
  std::vector<int32_t> results;
};

Outcome test_envelopes(FilterSet &set, const std::vector<DB_ENVELOPE_CANDIDATE> &candidates)
{
  Outcome out{0, std::vector<int32_t>(candidates.size(), -7),
              std::vector<int32_t>(candidates.size() * set.count, -7)};
  int32_t passed = -1;
  out.status = VLS_test_envelopes(static_cast<int32_t>(candidates.size()), candidates.data(), &set,
                                  out.results.data(), &passed, out.passed.data());
  out.passed.resize(static_cast<size_t>(passed));
  return out;
}

Outcome test_features(FilterSet &set, std::vector<VL_SHAPE> shapes,
                      std::vector<int32_t> results = {})
{
  if (results.empty())
    results.assign(shapes.size() * set.count, 0);
  Outcome out{0, std::vector<int32_t>(shapes.size(), -7), std::move(results)};
  int32_t passed = -1;
  out.status = VLS_test_features(static_cast<int32_t>(shapes.size()), shapes.data(), nullptr, 0,
                                 &set, out.results.data(), &passed, out.passed.data());
  out.passed.resize(static_cast<size_t>(passed));
  return out;
}

// Compiled relation code in a slot of the size filters carry.
struct Code {
  char slot[VL_CBM_OBJECT_SIZE] = {};
  explicit Code(const char *text)
  {
    GK_RELATION_CODE *code = nullptr;
    EXPECT_EQ(GkCompareCompile(text, &code), GK_SUCCESS) << text;
    std::strncpy(slot, reinterpret_cast<const char *>(code), sizeof slot - 1);
    std::free(code);
  }
};

DB_ENVELOPE_CANDIDATE candidate(int32_t fid, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
  return DB_ENVELOPE_CANDIDATE{fid, {x0, y0, x1, y1}};
}

const std::vector<DB_ENVELOPE_CANDIDATE> kAroundSquare = {
    candidate(1, 20, 20, 30, 30),   // inside
    candidate(2, 100, 40, 120, 60), // touches the right side
    candidate(3, 200, 200, 210, 210),
    candidate(4, -50, -50, 50, 50), // across a corner
};

// Envelopes touching each side of the square, and each a unit away.
const std::vector<DB_ENVELOPE_CANDIDATE> kTouchingEachSide = {
    candidate(1, -20, 40, 0, 60),  candidate(2, 100, 40, 120, 60), // left, right
    candidate(3, 40, -20, 60, 0),  candidate(4, 40, 100, 60, 120), // below, above
    candidate(5, -20, 40, -1, 60), candidate(6, 101, 40, 120, 60), // a unit away
    candidate(7, 40, -20, 60, -1), candidate(8, 40, 101, 60, 120),
};

// Touching envelopes overlap; one a unit away does not.
TEST(EnvelopeStage, EnvelopeMethodKeepsOverlapsOrTheirComplement)
{
  Feature square(GK_SHAPE_AREA, rect(0, 0, 100, 100));
  struct Case {
    const std::vector<DB_ENVELOPE_CANDIDATE> *candidates;
    int32_t truth;
    std::vector<int32_t> kept;
  } cases[] = {{&kAroundSquare, 1, {1, 2, 4}},
               {&kAroundSquare, 0, {3}},
               {&kTouchingEachSide, 1, {1, 2, 3, 4}},
               {&kTouchingEachSide, 0, {5, 6, 7, 8}}};
  for (const Case &c : cases) {
    Filters filters;
    filters.add(square, GK_SEARCH_ENVP, c.truth);
    const Outcome out = test_envelopes(filters.set(), *c.candidates);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.passed, c.kept) << "truth " << c.truth;
  }
}

TEST(EnvelopeStage, AnEnvelopeInsideAnAreaIsCertainAndSkipsTheExactTest)
{
  Feature square(GK_SHAPE_AREA, rect(0, 0, 100, 100));
  Filters filters;
  filters.add(square, GK_SEARCH_II, 1);
  FilterSet &set = filters.set();
  const Outcome out = test_envelopes(set, kAroundSquare);
  // Touching and crossing envelopes are left to the exact stage.
  EXPECT_EQ(out.passed, (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(out.results, (std::vector<int32_t>{DB_RELATION_CERTAIN, 0, -7, 0}));

  // The exact stage keeps the certain word unless the masks are asked for.
  Feature inside(GK_SHAPE_AREA, rect(20, 20, 30, 30), 1);
  Outcome exact = test_features(set, {inside.shape}, {DB_RELATION_CERTAIN});
  EXPECT_EQ(exact.passed, (std::vector<int32_t>{1}));
  EXPECT_EQ(exact.results[0], DB_RELATION_CERTAIN);
  FilterSet &masked = filters.set(1);
  exact = test_features(masked, {inside.shape}, {DB_RELATION_CERTAIN});
  EXPECT_EQ(exact.passed, (std::vector<int32_t>{1}));
  EXPECT_NE(exact.results[0] & GK_REL_CONTAINS, 0); // the candidate lies within
  EXPECT_NE(exact.results[0] & GK_REL_COMPUTED, 0);
}

TEST(ExactStage, TwoFiltersKeepOnlyCandidatesSatisfyingBoth)
{
  Feature left(GK_SHAPE_AREA, rect(0, 0, 60, 100)), right(GK_SHAPE_AREA, rect(40, 0, 100, 100));
  Feature in_both(GK_SHAPE_POINT, {{50, 50}}, 1), in_left(GK_SHAPE_POINT, {{10, 50}}, 2),
      in_right(GK_SHAPE_POINT, {{90, 50}}, 3), outside(GK_SHAPE_POINT, {{500, 50}}, 4);
  Filters filters;
  filters.add(left, GK_SEARCH_II, 1).add(right, GK_SEARCH_II, 1);
  const Outcome out = test_features(
      filters.set(), {in_both.shape, in_left.shape, in_right.shape, outside.shape});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.passed, (std::vector<int32_t>{1}));
}

TEST(ExactStage, TruthZeroKeepsWhatTheMethodRejects)
{
  Feature square(GK_SHAPE_AREA, rect(0, 0, 100, 100));
  Feature inside(GK_SHAPE_POINT, {{50, 50}}, 1), outside(GK_SHAPE_POINT, {{150, 50}}, 2);
  Filters filters;
  filters.add(square, GK_SEARCH_II, 0);
  const Outcome out = test_features(filters.set(), {inside.shape, outside.shape});
  EXPECT_EQ(out.passed, (std::vector<int32_t>{2}));
}

TEST(ExactStage, RelationCodeDecidesAfterTheComparison)
{
  Feature square(GK_SHAPE_AREA, rect(0, 0, 100, 100));
  Feature inside(GK_SHAPE_AREA, rect(20, 20, 30, 30), 1),
      across(GK_SHAPE_AREA, rect(50, 50, 150, 150), 2);
  Code contains("G1 CONTAIN G2");
  struct Case {
    int32_t truth;
    std::vector<int32_t> kept;
  } cases[] = {{1, {1}}, {0, {2}}};
  for (const Case &c : cases) {
    Filters filters;
    filters.add(square, GK_SEARCH_CBM, c.truth, contains.slot);
    const Outcome out = test_features(filters.set(), {inside.shape, across.shape});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.passed, c.kept) << "truth " << c.truth;
  }
}

TEST(ExactStage, RelationCodeThatCannotRunStopsWithBadMethod)
{
  Feature square(GK_SHAPE_AREA, rect(0, 0, 100, 100));
  Feature inside(GK_SHAPE_AREA, rect(20, 20, 30, 30), 1);
  Code valid("G1 TOUCH G2 OR G1 CONTAIN G2");
  char unended[VL_CBM_OBJECT_SIZE + 8];
  std::memset(unended, 0x01, sizeof unended); // push-point opcodes past the slot
  unended[sizeof unended - 1] = '\0';
  char unknown_opcode[] = {char(0x7f), 28, 0};
  char jump_past_end[VL_CBM_OBJECT_SIZE] = {};
  std::memcpy(jump_past_end, valid.slot, sizeof jump_past_end);
  for (char *p = jump_past_end; *p; ++p)
    if (*p == 13) { // the OR's jump
      p[1] = char(0x7e);
      break;
    }
  struct Case {
    const char *name;
    const char *code;
  } cases[] = {{"none", nullptr},
               {"no end within the slot", unended},
               {"unknown opcode", unknown_opcode},
               {"jump past the end", jump_past_end}};
  for (const Case &c : cases) {
    for (int32_t truth : {1, 0}) {
      Filters filters;
      filters.add(square, GK_SEARCH_CBM, truth, c.code);
      const Outcome out = test_features(filters.set(), {inside.shape});
      EXPECT_EQ(out.status, -30) << c.name << " truth " << truth;
      EXPECT_TRUE(out.passed.empty()) << c.name;
    }
  }
}

TEST(ExactStage, AFailureStopsTheTestUnderEitherTruth)
{
  Feature square(GK_SHAPE_AREA, rect(0, 0, 100, 100));
  Feature good(GK_SHAPE_POINT, {{150, 50}}, 1);
  // An area whose ring does not close cannot be staged.
  Feature open_ring(GK_SHAPE_AREA, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, 2,
                    GkSysEnvelope{10, 10, 20, 20});
  for (int32_t truth : {1, 0}) {
    Filters filters;
    filters.add(square, GK_SEARCH_II, truth);
    const Outcome out = test_features(filters.set(), {good.shape, open_ring.shape});
    EXPECT_LT(out.status, 0) << "truth " << truth;
    EXPECT_NE(out.status, -1);
    EXPECT_EQ(out.passed, truth ? std::vector<int32_t>{} : std::vector<int32_t>{1})
        << "truth " << truth;
  }
}

TEST(FeatureSpecs, ARowIdFilterIsNoShapeFilter)
{
  Feature square(GK_SHAPE_AREA, rect(0, 0, 100, 100));
  VL_FILTER filters[2] = {};
  filters[0].filter_type = VL_SHAPE_FILTER;
  filters[0].filter.shape = &square.shape;
  filters[1].filter_type = VL_ID_FILTER;
  filters[1].filter.id = 12;
  FeatureSpec *specs = nullptr;
  EXPECT_EQ(VLS_generate_feature_specs(2, filters, &specs), -119);
  ASSERT_NE(specs, nullptr);
  EXPECT_EQ(specs[0].shape, &square.shape.geometry);
  EXPECT_EQ(specs[1].shape, nullptr);
  VLS_free_feature_specs(2, filters, specs);
  VLS_free_feature_specs(0, nullptr, nullptr);
}

} // namespace

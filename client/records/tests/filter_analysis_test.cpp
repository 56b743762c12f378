#include "vlm_filter_analysis.h"
#include "vlm_shape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace filter_analysis_test
{

namespace
{

constexpr int64_t far_end = INT64_MAX;

class FilterAnalysis : public ::testing::Test
{
protected:
  // A truth shape filter by `method` over the envelope (kind 0: nil shape).
  VL_FILTER shape_filter(GkSysEnvelope envelope, int32_t method = 7, int32_t truth = 1,
                         GK_SHAPE_KIND kind = 1)
  {
    VL_SHAPE &shape = shapes.emplace_back();
    shape.geometry.kind = kind;
    shape.geometry.envelope = envelope;
    VL_FILTER filter = {};
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = &shape;
    filter.method = method;
    filter.truth = truth;
    return filter;
  }
  static VL_FILTER id_filter()
  {
    VL_FILTER filter = {};
    filter.filter_type = VL_ID_FILTER;
    filter.filter.id = 5;
    filter.method = 7;
    filter.truth = 1;
    return filter;
  }
  struct Result {
    VL_ERROR_CODE rc;
    int32_t empty;
    GkSysEnvelope envelope;
  };
  static Result analyze(const std::vector<VL_FILTER> &filters, int64_t grid)
  {
    Result r = {99, 99, {-9, -9, -9, -9}};
    r.rc = VLS_analyze_filters(static_cast<int16_t>(filters.size()), filters.data(),
                               static_cast<uint32_t>(grid), static_cast<int32_t>(grid >> 32),
                               &r.empty, &r.envelope);
    return r;
  }
  static void expect_envelope(const GkSysEnvelope &got, const GkSysEnvelope &want)
  {
    EXPECT_EQ(got.minx, want.minx);
    EXPECT_EQ(got.miny, want.miny);
    EXPECT_EQ(got.maxx, want.maxx);
    EXPECT_EQ(got.maxy, want.maxy);
  }
  std::deque<VL_SHAPE> shapes;
};

TEST_F(FilterAnalysis, SelectiveCaseChoosesFewestCellsOrSmallestSides)
{
  const GkSysEnvelope four_cells = {0, 0, 19, 19};
  const GkSysEnvelope nine_cells = {0, 0, 29, 29};
  const GkSysEnvelope square = {0, 0, 10, 10};
  const GkSysEnvelope strip = {0, 0, 3, 30};
  constexpr int64_t big = int64_t{1} << 32;
  const GkSysEnvelope three_cell_row = {0, 0, 3 * big - 1, 0};
  const GkSysEnvelope four_cell_block = {0, 0, big, big};
  const struct {
    GkSysEnvelope first, second;
    int64_t grid;
    GkSysEnvelope want;
  } cases[] = {
      {four_cells, nine_cells, 10, four_cells},
      {nine_cells, four_cells, 10, four_cells},
      {square, strip, 0, square},
      {strip, square, -5, square},
      {three_cell_row, four_cell_block, big, three_cell_row},
      {three_cell_row, four_cell_block, 0, four_cell_block},
      {square, square, 10, square},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.grid);
    const Result r = analyze({shape_filter(c.first), shape_filter(c.second)}, c.grid);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.empty, 0);
    expect_envelope(r.envelope, c.want);
  }
}

TEST_F(FilterAnalysis, ContainmentIntersectsAndDetectsDisjointFilters)
{
  Result r = analyze({shape_filter({0, 0, 10, 10}, 10), shape_filter({5, 2, 20, 8}, 7)}, 10);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.empty, 0);
  expect_envelope(r.envelope, {5, 2, 10, 8});

  r = analyze({shape_filter({0, 0, 10, 10}, 7), shape_filter({20, 20, 30, 30}, 10)}, 10);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.empty, 1);

  r = analyze({shape_filter({0, 0, 10, 10}, 15), id_filter()}, 10);
  EXPECT_EQ(r.rc, -119);
  expect_envelope(r.envelope, {far_end, far_end, 0, 0});
}

TEST_F(FilterAnalysis, NilNoneAndNonShapeFilters)
{
  Result r = analyze({id_filter(), shape_filter({0, 0, 1, 1}, 7, 1, 0)}, 10);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.empty, 1);
  expect_envelope(r.envelope, {-9, -9, -9, -9}); // not written

  r = analyze({shape_filter({0, 0, 1, 1}, 7, 0), shape_filter({0, 0, 1, 1}, 10, 0)}, 10);
  EXPECT_EQ(r.rc, -127);

  r = analyze({}, 10);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.empty, 0);
  expect_envelope(r.envelope, {far_end, far_end, 0, 0});

  r = analyze({shape_filter({0, 0, 19, 19}), id_filter(), shape_filter({0, 0, 29, 29})}, 10);
  EXPECT_EQ(r.rc, -119);
  expect_envelope(r.envelope, {0, 0, 29, 29}); // the best seen after the id filter
}

} // namespace

} // namespace filter_analysis_test

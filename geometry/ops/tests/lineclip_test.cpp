#include "ops/lineclip.h"

#include <vector>

#include <gtest/gtest.h>

#include "ops/nvelop.h"
#include "ops/tests/test_shape.h"

namespace lineclip_test
{

using gktest::rect;
using gktest::TestShape;

namespace {

using Piece = std::vector<GkSysPoint>;

struct Shape : TestShape {
  Shape(GK_SHAPE_KIND kind, std::vector<GkSysPoint> pts, std::vector<int64_t> z = {}) : TestShape(kind, std::move(pts), std::move(z)) {
    EXPECT_EQ(GksNvelop(get()), GK_SUCCESS);
  }
};

void collect(void *context, const GkSysPoint3M *points, int32_t count) {
  Piece piece;
  for (int32_t i = 0; i < count; ++i) piece.push_back({points[i].x, points[i].y});
  static_cast<std::vector<Piece> *>(context)->push_back(piece);
}

std::vector<Piece> clipped(const GkShape *area, const GkShape *line, int32_t expected) {
  std::vector<Piece> pieces;
  EXPECT_EQ(GksLinearClipToArea(area, line, collect, &pieces), expected);
  return pieces;
}

/* Parts of an overlay result shape. */
std::vector<Piece> partsOf(const GkShape *shape) {
  std::vector<Piece> parts(1);
  if (shape == nullptr) return {};
  for (int32_t i = 0; i < shape->numPoints; ++i) {
    if (shape->points[i] == gktest::kSeparator)
      parts.emplace_back();
    else
      parts.back().push_back(shape->points[i]);
  }
  return parts;
}

struct ClipCase {
  const char *name;
  std::vector<GkSysPoint> line;
  std::vector<Piece> inside, outside;
};

class LineClipTable : public testing::TestWithParam<ClipCase> {};

TEST_P(LineClipTable, ClipAndOverlay) {
  const ClipCase &c = GetParam();
  Shape square(GK_SHAPE_AREA, rect(10, 10, 20, 20));
  Shape line(GK_SHAPE_LINE, c.line);
  EXPECT_EQ(clipped(square.get(), line.get(), static_cast<int32_t>(c.inside.size())), c.inside);

  GksOverlayResult result;
  ASSERT_EQ(GksLineAreaOverlay(square.get(), line.get(), &result), GK_SUCCESS);
  EXPECT_EQ(partsOf(result.both), c.inside);
  EXPECT_EQ(partsOf(result.firstOnly), c.outside);
  EXPECT_EQ(result.secondOnly, nullptr);
  GksFreeOverlay(&result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineClipTable,
    testing::Values(
        ClipCase{"inside", {{12, 12}, {15, 15}, {18, 12}}, {{{12, 12}, {15, 15}, {18, 12}}}, {}},
        ClipCase{"outside_round_the_corner", {{22, 15}, {22, 22}, {15, 22}}, {}, {{{22, 15}, {22, 22}, {15, 22}}}},
        ClipCase{"crossing_at_rounded_points", {{5, 15}, {25, 16}},
                 {{{10, 15}, {20, 16}}}, {{{5, 15}, {10, 15}}, {{20, 16}, {25, 16}}}},
        ClipCase{"along_the_boundary_from_outside", {{5, 10}, {15, 10}, {15, 15}},
                 {{{10, 10}, {15, 10}, {15, 15}}}, {{{5, 10}, {10, 10}}}},
        ClipCase{"along_the_boundary_from_inside", {{15, 15}, {15, 10}, {25, 10}},
                 {{{15, 15}, {15, 10}, {20, 10}}}, {{{20, 10}, {25, 10}}}},
        ClipCase{"touching_a_side_from_outside", {{5, 5}, {10, 15}, {5, 25}}, {}, {{{5, 5}, {10, 15}, {5, 25}}}},
        ClipCase{"leaving_through_a_boundary_vertex", {{15, 15}, {20, 15}, {25, 15}},
                 {{{15, 15}, {20, 15}}}, {{{20, 15}, {25, 15}}}},
        ClipCase{"two_parts", {{12, 12}, {18, 12}, {-1, 0}, {25, 5}, {25, 25}}, {{{12, 12}, {18, 12}}},
                 {{{25, 5}, {25, 25}}}}),
    [](const testing::TestParamInfo<ClipCase> &info) { return std::string(info.param.name); });

TEST(LineClip, PieceAtTheSmallestCoordinate) {
  Shape square(GK_SHAPE_AREA, rect(0, 0, 10, 10));
  Shape line(GK_SHAPE_LINE, {{0, 5}, {5, 5}, {15, 5}});
  const std::vector<Piece> expected = {{{0, 5}, {5, 5}, {10, 5}}};
  EXPECT_EQ(clipped(square.get(), line.get(), 1), expected);
}

TEST(LineClip, ZIsInterpolatedAtCuts) {
  Shape square(GK_SHAPE_AREA, rect(10, 10, 20, 20));
  Shape line(GK_SHAPE_LINE, {{5, 15}, {25, 16}}, {0, 100});
  std::vector<GkSysPoint3M> got;
  auto keep = [](void *context, const GkSysPoint3M *points, int32_t count) {
    static_cast<std::vector<GkSysPoint3M> *>(context)->assign(points, points + count);
  };
  ASSERT_EQ(GksLinearClipToArea(square.get(), line.get(), keep, &got), 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].z, 25) << "a quarter of the way along";
  EXPECT_EQ(got[1].z, 75);
  EXPECT_EQ(got[0].m, -1) << "no measures";
}

GK_ERROR_CODE appendPiece(void *context, const GkShape *piece) {
  auto &pieces = *static_cast<std::vector<Piece> *>(context);
  pieces.emplace_back(piece->points, piece->points + piece->numPoints);
  EXPECT_EQ(piece->kind, GK_SHAPE_LINE);
  return GK_SUCCESS;
}

TEST(LinearFClipToArea, PiecesAsShapes) {
  Shape square(GK_SHAPE_AREA, rect(10, 10, 20, 20));
  Shape line(GK_SHAPE_LINE, {{5, 12}, {25, 12}, {25, 18}, {5, 18}});
  TestShape piece(GK_SHAPE_LINE, std::vector<GkSysPoint>(8));
  std::vector<Piece> pieces;
  ASSERT_EQ(GksLinearFClipToArea(square.get(), line.get(), piece.get(), appendPiece, &pieces), 2);
  const std::vector<Piece> expected = {{{10, 12}, {20, 12}}, {{20, 18}, {10, 18}}};
  EXPECT_EQ(pieces, expected);

  TestShape tiny(GK_SHAPE_LINE, std::vector<GkSysPoint>(1));
  EXPECT_EQ(GksLinearFClipToArea(square.get(), line.get(), tiny.get(), appendPiece, &pieces), GK_TOO_MANY_POINTS);
}

TEST(LineAreaOverlay, ApartAndErrors) {
  Shape square(GK_SHAPE_AREA, rect(10, 10, 20, 20));
  Shape far(GK_SHAPE_LINE, {{30, 30}, {40, 35}}, {1, 2});
  GksOverlayResult result;
  ASSERT_EQ(GksLineAreaOverlay(square.get(), far.get(), &result), GK_SUCCESS);
  ASSERT_NE(result.firstOnly, nullptr);
  EXPECT_EQ(result.block, static_cast<void *>(result.firstOnly));
  EXPECT_EQ(partsOf(result.firstOnly), (std::vector<Piece>{{{30, 30}, {40, 35}}}));
  EXPECT_EQ(result.firstOnly->zValues[1], 2);
  EXPECT_EQ(result.both, nullptr);
  GksFreeOverlay(&result);

  EXPECT_EQ(GksLineAreaOverlay(square.get(), nullptr, &result), GK_NULL_ARGUMENT);
  EXPECT_EQ(GksLineAreaOverlay(far.get(), far.get(), &result), GK_INVALID_KIND);
  EXPECT_EQ(GksLineAreaOverlay(square.get(), square.get(), &result), GK_INVALID_KIND);
  EXPECT_EQ(GksLinearClipToArea(square.get(), far.get(), nullptr, nullptr), GK_NULL_ARGUMENT);
}

} // namespace

} // namespace lineclip_test

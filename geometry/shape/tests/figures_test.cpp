#include <gtest/gtest.h>

#include <cmath>

#include "gk_generate.h"
#include "shape_fixture.h"

namespace figures_test
{

namespace {

TEST(Figures, CircleRunsCounterClockwiseFromEast) {
  ShapePtr shape = new_shape();
  ASSERT_EQ(GkShapeGenerateCircle(1000, 1000, 100, 9, shape.get()), GK_SUCCESS);
  ASSERT_EQ(shape->numPoints, 9);
  EXPECT_EQ(shape->kind, GK_SHAPE_AREA);
  EXPECT_EQ(shape->points[0], (GkSysPoint{1100, 1000}));
  EXPECT_EQ(shape->points[8], shape->points[0]);
  // Counter-clockwise: the second vertex lies 45 degrees north-east.
  EXPECT_EQ(shape->points[1], (GkSysPoint{1071, 1071}));
  EXPECT_EQ(shape->points[2], (GkSysPoint{1000, 1100}));
  EXPECT_EQ(GkShapeGenerateCircle(1000, 1000, 100, 8, shape.get()), GK_INVALID_VALUE);
  EXPECT_EQ(GkShapeGenerateCircle(1000, 1000, 0, 9, shape.get()), GK_INVALID_VALUE);
}

TEST(Figures, GeneratedRingsDropZAndMeasures) {
  ShapePtr shape = make_shape(GK_SHAPE_POINT, {{5, 5}}, {7}, {8});
  ASSERT_EQ(GkShapeGenerateCircle(1000, 1000, 100, 17, shape.get()), GK_SUCCESS);
  EXPECT_EQ(shape->zValues, nullptr);
  EXPECT_EQ(shape->mValues, nullptr);
}

TEST(Figures, EllipseStartsAtTheEndOfTheMajorAxis) {
  ShapePtr shape = new_shape();
  ASSERT_EQ(GkShapeGenerateEllipse(1000, 1000, 200, 100, 90, 17, shape.get()), GK_SUCCESS);
  bool found = false;
  for (int32_t i = 0; i < shape->numPoints; ++i) found |= shape->points[i] == GkSysPoint{1000, 1200};
  EXPECT_TRUE(found);
  EXPECT_EQ(GkShapeGenerateEllipse(1000, 1000, 200, 100, 0, 17, shape.get()), GK_SUCCESS);
  struct Bad {
    double a, b, angle;
    int32_t n;
  };
  for (const Bad &c : {Bad{200, 100, 360, 17}, Bad{200, 100, -1, 17}, Bad{200, 100, 0, 8},
                       Bad{0, 0, 0, 17}, Bad{100, 200, 0, 17}}) {
    EXPECT_EQ(GkShapeGenerateEllipse(1000, 1000, c.a, c.b, c.angle, c.n, shape.get()), GK_INVALID_VALUE)
        << c.a << " " << c.b << " " << c.angle << " " << c.n;
  }
}

TEST(Figures, Rectangle) {
  ShapePtr shape = new_shape();
  const VL_ENVELOPE box{10, 20, 30, 40};
  ASSERT_EQ(GkShapeGenerateRectangle(&box, shape.get()), GK_SUCCESS);
  EXPECT_EQ(shape->numPoints, 5);
  EXPECT_EQ(shape->envelope.minx, 10);
  EXPECT_EQ(shape->envelope.maxy, 40);
  const VL_ENVELOPE flat{10, 20, 10, 40}, inverted{30, 20, 10, 40};
  EXPECT_EQ(GkShapeGenerateRectangle(&flat, shape.get()), GK_TOO_FEW_POINTS);
  EXPECT_EQ(shape->kind, GK_SHAPE_NIL);
  EXPECT_EQ(GkShapeGenerateRectangle(&inverted, shape.get()), GK_INVALID_ENVELOPE);
  EXPECT_EQ(GkShapeGenerateRectangle(nullptr, shape.get()), GK_NULL_ARGUMENT);
}

TEST(Figures, FromPart) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {5, 5}, kSep, {10, 1}, {20, 1}}, {}, {1, 2, -1, 3, 4});
  ShapePtr part = new_shape();
  ASSERT_EQ(GkShapeGenerateFromPart(line.get(), 2, part.get()), GK_SUCCESS);
  EXPECT_EQ(part->kind, GK_SHAPE_LINE);
  EXPECT_EQ(entries(part.get()), (std::vector<GkSysPoint>{{10, 1}, {20, 1}}));
  EXPECT_EQ(part->mValues[1], 4);
  EXPECT_EQ(GkShapeGenerateFromPart(line.get(), 3, part.get()), GK_INVALID_PART);
  EXPECT_EQ(GkShapeGenerateFromPart(line.get(), 0, part.get()), GK_INVALID_PART);
  ShapePtr single = make_shape(GK_SHAPE_LINE, {{1, 1}, {5, 5}});
  EXPECT_EQ(GkShapeGenerateFromPart(single.get(), 2, part.get()), GK_INVALID_PART);
}

TEST(Figures, LabelPoints) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {3, 1}, kSep, {10, 10}, {10, 30}});
  VL_POINT p{};
  ASSERT_EQ(GkShapeGenerateLabelPoint(line.get(), &p), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(p.x, 10);
  EXPECT_DOUBLE_EQ(p.y, 20);
  ShapePtr points = make_shape(GK_SHAPE_MULTIPOINT, {{2, 2}, {7, 9}});
  ASSERT_EQ(GkShapeGenerateLabelPoint(points.get(), &p), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(p.x, 4);
  EXPECT_DOUBLE_EQ(p.y, 5);
  ShapePtr shortArea = make_shape(GK_SHAPE_AREA, {{1, 1}, {5, 1}, {1, 1}});
  EXPECT_EQ(GkShapeGenerateLabelPoint(shortArea.get(), &p), GK_TOO_FEW_POINTS);
  EXPECT_EQ(GkShapeGenerateLabelPoint(line.get(), nullptr), GK_NULL_ARGUMENT);
}

}  // namespace

namespace {

TEST(Figures, UnverifiedBuildingBlocksKeepWhatVerificationWouldRefuse) {
  ShapePtr shape = new_shape();
  const std::vector<VL_POINT> crossing{{1, 1}, {11, 11}, {11, 1}, {1, 11}};
  ASSERT_EQ(GkSubGenerateLinearShape(4, 1, nullptr, crossing.data(), nullptr, nullptr, GK_SHAPE_SIMPLE_LINE,
                                     shape.get()),
            GK_SUCCESS);
  EXPECT_EQ(shape->kind, GK_SHAPE_SIMPLE_LINE);
  EXPECT_EQ(shape->numPoints, 4);
  EXPECT_EQ(GkSubGenerateLinearShape(4, 1, nullptr, crossing.data(), nullptr, nullptr, GK_SHAPE_AREA, shape.get()),
            GK_INVALID_KIND);
}

}  // namespace

} // namespace figures_test

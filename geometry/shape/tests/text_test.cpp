#include <gtest/gtest.h>

#include "vlm_comma_locale.h"
#include "vlm_peak_memory.h"

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <string>

#include "gk_coordref.h"
#include "gk_text.h"
#include "shape_fixture.h"

namespace text_test
{

namespace {

using Points = std::vector<GkSysPoint>;

std::string to_text(const GkShape *shape, GK_SQL_TYPE type = 0, int32_t max = 4096,
                    GK_ERROR_CODE expected = GK_SUCCESS) {
  std::string buffer(static_cast<size_t>(std::max(max, 1)), '\x7f');
  EXPECT_EQ(GkShapeToText(shape, type, max, buffer.data()), expected);
  return buffer.c_str();
}

TEST(Text, WritesFixedPointWithEightDecimals) {
  ShapePtr line = make_shape(GK_SHAPE_SIMPLE_LINE, {{1, 2}, {3, 4}});
  EXPECT_EQ(to_text(line.get()), "LINESTRING ( 1.00000000 2.00000000, 3.00000000 4.00000000)");
  ShapePtr point = make_shape(GK_SHAPE_POINT, {{1, 2}}, {3}, {4});
  EXPECT_EQ(to_text(point.get()), "POINT ZM ( 1.00000000 2.00000000 3.00000000 4.00000000)");
}

TEST(Text, PolygonsAndMultipartsNestTheirLists) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{1, 1}, {4, 1}, {4, 4}, {1, 1}, {2, 2}, {2, 3}, {3, 3}, {2, 2}});
  EXPECT_EQ(to_text(area.get()),
            "POLYGON (( 1.00000000 1.00000000, 4.00000000 1.00000000, 4.00000000 4.00000000, "
            "1.00000000 1.00000000),( 2.00000000 2.00000000, 2.00000000 3.00000000, 3.00000000 "
            "3.00000000, 2.00000000 2.00000000))");
  ShapePtr areas = make_shape(GK_SHAPE_MULTIAREA, {{1, 1}, {2, 1}, {2, 2}, {1, 1}, kSep, {5, 5}, {6, 5}, {6, 6}, {5, 5}});
  const std::string text = to_text(areas.get());
  EXPECT_EQ(text.rfind("MULTIPOLYGON ((( 1.00000000", 0), 0u);
  EXPECT_NE(text.find(")),(( 5.00000000"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 3), ")))");
}

TEST(Text, SameOutputUnderACommaLocale) {
  ShapePtr line = make_shape(GK_SHAPE_SIMPLE_LINE, {{1, 2}, {3, 4}});
  ASSERT_EQ(GkCoordRefSetXY(line->coordRef, 0, 0, 4), GK_SUCCESS);
  const std::string plain = to_text(line.get());
  if (!vlm_switch_to_comma_locale()) GTEST_SKIP() << "no locale with a decimal comma";
  const std::string localised = to_text(line.get());
  ShapePtr back = new_shape();
  ASSERT_EQ(GkCoordRefSetXY(back->coordRef, 0, 0, 4), GK_SUCCESS);
  GK_SQL_TYPE type = 0;
  const GK_ERROR_CODE rc = GkShapeFromText(0, "LINESTRING (0.25 0.5, 1.75 2)", &type, back.get());
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(localised, plain);
  ASSERT_EQ(rc, GK_SUCCESS);
  EXPECT_EQ(entries(back.get()), (Points{{1, 2}, {7, 8}}));
}

TEST(Text, NilNeedsAnExplicitType) {
  ShapePtr nil = new_shape();
  std::string buffer(64, '\0');
  EXPECT_EQ(GkShapeToText(nil.get(), 0, 64, buffer.data()), GK_NO_TEXT_FOR_NIL);
  EXPECT_EQ(to_text(nil.get(), 16), "POLYGON EMPTY");
  EXPECT_EQ(GkShapeToText(nil.get(), 28, 64, buffer.data()), GK_INVALID_GEOMETRY_TYPE);
}

TEST(Text, TooSmallABufferIsReported) {
  ShapePtr line = make_shape(GK_SHAPE_SIMPLE_LINE, {{1, 2}, {3, 4}});
  const std::string cut = to_text(line.get(), 0, 20, GK_TEXT_TOO_LONG);
  EXPECT_EQ(cut, "LINESTRING (");
  EXPECT_EQ(to_text(line.get(), 0, 5, GK_TEXT_TOO_LONG), "");
}

TEST(Text, SizeEstimate) {
  const struct {
    ShapePtr shape;
    int32_t size;
  } cases[] = {{new_shape(), 30},
               {make_shape(GK_SHAPE_POINT, {{1, 1}}), 131},
               {make_shape(GK_SHAPE_AREA, {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}}), 285},
               {make_shape(GK_SHAPE_LINE, {{1, 1}, {4, 1}}, {1, 1}, {2, 2}), 30 + 2 * 101}};
  for (const auto &c : cases) {
    int32_t size = 0;
    ASSERT_EQ(GkShapeGetTextSize(c.shape.get(), &size), GK_SUCCESS);
    EXPECT_EQ(size, c.size);
  }
}

struct ReadCase {
  std::string text;
  GK_SQL_TYPE expected;
  GK_ERROR_CODE rc;
  GK_SQL_TYPE type;  // stored code, 0 when none
};

class TextReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextReading, ReturnsTheCodeOfTheFirstFault) {
  const ReadCase &c = GetParam();
  ShapePtr shape = new_shape();
  GK_SQL_TYPE type = 0;
  EXPECT_EQ(GkShapeFromText(c.expected, c.text.c_str(), &type, shape.get()), c.rc);
  EXPECT_EQ(type, c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextReading,
    ::testing::Values(ReadCase{"point z (1 2 3)", 0, GK_SUCCESS, 6},
                      ReadCase{"POINT EMPTY", 0, GK_SUCCESS, 4},
                      ReadCase{"POINT EMPTY ", 0, GK_TEXT_SYNTAX_ERROR, 0},
                      ReadCase{"POINT (1 2, 3 4)", 0, GK_TOO_MANY_TEXT_PARTS, 0},
                      ReadCase{"POINT ((1 2))", 0, GK_TOO_MANY_TEXT_PARTS, 0},
                      ReadCase{"MULTIPOINT ((1 2), (3 4))", 0, GK_SUCCESS, 8},
                      ReadCase{"MULTIPOINT ((1 2), 3 4)", 0, GK_TEXT_SYNTAX_ERROR, 0},
                      ReadCase{"MULTIPOINT ((1 2) (3 4))", 0, GK_TEXT_SYNTAX_ERROR, 0},
                      ReadCase{"POLYGON (1 2, 3 4)", 0, GK_TEXT_SYNTAX_ERROR, 0},
                      ReadCase{"LINESTRING (1 2, 3 4", 0, GK_UNBALANCED_PARENTHESES, 0},
                      ReadCase{"LINESTRING (1.5e3 2, 3 4)", 0, GK_SUCCESS, 12},
                      ReadCase{"POINT (1E+3 2e-0)", 0, GK_SUCCESS, 4},
                      ReadCase{"POINT (1e 2)", 0, GK_TEXT_SYNTAX_ERROR, 4},
                      ReadCase{"POINT (1.5.3 2)", 0, GK_TEXT_SYNTAX_ERROR, 4},
                      ReadCase{"POINT (1\xA0 2)", 0, GK_TEXT_SYNTAX_ERROR, 4},
                      ReadCase{"LINESTRING (1-2 2, 3 4)", 0, GK_TEXT_SYNTAX_ERROR, 12},
                      ReadCase{"LINESTRING (1 2, 3)", 0, GK_TEXT_SYNTAX_ERROR, 12},
                      ReadCase{"LINESTRING (1 2, 3 4) x", 0, GK_TEXT_SYNTAX_ERROR, 12},
                      ReadCase{"CIRCLE (1 2)", 0, GK_INVALID_GEOMETRY_TYPE, 0},
                      ReadCase{"CIRCLE", 0, GK_TEXT_SYNTAX_ERROR, 0},
                      ReadCase{"POINTS (1 2)", 0, GK_INVALID_GEOMETRY_TYPE, 0},
                      ReadCase{"POINTLESS (1 2)", 0, GK_INVALID_GEOMETRY_TYPE, 0},
                      ReadCase{"POLYGONAL ((1 1, 5 1, 5 5, 1 1))", 0, GK_INVALID_GEOMETRY_TYPE, 0},
                      ReadCase{"POINT (1 2)", 8, GK_UNEXPECTED_TEXT_TYPE, 4},
                      ReadCase{"POINT (1 2)", 5, GK_SUCCESS, 4},
                      ReadCase{"MULTIPOLYGON (((1 1, 5 1, 5 5, 1 1)), ((7 7, 9 7, 9 9, 7 7)))", 0,
                               GK_SUCCESS, 24},
                      ReadCase{"MULTIPOLYGON ( ((1 1, 5 1, 5 5, 1 1)))", 0, GK_TEXT_SYNTAX_ERROR, 24},
                      ReadCase{"POLYGON ((1 1, 5 1, 5 5, 1 2))", 0, GK_RING_NOT_CLOSED, 16}));

TEST(Text, RoundTripKeepsValues) {
  ShapePtr src = make_shape(GK_SHAPE_POINT, {{1, 2}}, {3}, {4});
  const std::string text = to_text(src.get());
  for (const std::string &t : {text, std::string("POINT MZ (1 2 3 4)")}) {
    ShapePtr back = new_shape();
    GK_SQL_TYPE type = 0;
    ASSERT_EQ(GkShapeFromText(0, t.c_str(), &type, back.get()), GK_SUCCESS) << t;
    EXPECT_EQ(type, 7);
    EXPECT_EQ(back->zValues[0], 3);
    EXPECT_EQ(back->mValues[0], 4);
  }
}

TEST(Text, MissingMeasureRoundTrips) {
  ShapePtr src = make_shape(GK_SHAPE_SIMPLE_LINE, {{1, 2}, {3, 4}}, {}, {-1, 5});
  const std::string text = to_text(src.get());
  EXPECT_NE(text.find("nan"), std::string::npos);
  ShapePtr back = new_shape();
  GK_SQL_TYPE type = 0;
  ASSERT_EQ(GkShapeFromText(0, text.c_str(), &type, back.get()), GK_SUCCESS);
  EXPECT_EQ(back->mValues[0], -1);
  EXPECT_EQ(back->mValues[1], 5);
}

// Commas promise points that the text may not hold: ten million of them
// made the reader fill 320 MB, and take seconds, before it found no number.
TEST(Text, RoomForPointsFollowsThePointsRead)
{
  const std::string commas = "LINESTRING ZM (" + std::string(10000000, ',') + ")";
  ShapePtr shape = new_shape();
  GK_SQL_TYPE type = 0;
  vlm_reset_peak_memory();
  const int64_t before = vlm_peak_memory_kb();
  EXPECT_EQ(GkShapeFromText(0, commas.c_str(), &type, shape.get()), GK_TEXT_SYNTAX_ERROR);
  EXPECT_LT(vlm_peak_memory_kb() - before, 64 * 1024);

  // A line longer than the room reserved up front is read whole.
  constexpr int32_t kPoints = 100000;
  std::string line = "LINESTRING Z (";
  for (int32_t i = 0; i < kPoints; ++i)
    line += (i > 0 ? "," : "") + std::to_string(i) + " " + std::to_string(i % 2) + " 7";
  line += ")";
  ASSERT_EQ(GkShapeFromText(0, line.c_str(), &type, shape.get()), GK_SUCCESS);
  EXPECT_EQ(type, 14);
  ASSERT_EQ(shape->numPoints, kPoints);
  const GkSysPoint *p = shape->points;
  EXPECT_EQ(p[kPoints - 1].x - p[0].x, int64_t{kPoints - 1} * (p[1].x - p[0].x));
  EXPECT_EQ(p[kPoints - 1].y, p[1].y);
  ASSERT_NE(shape->zValues, nullptr);
  EXPECT_EQ(shape->zValues[kPoints - 1], shape->zValues[0]);
}

TEST(Text, MultilineAndPolygonWithHoleRoundTrip) {
  const struct {
    GK_SHAPE_KIND kind;
    Points points;
  } cases[] = {{GK_SHAPE_MULTI_SIMPLE_LINE, {{1, 1}, {2, 2}, kSep, {5, 5}, {6, 7}}},
               {GK_SHAPE_AREA, {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}, {3, 3}, {3, 5}, {5, 5}, {5, 3}, {3, 3}}}};
  for (const auto &c : cases) {
    ShapePtr src = make_shape(c.kind, c.points);
    const std::string text = to_text(src.get());
    ShapePtr back = new_shape();
    GK_SQL_TYPE type = 0;
    ASSERT_EQ(GkShapeFromText(0, text.c_str(), &type, back.get()), GK_SUCCESS) << text;
    EXPECT_EQ(back->kind, c.kind);
    EXPECT_EQ(entries(back.get()), c.points);
  }
}

}  // namespace

} // namespace text_test

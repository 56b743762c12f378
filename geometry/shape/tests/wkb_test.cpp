#include <gtest/gtest.h>

#include "vlm_growth.h"
#include "vlm_temp_folder.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gk_wkb.h"
#include "shape_fixture.h"

namespace wkb_test
{

namespace {

using Bytes = std::vector<uint8_t>;
using Points = std::vector<GkSysPoint>;

Points square(int64_t x, int64_t y, int64_t side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

Points hole(int64_t x, int64_t y, int64_t side) {
  return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
}

Points join(std::initializer_list<Points> runs, bool separate) {
  Points all;
  for (const Points &r : runs) {
    if (separate && !all.empty()) all.push_back(kSep);
    all.insert(all.end(), r.begin(), r.end());
  }
  return all;
}

Bytes to_wkb(GkShape *shape) {
  int32_t size = 0;
  EXPECT_EQ(GkShapeGetWkbSize(shape, &size), GK_SUCCESS);
  Bytes b(static_cast<size_t>(size));
  int32_t written = 0;
  EXPECT_EQ(GkShapeToWkb(shape, size, &written, b.data()), GK_SUCCESS);
  EXPECT_EQ(written, size);
  return b;
}

GK_ERROR_CODE from_wkb(const Bytes &b, GkShape *shape, int32_t *type) {
  return GkShapeFromWkb(b.data(), static_cast<int32_t>(b.size()), type, shape);
}

Bytes point_wkb(uint8_t order, double x, double y) {
  Bytes b(21, 0);
  b[0] = order;
  const bool big = order == 0 || order == '0';
  auto put = [&](size_t at, const void *v, size_t n) {
    const auto *p = static_cast<const uint8_t *>(v);
    for (size_t i = 0; i < n; ++i) b[at + i] = big ? p[n - 1 - i] : p[i];
  };
  const int32_t type = 1;
  put(1, &type, 4);
  put(5, &x, 8);
  put(13, &y, 8);
  return b;
}

TEST(Wkb, PointLayout) {
  ShapePtr point = make_shape(GK_SHAPE_POINT, {{1, 2}});
  EXPECT_EQ(to_wkb(point.get()), point_wkb(1, 1.0, 2.0));
}

TEST(Wkb, ByteOrderVariantsReadAlike) {
  for (uint8_t order : {uint8_t{0}, uint8_t{1}, uint8_t{'0'}, uint8_t{'1'}}) {
    ShapePtr shape = new_shape();
    int32_t type = 0;
    ASSERT_EQ(from_wkb(point_wkb(order, 3.0, 4.0), shape.get(), &type), GK_SUCCESS) << int{order};
    EXPECT_EQ(type, 1);
    EXPECT_EQ(entries(shape.get()), (Points{{3, 4}}));
  }
  ShapePtr shape = new_shape();
  int32_t type = 0;
  EXPECT_EQ(from_wkb(point_wkb(2, 3.0, 4.0), shape.get(), &type), GK_INVALID_BYTE_ORDER);
}

TEST(Wkb, Sizes) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, join({square(1, 1, 10), {{3, 3}, {3, 6}, {6, 3}, {3, 3}}}, false));
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}, {3, 1}, kSep, {5, 5}, {6, 6}});
  int32_t size = 0;
  ASSERT_EQ(GkShapeGetWkbSize(area.get(), &size), GK_SUCCESS);
  EXPECT_EQ(size, 161);
  ASSERT_EQ(GkShapeGetWkbSize(line.get(), &size), GK_SUCCESS);
  EXPECT_EQ(size, 107);
  ShapePtr nil = new_shape();
  EXPECT_EQ(GkShapeGetWkbSize(nil.get(), &size), GK_NIL_NOT_ALLOWED);
  Bytes buffer(200);
  EXPECT_EQ(GkShapeToWkb(area.get(), 160, &size, buffer.data()), GK_BUFFER_TOO_SMALL);
}

struct RoundTrip {
  std::string name;
  GK_SHAPE_KIND kind;
  Points points;
  int32_t type;
};

class WkbRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(WkbRoundTrip, ReadsBackTheSameShape) {
  const RoundTrip &c = GetParam();
  ShapePtr shape = make_shape(c.kind, c.points);
  const Bytes b = to_wkb(shape.get());
  ShapePtr back = new_shape();
  int32_t type = 0;
  ASSERT_EQ(from_wkb(b, back.get(), &type), GK_SUCCESS);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(back->kind, c.kind);
  EXPECT_EQ(entries(back.get()), c.points);

  for (size_t len = 0; len < b.size(); ++len) {
    ShapePtr cut = new_shape();
    EXPECT_NE(GkShapeFromWkb(b.data(), static_cast<int32_t>(len), &type, cut.get()), GK_SUCCESS) << len;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WkbRoundTrip,
    ::testing::Values(
        RoundTrip{"point", GK_SHAPE_POINT, {{7, 9}}, 1},
        RoundTrip{"simple_line", GK_SHAPE_SIMPLE_LINE, {{1, 1}, {5, 2}, {9, 9}}, 2},
        RoundTrip{"area_with_hole", GK_SHAPE_AREA, join({square(1, 1, 10), hole(3, 3, 2)}, false), 3},
        RoundTrip{"multipoint", GK_SHAPE_MULTIPOINT, {{1, 1}, {4, 4}, {2, 8}}, 4},
        RoundTrip{"multi_simple_line", GK_SHAPE_MULTI_SIMPLE_LINE,
                  {{1, 1}, {2, 2}, {3, 1}, kSep, {5, 5}, {6, 6}}, 5},
        RoundTrip{"multi_area", GK_SHAPE_MULTIAREA,
                  join({join({square(1, 1, 10), hole(3, 3, 2)}, false), square(20, 1, 5)}, true), 6}),
    [](const ::testing::TestParamInfo<RoundTrip> &info) { return info.param.name; });

TEST(Wkb, ValuesAreNotWritten) {
  ShapePtr line = make_shape(GK_SHAPE_SIMPLE_LINE, {{1, 1}, {5, 2}}, {3, 4}, {5, 6});
  const Bytes b = to_wkb(line.get());
  EXPECT_EQ(b.size(), 9u + 32);
  ShapePtr back = make_shape(GK_SHAPE_POINT, {{1, 1}}, {1}, {1});
  int32_t type = 0;
  ASSERT_EQ(from_wkb(b, back.get(), &type), GK_SUCCESS);
  EXPECT_EQ(back->zValues, nullptr);
  EXPECT_EQ(back->mValues, nullptr);
}

TEST(Wkb, MultipointOfOneIsAPoint) {
  Bytes b{1, 4, 0, 0, 0, 1, 0, 0, 0};
  const Bytes p = point_wkb(0, 2.0, 3.0);
  b.insert(b.end(), p.begin(), p.end());
  ShapePtr shape = new_shape();
  int32_t type = 0;
  ASSERT_EQ(from_wkb(b, shape.get(), &type), GK_SUCCESS);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(shape->kind, GK_SHAPE_POINT);
}

TEST(Wkb, ReaderFailures) {
  ShapePtr shape = new_shape();
  int32_t type = 0;
  const struct {
    std::string name;
    Bytes wkb;
    GK_ERROR_CODE rc;
  } cases[] = {
      {"point_with_z", {1, 0xE9, 0x03, 0, 0}, GK_INVALID_KIND},
      {"one_point_line", {1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
       GK_TOO_FEW_POINTS},
      {"three_point_ring", {1, 3, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0}, GK_TOO_FEW_POINTS},
      {"polygon_without_rings", {1, 3, 0, 0, 0, 0, 0, 0, 0}, GK_WRONG_PART_COUNT},
      {"multi_polygon_holding_a_line", {1, 6, 0, 0, 0, 2, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       GK_INVALID_KIND},
      {"huge_count", {1, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, GK_BUFFER_TOO_SMALL},
  };
  for (const auto &c : cases) EXPECT_EQ(from_wkb(c.wkb, shape.get(), &type), c.rc) << c.name;
}

TEST(Wkb, TwoPolygonsReadAsAMultipartArea) {
  ShapePtr two = make_shape(GK_SHAPE_MULTIAREA, join({square(1, 1, 4), square(10, 1, 4)}, true));
  const Bytes b = to_wkb(two.get());
  ShapePtr back = new_shape();
  int32_t type = 0;
  ASSERT_EQ(from_wkb(b, back.get(), &type), GK_SUCCESS);
  EXPECT_EQ(back->kind, GK_SHAPE_MULTIAREA);
  EXPECT_EQ(back->area, 32.0);
}

// Polygons keep their order and their holes: a round trip settles at once,
// and a second ring outside the first is refused, not turned into land.
TEST(Wkb, PolygonsKeepTheirOrderAndTheirHoles) {
  Points points = join({square(1, 1, 4), square(10, 1, 9)}, true);
  const Points inner = hole(12, 3, 2);  // a hole of the second square
  points.insert(points.end(), inner.begin(), inner.end());
  ShapePtr two = make_shape(GK_SHAPE_MULTIAREA, points);
  ShapePtr shape = new_shape();
  int32_t type = 0;
  const Bytes first = to_wkb(two.get());
  ASSERT_EQ(from_wkb(first, shape.get(), &type), GK_SUCCESS);
  EXPECT_EQ(shape->area, 16.0 + 81.0 - 4.0);
  const Bytes second = to_wkb(shape.get());
  EXPECT_EQ(second, first);
  ShapePtr again = new_shape();
  ASSERT_EQ(from_wkb(second, again.get(), &type), GK_SUCCESS);
  EXPECT_EQ(to_wkb(again.get()), second);

  // POLYGON((1 1, 5 1, 5 5, 1 5, 1 1), (10 1, 10 5, 14 5, 14 1, 10 1))
  ShapePtr outside = make_shape(GK_SHAPE_AREA, join({square(1, 1, 4), hole(10, 1, 4)}, false));
  ShapePtr read = new_shape();
  EXPECT_EQ(from_wkb(to_wkb(outside.get()), read.get(), &type), GK_HOLE_OUTSIDE_SHELL);
}

// Multi-part records in machine order: `parts` lines of two points, or
// polygons of one unit square each, side by side with gaps between them.
Bytes many_parts(bool polygons, int32_t parts)
{
  Bytes b;
  auto put = [&b](const auto &v) {
    const auto *p = reinterpret_cast<const uint8_t *>(&v);
    b.insert(b.end(), p, p + sizeof v);
  };
  b.push_back(1);
  put(int32_t{polygons ? 6 : 5});
  put(parts);
  for (int32_t k = 0; k < parts; ++k) {
    const double x = 2.0 * k;
    b.push_back(1);
    put(int32_t{polygons ? 3 : 2});
    if (polygons)
      put(int32_t{1});
    const std::vector<double> xy = polygons
                                       ? std::vector<double>{x, 0, x + 1, 0, x + 1, 1, x, 1, x, 0}
                                       : std::vector<double>{x, 0, x, 1};
    put(static_cast<int32_t>(xy.size() / 2));
    for (double v : xy)
      put(v);
  }
  return b;
}

// A record of many short lines or rings is read in time that follows its
// size: storage grown by a few entries per line or ring was copied whole
// for each, which took tens of seconds here under the sanitizers.
TEST(Wkb, ManyShortPartsReadInTimeThatFollowsTheSize)
{
  const struct {
    const char *name;
    bool polygons;
    int32_t parts;
    int32_t entries_per_part;
  } cases[] = {
      {"lines", false, 1500, 3},
      {"polygons", true, 500, 6},
  };
  for (const auto &c : cases) {
    const auto run = [&](int parts) {
      const Bytes b = many_parts(c.polygons, parts);
      ShapePtr shape = new_shape();
      int32_t type = 0;
      EXPECT_EQ(from_wkb(b, shape.get(), &type), GK_SUCCESS) << c.name;
      EXPECT_EQ(shape->numPoints, c.entries_per_part * parts - 1) << c.name;
    };
    const double growth = vlm_growth_ratio(run, c.parts, 8);
    EXPECT_LT(growth, 24.0) << c.name << ": eight times the parts took " << growth << " times as long";
  }
}

// An independent decoder (Python's struct) reads what the writer wrote.
TEST(Wkb, IndependentReaderAgrees) {
  const char *script =
      "import struct,sys\n"
      "b=bytes.fromhex(sys.stdin.read().strip());o=0\n"
      "def g(f):\n"
      " global o,e;v=struct.unpack_from(e+f,b,o);o+=struct.calcsize(f);return v\n"
      "def geo():\n"
      " global o,e;e='<' if b[o]==1 else '>';o+=1;t=g('I')[0]\n"
      " if t==1: return 'P(%g %g)'%g('dd')\n"
      " if t==2: return 'L('+','.join('%g %g'%g('dd') for _ in range(g('I')[0]))+')'\n"
      " if t==3: return 'A('+''.join('('+','.join('%g %g'%g('dd') for _ in range(g('I')[0]))+')' for _ in range(g('I')[0]))+')'\n"
      " return 'M%d('%t+','.join(geo() for _ in range(g('I')[0]))+')'\n"
      "print(geo())\n";
  const struct {
    GK_SHAPE_KIND kind;
    Points points;
    std::string text;
  } cases[] = {
      {GK_SHAPE_POINT, {{7, 9}}, "P(7 9)"},
      {GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}, kSep, {5, 5}, {6, 7}}, "M5(L(1 1,2 2),L(5 5,6 7))"},
      {GK_SHAPE_AREA, join({square(1, 1, 10), hole(3, 3, 2)}, false),
       "A((1 1,1 11,11 11,11 1,1 1)(3 3,5 3,5 5,3 5,3 3))"},
      {GK_SHAPE_MULTIPOINT, {{1, 2}, {3, 4}}, "M4(P(1 2),P(3 4))"},
  };
  const VlmTempFolder folder;
  const std::string path = folder.file("wkb_check.py");
  FILE *f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(script, f);
  std::fclose(f);
  for (const auto &c : cases) {
    ShapePtr shape = make_shape(c.kind, c.points);
    std::string hex;
    char digits[3];
    for (uint8_t byte : to_wkb(shape.get())) {
      std::snprintf(digits, sizeof digits, "%02x", byte);
      hex += digits;
    }
    const std::string command = "echo " + hex + " | python3 " + path + " 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    if (!got && status != 0) GTEST_SKIP() << "python3 is not available";
    EXPECT_EQ(std::string(line), c.text + "\n");
  }
}

}  // namespace

} // namespace wkb_test

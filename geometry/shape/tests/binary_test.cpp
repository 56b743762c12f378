#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gk_binary.h"
#include "gk_coordref.h"
#include "shape_fixture.h"

namespace binary_test
{

namespace
{

using Bytes = std::vector<uint8_t>;
using Points = std::vector<GkSysPoint>;

Bytes to_binary(GkShape *shape)
{
  int32_t size = 0;
  EXPECT_EQ(GkShapeGetBinarySize(shape, &size), GK_SUCCESS);
  Bytes bytes(static_cast<size_t>(size));
  int32_t written = 0;
  EXPECT_EQ(GkShapeToBinary(shape, size, &written, bytes.data()), GK_SUCCESS);
  EXPECT_EQ(written, size);
  return bytes;
}

template <typename T> T value_at(const Bytes &b, size_t offset)
{
  T v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

template <typename T> void put_at(Bytes &b, size_t offset, T v)
{
  std::memcpy(b.data() + offset, &v, sizeof v);
}

GK_ERROR_CODE from_binary(const Bytes &b, GkShape *shape, int32_t *type)
{
  return GkShapeFromBinary(b.data(), static_cast<int32_t>(b.size()), type, shape);
}

TEST(Binary, PointLayout)
{
  ShapePtr point = make_shape(GK_SHAPE_POINT, {{1, 2}});
  const Bytes bytes = to_binary(point.get());
  const Bytes expected{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40};
  EXPECT_EQ(bytes, expected);
}

TEST(Binary, PointTypesByValues)
{
  const struct {
    bool z, m;
    int32_t type, size;
  } cases[] = {
      {false, false, 1, 20}, {true, false, 9, 28}, {false, true, 21, 28}, {true, true, 11, 36}};
  for (const auto &c : cases) {
    ShapePtr point =
        make_shape(GK_SHAPE_POINT, {{3, 4}}, c.z ? std::vector<int64_t>{5} : std::vector<int64_t>{},
                   c.m ? std::vector<int64_t>{6} : std::vector<int64_t>{});
    const Bytes bytes = to_binary(point.get());
    ASSERT_EQ(bytes.size(), static_cast<size_t>(c.size));
    EXPECT_EQ(value_at<int32_t>(bytes, 0), c.type);
    ShapePtr back = new_shape();
    int32_t type = -1;
    ASSERT_EQ(from_binary(bytes, back.get(), &type), GK_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(entries(back.get()), entries(point.get()));
    if (c.m) {
      EXPECT_EQ(back->mValues[0], 6);
    }
    if (c.z) {
      EXPECT_EQ(back->zValues[0], 5);
    }
  }
}

TEST(Binary, NilIsFourZeroBytes)
{
  ShapePtr nil = new_shape();
  const Bytes bytes = to_binary(nil.get());
  EXPECT_EQ(bytes, Bytes(4, 0));
  ShapePtr back = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}});
  int32_t type = -1;
  ASSERT_EQ(from_binary(bytes, back.get(), &type), GK_SUCCESS);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(back->kind, GK_SHAPE_NIL);
}

TEST(Binary, TwoPartLineRoundTrip)
{
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 3}, {4, 1}, kSep, {7, 7}, {9, 8}});
  const Bytes bytes = to_binary(line.get());
  ASSERT_EQ(bytes.size(), 132u);
  EXPECT_EQ(value_at<int32_t>(bytes, 0), 3);
  EXPECT_EQ(value_at<int32_t>(bytes, 36), 2);
  EXPECT_EQ(value_at<int32_t>(bytes, 40), 5);
  EXPECT_EQ(value_at<int32_t>(bytes, 48), 3);
  EXPECT_EQ(value_at<double>(bytes, 4), 1.0);  // box min x
  EXPECT_EQ(value_at<double>(bytes, 28), 8.0); // box max y
  ShapePtr back = new_shape();
  int32_t type = -1;
  ASSERT_EQ(from_binary(bytes, back.get(), &type), GK_SUCCESS);
  EXPECT_EQ(back->kind, GK_SHAPE_MULTI_SIMPLE_LINE);
  EXPECT_EQ(entries(back.get()), entries(line.get()));
}

TEST(Binary, AreaWithHoleWritesRingsReversed)
{
  const Points pts{{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1}, {3, 3}, {3, 6}, {6, 3}, {3, 3}};
  ShapePtr area = make_shape(GK_SHAPE_AREA, pts, {}, {1, 2, 3, 4, 1, -1, 6, 7, -1});
  const Bytes bytes = to_binary(area.get());
  ASSERT_EQ(bytes.size(), 44u + 8 + 144 + 16 + 72);
  EXPECT_EQ(value_at<int32_t>(bytes, 0), 25);
  EXPECT_EQ(value_at<int32_t>(bytes, 36), 2);
  EXPECT_EQ(value_at<int32_t>(bytes, 48), 5);
  // The outer ring comes clockwise: (1,1) (1,11) ...
  EXPECT_EQ(value_at<double>(bytes, 52 + 16), 1.0);
  EXPECT_EQ(value_at<double>(bytes, 52 + 24), 11.0);
  uint64_t bits = value_at<uint64_t>(bytes, 52 + 144 + 16 + 8 * 5);
  EXPECT_EQ(bits, 0x7FF8000000000001ULL); // missing measure of the hole's start

  ShapePtr back = new_shape();
  int32_t type = -1;
  ASSERT_EQ(from_binary(bytes, back.get(), &type), GK_SUCCESS);
  EXPECT_EQ(type, 25);
  EXPECT_EQ(entries(back.get()), pts);
  EXPECT_EQ(back->mValues[5], -1);
  EXPECT_EQ(back->mValues[6], 6);
  EXPECT_EQ(back->area, 100.0 - 4.5);
}

// Record of an area (type 5) of the given rings, points as given.
Bytes area_record(const std::vector<Points> &rings)
{
  int32_t n = 0;
  for (const Points &r : rings)
    n += static_cast<int32_t>(r.size());
  Bytes b(44 + 4 * rings.size() + 16 * static_cast<size_t>(n), 0);
  put_at<int32_t>(b, 0, 5);
  put_at<int32_t>(b, 36, static_cast<int32_t>(rings.size()));
  put_at<int32_t>(b, 40, n);
  size_t at = 44 + 4 * rings.size();
  int32_t start = 0;
  for (size_t k = 0; k < rings.size(); ++k) {
    put_at<int32_t>(b, 44 + 4 * k, start);
    for (const GkSysPoint &p : rings[k]) {
      put_at<double>(b, at, static_cast<double>(p.x));
      put_at<double>(b, at + 8, static_cast<double>(p.y));
      at += 16;
    }
    start += static_cast<int32_t>(rings[k].size());
  }
  return b;
}

// Outer rings run clockwise in a record and holes counter-clockwise; a
// record whose rings all run one way still has its holes found by nesting.
TEST(Binary, AreaRingsReadByOrientationAndNesting)
{
  const Points outer{{1, 1}, {1, 11}, {11, 11}, {11, 1}, {1, 1}};
  const Points hole{{3, 3}, {6, 3}, {3, 6}, {3, 3}};
  const Points holeOutside{{20, 3}, {23, 3}, {20, 6}, {20, 3}};
  const Points sameWayHole{{3, 3}, {3, 6}, {6, 3}, {3, 3}};
  const Points secondOuter{{20, 3}, {20, 6}, {23, 3}, {20, 3}};
  struct Case {
    const char *name;
    std::vector<Points> rings;
    GK_ERROR_CODE rc;
    double area;
  };
  const Case cases[] = {
      {"hole_inside", {outer, hole}, GK_SUCCESS, 95.5},
      {"hole_outside", {outer, holeOutside}, GK_HOLE_OUTSIDE_SHELL, 0.0},
      {"hole_first_and_outside", {holeOutside, outer}, GK_HOLE_OUTSIDE_SHELL, 0.0},
      {"one_way_hole_inside", {outer, sameWayHole}, GK_SUCCESS, 95.5},
      {"two_outer_rings", {outer, secondOuter}, GK_SUCCESS, 104.5}};
  for (const Case &c : cases) {
    ShapePtr shape = new_shape();
    int32_t type = -1;
    EXPECT_EQ(from_binary(area_record(c.rings), shape.get(), &type), c.rc) << c.name;
    if (c.rc == GK_SUCCESS) {
      EXPECT_EQ(shape->area, c.area) << c.name;
    }
  }
}

TEST(Binary, WriterRefusesAShortBuffer)
{
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 3}});
  int32_t size = 0, written = -7;
  ASSERT_EQ(GkShapeGetBinarySize(line.get(), &size), GK_SUCCESS);
  Bytes buffer(static_cast<size_t>(size), 0xAB);
  EXPECT_EQ(GkShapeToBinary(line.get(), size - 1, &written, buffer.data()), GK_BUFFER_TOO_SMALL);
  EXPECT_EQ(written, -7);
  EXPECT_EQ(buffer, Bytes(static_cast<size_t>(size), 0xAB));
}

// Record of a plain line: box, p, n, starts, then n points along y = 1.
Bytes line_record(const std::vector<int32_t> &starts, int32_t n)
{
  Bytes b(44 + 4 * starts.size() + 16 * static_cast<size_t>(n), 0);
  put_at<int32_t>(b, 0, 3);
  put_at<int32_t>(b, 36, static_cast<int32_t>(starts.size()));
  put_at<int32_t>(b, 40, n);
  for (size_t k = 0; k < starts.size(); ++k)
    put_at<int32_t>(b, 44 + 4 * k, starts[k]);
  const size_t at = 44 + 4 * starts.size();
  for (int32_t i = 0; i < n; ++i) {
    put_at<double>(b, at + 16 * static_cast<size_t>(i), 1.0 + i);
    put_at<double>(b, at + 16 * static_cast<size_t>(i) + 8, 1.0);
  }
  return b;
}

TEST(Binary, ReaderChecksPartStartsAndCounts)
{
  const struct {
    std::vector<int32_t> starts;
    int32_t n;
    GK_ERROR_CODE rc;
  } cases[] = {{{0, 1}, 4, GK_INVALID_PART_OFFSET},
               {{0, 2}, 3, GK_INVALID_PART_OFFSET},
               {{1}, 3, GK_INVALID_PART_OFFSET},
               {{0, -2}, 4, GK_INVALID_PART_OFFSET}, // must not wrap around
               {{0, 2, INT32_MAX}, 6, GK_INVALID_PART_OFFSET},
               {{}, 3, GK_WRONG_PART_COUNT},
               {{0}, 0, GK_TOO_FEW_POINTS},
               {{0, 2}, 4, GK_SUCCESS}};
  for (const auto &c : cases) {
    ShapePtr shape = new_shape();
    int32_t type = -1;
    EXPECT_EQ(from_binary(line_record(c.starts, c.n), shape.get(), &type), c.rc) << c.n;
  }
}

TEST(Binary, ReaderRefusesTruncatedRecords)
{
  ShapePtr area =
      make_shape(GK_SHAPE_AREA, {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1}}, {1, 1, 1, 1, 1});
  const Bytes bytes = to_binary(area.get());
  for (size_t len = 0; len < bytes.size(); ++len) {
    ShapePtr shape = new_shape();
    int32_t type = -1;
    EXPECT_NE(GkShapeFromBinary(bytes.data(), static_cast<int32_t>(len), &type, shape.get()),
              GK_SUCCESS)
        << len;
    EXPECT_EQ(type, -1);
  }
}

TEST(Binary, ReaderRefusesCountsBeyondTheRecord)
{
  Bytes b = line_record({0}, 2);
  put_at<int32_t>(b, 40, 0x7FFFFFF0);
  ShapePtr shape = new_shape();
  int32_t type = -1;
  EXPECT_EQ(from_binary(b, shape.get(), &type), GK_BUFFER_TOO_SMALL);
  put_at<int32_t>(b, 36, -5);
  EXPECT_NE(from_binary(b, shape.get(), &type), GK_SUCCESS);
}

TEST(Binary, MultipointOfOneKeepsItsKind)
{
  Bytes b(56, 0);
  put_at<int32_t>(b, 0, 8);
  put_at<int32_t>(b, 36, 1);
  put_at<double>(b, 40, 5.0);
  put_at<double>(b, 48, 6.0);
  ShapePtr shape = new_shape();
  int32_t type = -1;
  ASSERT_EQ(from_binary(b, shape.get(), &type), GK_SUCCESS);
  EXPECT_EQ(shape->kind, GK_SHAPE_MULTIPOINT);
  EXPECT_EQ(entries(shape.get()), (Points{{5, 6}}));
}

TEST(Binary, NanZFailsAndNanMeasureIsMissing)
{
  Bytes b(36, 0);
  put_at<int32_t>(b, 0, 11);
  put_at<double>(b, 4, 1.0);
  put_at<double>(b, 12, 1.0);
  put_at<double>(b, 20, 2.0);
  put_at<double>(b, 28, NAN);
  ShapePtr shape = new_shape();
  int32_t type = -1;
  ASSERT_EQ(from_binary(b, shape.get(), &type), GK_SUCCESS);
  EXPECT_EQ(shape->mValues[0], -1);
  put_at<double>(b, 20, NAN);
  EXPECT_EQ(from_binary(b, shape.get(), &type), GK_COORD_OUT_OF_RANGE);
}

TEST(Binary, UnknownTypeAndReadOnlyTarget)
{
  Bytes b(20, 0);
  put_at<int32_t>(b, 0, 7);
  ShapePtr shape = new_shape();
  int32_t type = -1;
  EXPECT_EQ(from_binary(b, shape.get(), &type), GK_INVALID_KIND);
  ASSERT_EQ(GkShapeSetReadOnly(shape.get(), 1), GK_SUCCESS);
  EXPECT_EQ(from_binary(b, shape.get(), &type), GK_READ_ONLY_SHAPE);
}

TEST(Binary, KeepInvalidLeavesTheKindOfTheRecord)
{
  Bytes b = line_record({0}, 2);
  put_at<double>(b, 48 + 16, 1.0); // both points equal: the part shrinks to one point
  ShapePtr shape = new_shape();
  int32_t type = -1;
  EXPECT_EQ(
      GkShapeFromBinaryByteOrder(b.data(), static_cast<int32_t>(b.size()), &type, shape.get(), 1),
      GK_TOO_FEW_POINTS);
  EXPECT_EQ(shape->kind, GK_SHAPE_SIMPLE_LINE);
  EXPECT_EQ(type, -1);
}

TEST(Binary, ByteOrderRoutines)
{
  uint8_t buffer[12];
  uint8_t *out = buffer;
  const int32_t i = 0x01020304;
  const double d = 1.0;
  GkPutInteger(&out, 0, 1, &i);
  GkPutDouble(&out, 0, 1, &d);
  EXPECT_EQ(out, buffer + 12);
  EXPECT_EQ(buffer[0], 0x01);
  EXPECT_EQ(buffer[4], 0x3F);
  const uint8_t *in = buffer;
  int32_t j = 0;
  double e = 0;
  ASSERT_EQ(GkGetInteger(&in, 0, 1, &j), GK_SUCCESS);
  ASSERT_EQ(GkGetDouble(&in, 0, 1, &e), GK_SUCCESS);
  EXPECT_EQ(j, i);
  EXPECT_EQ(e, d);
  EXPECT_EQ(GkGetInteger(&in, 1, 0, &j), GK_NULL_ARGUMENT);
  EXPECT_EQ(GkGetDouble(nullptr, 1, 1, &e), GK_NULL_ARGUMENT);
}

} // namespace

} // namespace binary_test

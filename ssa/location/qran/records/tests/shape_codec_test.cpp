#include "records/shape_codec.h"
#include "status/qran_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
using Points = std::vector<_ESIPoint>;

const ShapeFrame kFrame{{1000, 2000}, 4, 508};

std::string Show(const Points &points)
{
  std::string text;
  for (const _ESIPoint &p : points)
    text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return text;
}

_ESIPoint At(int32_t x, int32_t y)
{
  return {1000 + x * 16, 2000 - y * 16};
}

_ESIPoint By(_ESIPoint p, int32_t dx, int32_t dy)
{
  return {p.x + dx * 16, p.y + dy * 16};
}

TEST(QranShapeCodec, CurrentKinds)
{
  const _ESIPoint a = At(10, 20);
  const _ESIPoint b = At(5, 6);
  struct Case {
    const char *name;
    Bytes bytes;
    int32_t size;
    Points points;
  } cases[] = {
      {"00/0 both signs", {0x03, 10, 0x00, 20, 6, 7}, 6, {a, By(a, -250, -249)}},
      {"00/0 bit 12 of the first point", {0x0C, 10, 0x00, 20, 6, 7}, 6,
       {At(4106, 4116), By(At(4106, 4116), 6, 7)}},
      {"00/1 long dx, short dy", {0x12, 10, 0x00, 20, 0xA3, 4}, 6, {a, By(a, -764, 3)}},
      {"00/2 short dx, long dy", {0x21, 10, 0x00, 20, 0xA3, 4}, 6, {a, By(a, 3, -764)}},
      {"00/3 second point absolute", {0x31, 10, 0x00, 20, 1, 0x23, 4}, 7,
       {a, At(513, 4868)}},
      {"01 three points", {0x68, 10, 0x00, 20, 1, 2, 3, 4}, 8,
       {At(4106, 20), By(At(4106, 20), -255, 2), By(By(At(4106, 20), -255, 2), 3, 4)}},
      {"10 delta and absolute", {0x81, 0x4C, 5, 0x00, 6, 10, 20, 7, 0x10, 8}, 10,
       {b, By(b, -246, 20), At(4359, 8)}},
      {"11 raw, rounded to the unit",
       {0xC0, 0x02, 0x47, 0x42, 0x0F, 0x00, 0x77, 0x7B, 0xE1, 0xFF, 5, 0, 0, 0, 8, 0, 0, 0}, 18,
       {{1000000, -2000016}, {0, 16}}},
  };
  for (const Case &c : cases) {
    Points points;
    EXPECT_EQ(UnpackShape(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), kFrame, points),
              c.size)
        << c.name;
    EXPECT_EQ(Show(points), Show(c.points)) << c.name;
  }
}

TEST(QranShapeCodec, AnnouncedCountsAndSizes)
{
  struct Case {
    Bytes bytes;
    int32_t count, size;
  } cases[] = {{{0x00}, 2, 6},     {{0x30}, 2, 7},       {{0x40}, 3, 8},
               {{0x81}, 3, 11},    {{0xBF}, 65, 1 + 25 + 195},
               {{0xC1, 0x02}, 258, 2066}};
  for (const Case &c : cases) {
    int32_t count = 0, size = 0;
    ShapeKindSize(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), count, size);
    EXPECT_EQ(count, c.count) << int(c.bytes[0]);
    EXPECT_EQ(size, c.size) << int(c.bytes[0]);
  }
}

TEST(QranShapeCodec, VersionOneForms)
{
  const ShapeFrame frame{{-1000, 500}, 0, 508};
  auto at = [&](int32_t x, int32_t y) { return _ESIPoint{-1000 + 8 * x, 500 + 8 * y}; };
  struct Case {
    const char *name;
    Bytes bytes;
    int32_t size;
    Points points;
  } cases[] = {
      {"raw", {0x80, 0x01, 7, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF}, 10, {{7, -7}}},
      {"short", {0x06, 100, 0, 0xCE, 0xFF, 0xFD, 200, 0}, 8, {at(100, -50), at(97, 200)}},
      {"long", {0x43, 0x0B, 1, 0, 2, 0, 1, 1, 10, 0, 0xFF}, 11,
       {at(1, 2), at(2, 3), at(10, 2)}},
      {"running values wrap at 16 bits", {0x06, 0xFF, 0x7F, 0, 0, 1, 0, 0}, 8,
       {at(32767, 0), at(-32768, 0)}},
  };
  for (const Case &c : cases) {
    Points points;
    EXPECT_EQ(UnpackArc(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), frame, points),
              c.size)
        << c.name;
    EXPECT_EQ(Show(points), Show(c.points)) << c.name;
  }
}

TEST(QranShapeCodec, RefusesShortAndOversizedShapes)
{
  const ShapeFrame small{{0, 0}, 4, 3};
  struct Case {
    const char *name;
    Bytes bytes;
    bool version1;
    const ShapeFrame &frame;
  } cases[] = {
      {"00 cut", {0x00, 1, 2, 3, 4}, false, kFrame},
      {"00/3 cut", {0x30, 1, 2, 3, 4, 5}, false, kFrame},
      {"10 cut in its points", {0x81, 0x00, 5, 0, 6, 1, 2, 3}, false, kFrame},
      {"11 cut", {0xC0, 0x02, 1, 2, 3, 4, 5, 6, 7, 8}, false, kFrame},
      {"11 above the largest count", {0xC0, 0x04}, false, small},
      {"10 above the largest count", {0x82}, false, small},
      {"empty", {}, false, kFrame},
      {"v1 raw cut", {0x80, 0x02, 1, 2, 3, 4, 5, 6, 7, 8}, true, kFrame},
      {"v1 long above the largest count", {0x44}, true, small},
      {"v1 short cut", {0x03, 1, 0, 2}, true, kFrame},
  };
  for (const Case &c : cases) {
    Points points;
    try {
      if (c.version1)
        UnpackArc(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.frame, points);
      else
        UnpackShape(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.frame, points);
      ADD_FAILURE() << c.name;
    } catch (const CQranX &raised) {
      EXPECT_EQ(raised.status, 1) << c.name;
      EXPECT_EQ(raised.extended, 24) << c.name;
    }
  }
}

TEST(QranShapeCodec, LocOnSegment)
{
  struct Case {
    const char *name;
    _ESIPoint p, a, b, t;
    bool on;
  } cases[] = {
      {"on a flat segment", {50, 5}, {0, 0}, {100, 10}, {1, 1}, true},
      {"beside a flat segment", {50, 8}, {0, 0}, {100, 10}, {1, 1}, false},
      {"outside the widened bounds", {103, 10}, {0, 0}, {100, 10}, {2, 2}, false},
      {"vertical: across by x", {1, 50}, {0, 0}, {0, 100}, {1, 0}, true},
      {"steep: across by x", {3, 50}, {0, 0}, {10, 100}, {3, 0}, true},
      {"a single point", {5, 5}, {5, 5}, {5, 5}, {2, 2}, false},
      {"far coordinates", {179999999, -89999999}, {-180000000, 90000000},
       {180000000, -90000000}, {1, 1}, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(LocOnSegment(c.p, c.a, c.b, c.t), c.on) << c.name;
}

} // namespace

// Text and well-known binary forms against shapes and binaries written
// outside the project (reference/form_cases.h): what the other reader takes,
// the library reads to the same shape and writes to the same bytes; what it
// refuses, the library refuses with an error.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "gk_coordref.h"
#include "gk_measures.h"
#include "gk_relate.h"
#include "ops/relation.h"
#include "reference/form_cases.h"
#include "reference/reference_shapes.h"

namespace form_reference_test
{

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes from_hex(const char *hex)
{
  Bytes b;
  for (const char *p = hex; p[0] != '\0' && p[1] != '\0'; p += 2) {
    unsigned v = 0;
    EXPECT_EQ(std::sscanf(p, "%2x", &v), 1) << hex;
    b.push_back(static_cast<uint8_t>(v));
  }
  return b;
}

std::string to_hex(const Bytes &b)
{
  std::string hex;
  char digits[3];
  for (uint8_t v : b) {
    std::snprintf(digits, sizeof digits, "%02X", v);
    hex += digits;
  }
  return hex;
}

Bytes wkb_of(GkShape *s)
{
  int32_t size = 0, written = 0;
  EXPECT_EQ(GkShapeGetWkbSize(s, &size), GK_SUCCESS);
  Bytes b(static_cast<size_t>(size));
  EXPECT_EQ(GkShapeToWkb(s, size, &written, b.data()), GK_SUCCESS);
  b.resize(static_cast<size_t>(written));
  return b;
}

double z_sum(const GkShape *s)
{
  if (s->zValues == nullptr)
    return 0;
  int32_t n = 0;
  EXPECT_EQ(GkShapeGetNumPoints(s, 0, 0, &n), GK_SUCCESS);
  std::vector<VL_POINT> points(static_cast<size_t>(n));
  std::vector<LFLOAT> z(static_cast<size_t>(n));
  EXPECT_EQ(GkShapeGetAllPoints(s, 1, nullptr, nullptr, points.data(), z.data(), nullptr),
            GK_SUCCESS);
  double sum = 0;
  for (LFLOAT v : z)
    sum += v;
  return sum;
}

TEST(FormReference, TextsReadAsTheOtherReaderReadsThem)
{
  const auto c = micro_grid();
  ASSERT_EQ(GkCoordRefSetZ(c.get(), -1000, 1000), GK_SUCCESS);
  for (const TextFormCase &k : kTextFormCases) {
    SCOPED_TRACE(std::string(k.name) + ": " + k.text);
    ShapePtr s = new_shape(c.get());
    GK_SQL_TYPE type = 0;
    const GK_ERROR_CODE rc = GkShapeFromText(0, k.text, &type, s.get());
    if (!k.libraryReads) {
      EXPECT_LT(rc, 0) << "refused with an error";
      continue;
    }
    ASSERT_EQ(rc, GK_SUCCESS);
    if (k.empty) {
      EXPECT_EQ(s->kind, GK_SHAPE_NIL);
      ShapePtr fromEngine = new_shape(c.get());
      ASSERT_EQ(GkShapeFromText(0, k.engineText, &type, fromEngine.get()), GK_SUCCESS);
      EXPECT_EQ(fromEngine->kind, GK_SHAPE_NIL);
      continue;
    }
    if (!k.engineReads || k.points < 0)
      continue;
    int32_t n = 0;
    ASSERT_EQ(GkShapeGetNumPoints(s.get(), 0, 0, &n), GK_SUCCESS);
    EXPECT_EQ(n, k.points);
    double length = 0;
    ASSERT_EQ(GkShapeGetLength(s.get(), 0, &length), GK_SUCCESS);
    EXPECT_NEAR(area_of(s.get()), k.area, 1e-9);
    EXPECT_NEAR(length, k.length, 1e-6);
    EXPECT_DOUBLE_EQ(z_sum(s.get()), k.zSum);

    // Rebuilt rings may start elsewhere: the same point set, area and count.
    const auto expect_same = [&](GkShape *other, const std::string &what) {
      EXPECT_EQ(other->kind, s->kind) << what;
      if (k.exact) {
        EXPECT_EQ(entries(other), entries(s.get())) << what;
      } else {
        EXPECT_EQ(other->numPoints, s->numPoints) << what;
        EXPECT_DOUBLE_EQ(area_of(other), area_of(s.get())) << what;
        std::array<int32_t, 9> m{};
        uint32_t word = 0;
        ASSERT_EQ(GkShapeFindRelation(other, s.get(), m.data(), &word), GK_SUCCESS);
        for (const int cell : {GK_CELL_IE, GK_CELL_BE, GK_CELL_EI, GK_CELL_EB})
          EXPECT_EQ(m[static_cast<size_t>(cell)], -1) << what << ": the same point set";
      }
    };
    if (k.exact)
      EXPECT_EQ(to_hex(wkb_of(s.get())), k.wkb) << "written as the other writer writes it";
    for (const char *hex : {k.wkb, k.wkbBig}) {
      const Bytes b = from_hex(hex);
      ShapePtr back = new_shape(c.get());
      int32_t wkbType = 0;
      ASSERT_EQ(GkShapeFromWkb(b.data(), static_cast<int32_t>(b.size()), &wkbType, back.get()),
                GK_SUCCESS)
          << hex;
      expect_same(back.get(), "read from the other writer's binary");
    }
    ShapePtr fromEngine = new_shape(c.get());
    ASSERT_EQ(GkShapeFromText(0, k.engineText, &type, fromEngine.get()), GK_SUCCESS)
        << k.engineText;
    expect_same(fromEngine.get(), "read from the other writer's text");
    EXPECT_DOUBLE_EQ(z_sum(fromEngine.get()), k.zSum);

    const Bytes own = wkb_of(s.get());
    ShapePtr fromOwn = new_shape(c.get());
    int32_t wkbType = 0;
    ASSERT_EQ(GkShapeFromWkb(own.data(), static_cast<int32_t>(own.size()), &wkbType, fromOwn.get()),
              GK_SUCCESS);
    expect_same(fromOwn.get(), "read from its own binary");

    const std::string text = text_of(s.get());
    ShapePtr again = new_shape(c.get());
    ASSERT_EQ(GkShapeFromText(0, text.c_str(), &type, again.get()), GK_SUCCESS) << text;
    expect_same(again.get(), "read from its own text");
    EXPECT_DOUBLE_EQ(z_sum(again.get()), k.zSum);
  }
}

TEST(FormReference, BinariesTheOtherReaderRefusesAreRefused)
{
  const auto c = micro_grid();
  for (const WkbFormCase &k : kWkbFormCases) {
    SCOPED_TRACE(k.name);
    const Bytes b = from_hex(k.wkb);
    ShapePtr s = new_shape(c.get());
    int32_t type = 0;
    const GK_ERROR_CODE rc =
        GkShapeFromWkb(b.data(), static_cast<int32_t>(b.size()), &type, s.get());
    if (k.libraryReads)
      EXPECT_EQ(rc, GK_SUCCESS);
    else
      EXPECT_LT(rc, 0);
  }
}

} // namespace

} // namespace form_reference_test

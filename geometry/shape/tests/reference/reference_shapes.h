// Shapes of the reference tests: read from text on a grid of 1e-6 plane
// units, measured, and checked to survive verification and the stored forms.
#ifndef GEOMETRY_SHAPE_TESTS_REFERENCE_REFERENCE_SHAPES_H
#define GEOMETRY_SHAPE_TESTS_REFERENCE_REFERENCE_SHAPES_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gk_binary.h"
#include "gk_coordref.h"
#include "gk_measures.h"
#include "gk_text.h"
#include "gk_wkb.h"
#include "shape/gks_verify.h"
#include "shape_fixture.h"

struct CoordRefDeleter {
  void operator()(VL_COORDREF *c) const
  {
    GkCoordRefFree(c);
  }
};
using CoordRefPtr = std::unique_ptr<VL_COORDREF, CoordRefDeleter>;

// A grid of 1e-6 plane units whose origin lets the cases go below zero.
inline CoordRefPtr micro_grid()
{
  VL_COORDREF *c = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&c), GK_SUCCESS);
  EXPECT_EQ(GkCoordRefSetXY(c, -1000, -1000, 1e6), GK_SUCCESS);
  return CoordRefPtr(c);
}

inline ShapePtr read_text(const VL_COORDREF *c, const char *text)
{
  ShapePtr s = new_shape(c);
  GK_SQL_TYPE type = 0;
  EXPECT_EQ(GkShapeFromText(0, text, &type, s.get()), GK_SUCCESS) << text;
  return s;
}

inline double area_of(GkShape *s)
{
  double a = 0;
  EXPECT_EQ(GkShapeGetArea(s, 0, &a), GK_SUCCESS);
  return a;
}

inline std::string text_of(GkShape *s)
{
  int32_t size = 0;
  if (GkShapeGetTextSize(s, &size) != GK_SUCCESS)
    return "?";
  std::string text(static_cast<size_t>(size), '\0');
  if (GkShapeToText(s, 0, size, text.data()) != GK_SUCCESS)
    return "?";
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

// The result verifies again unchanged in area, and reads back from text,
// well-known binary and the stored binary form as the same area.
inline void expect_sound(const VL_COORDREF *c, GkShape *r, const std::string &what)
{
  SCOPED_TRACE(what);
  if (r->kind == GK_SHAPE_NIL)
    return;
  const double area = area_of(r);
  ShapePtr again = new_shape(c);
  ASSERT_EQ(GkShapeDuplicate(r, again.get()), GK_SUCCESS);
  ASSERT_EQ(GksShapeVerify(again.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(again.get()), area);

  const std::string text = text_of(r);
  ShapePtr fromText = read_text(c, text.c_str());
  EXPECT_DOUBLE_EQ(area_of(fromText.get()), area) << text;

  int32_t size = 0, written = 0, type = 0;
  ASSERT_EQ(GkShapeGetWkbSize(r, &size), GK_SUCCESS);
  std::vector<uint8_t> wkb(static_cast<size_t>(size));
  ASSERT_EQ(GkShapeToWkb(r, size, &written, wkb.data()), GK_SUCCESS);
  ShapePtr fromWkb = new_shape(c);
  ASSERT_EQ(GkShapeFromWkb(wkb.data(), written, &type, fromWkb.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(fromWkb.get()), area);

  ASSERT_EQ(GkShapeGetBinarySize(r, &size), GK_SUCCESS);
  std::vector<uint8_t> bin(static_cast<size_t>(size));
  ASSERT_EQ(GkShapeToBinary(r, size, &written, bin.data()), GK_SUCCESS);
  ShapePtr fromBin = new_shape(c);
  ASSERT_EQ(GkShapeFromBinary(bin.data(), written, &type, fromBin.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(fromBin.get()), area);
}

#endif

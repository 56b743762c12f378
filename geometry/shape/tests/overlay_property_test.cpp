// Properties every pair of areas must keep under the set operations: the
// union's area is the sum of the areas less the intersection's, the
// symmetrical difference is the union of the two differences, and every
// result is a valid shape that reads back from text, WKB and the stored
// binary form. The pairs are drawn on a coarse lattice of whole plane units
// (on a grid of 1e-6 units), so that shared sides, collinear overlaps and
// touching vertices come up often.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gk_measures.h"
#include "gk_relate.h"
#include "reference/reference_shapes.h"

namespace overlay_property_test
{

namespace
{

constexpr int kLattice = 20;

class PairMaker
{
public:
  explicit PairMaker(uint64_t seed) : rng_(seed) {}

  std::string area()
  {
    switch (pick(6)) {
    case 0:
      return polygon({rect()});
    case 1:
      return polygon({triangle()});
    case 2:
      return polygon({star()});
    case 3: {
      const int x0 = pick(kLattice - 6), y0 = pick(kLattice - 6);
      const int w = 6 + pick(kLattice - x0 - 5), h = 6 + pick(kLattice - y0 - 5);
      const int hx = x0 + 1 + pick(w - 3), hy = y0 + 1 + pick(h - 3);
      const int hw = 1 + pick(x0 + w - hx - 1), hh = 1 + pick(y0 + h - hy - 1);
      return polygon({box(x0, y0, x0 + w, y0 + h), box(hx, hy, hx + hw, hy + hh)});
    }
    case 4: {
      const int split = 4 + pick(kLattice - 8);
      const int y0 = pick(kLattice - 4), y1 = pick(kLattice - 4);
      return "MULTIPOLYGON((" + ring(box(pick(split - 1), y0, split, y0 + 1 + pick(4))) + "),(" +
             ring(box(split + 1, y1, split + 2 + pick(kLattice - split - 2), y1 + 1 + pick(4))) +
             "))";
    }
    default: {
      /* Two triangles meeting at one vertex. */
      const int cx = 4 + pick(kLattice - 8), cy = 4 + pick(kLattice - 8);
      const Points a{{cx, cy}, {cx + 1 + pick(4), cy}, {cx, cy + 1 + pick(4)}, {cx, cy}};
      const Points b{{cx, cy}, {cx - 1 - pick(4), cy}, {cx, cy - 1 - pick(4)}, {cx, cy}};
      return "MULTIPOLYGON((" + ring(a) + "),(" + ring(b) + "))";
    }
    }
  }

private:
  using Points = std::vector<std::pair<int, int>>;

  int pick(int n)
  {
    return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint64_t>(n));
  }

  static Points box(int x0, int y0, int x1, int y1)
  {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  }
  Points rect()
  {
    const int x0 = pick(kLattice - 1), y0 = pick(kLattice - 1);
    return box(x0, y0, x0 + 1 + pick(kLattice - x0), y0 + 1 + pick(kLattice - y0));
  }
  Points triangle()
  {
    Points t{{pick(kLattice), pick(kLattice)},
             {pick(kLattice), pick(kLattice)},
             {pick(kLattice), pick(kLattice)}};
    t.push_back(t.front());
    return t;
  }
  Points star()
  {
    const int n = 3 + pick(8);
    const double cx = 4 + pick(kLattice - 8), cy = 4 + pick(kLattice - 8);
    Points s;
    for (int i = 0; i < n; ++i) {
      const double angle = 2 * 3.141592653589793 * (i + 0.2 * pick(4)) / n;
      const double r = 1 + pick(8);
      s.push_back({static_cast<int>(std::lround(cx + r * std::cos(angle))),
                   static_cast<int>(std::lround(cy + r * std::sin(angle)))});
    }
    s.push_back(s.front());
    return s;
  }
  static std::string ring(const Points &pts)
  {
    std::ostringstream out;
    out << "(";
    for (size_t i = 0; i < pts.size(); ++i)
      out << (i ? "," : "") << pts[i].first << " " << pts[i].second;
    out << ")";
    return out.str();
  }
  static std::string polygon(const std::vector<Points> &rings)
  {
    std::string text = "POLYGON(";
    for (size_t i = 0; i < rings.size(); ++i)
      text += (i ? "," : "") + ring(rings[i]);
    return text + ")";
  }

  std::mt19937_64 rng_;
};

// The area of a shape read from text, or a negative value when the text
// is not a valid area (the generator makes some).
ShapePtr read_area(const VL_COORDREF *c, const std::string &text)
{
  ShapePtr s = new_shape(c);
  GK_SQL_TYPE type = 0;
  if (GkShapeFromText(0, text.c_str(), &type, s.get()) != GK_SUCCESS)
    return nullptr;
  return s;
}

double length_of(GkShape *s)
{
  double l = 0;
  EXPECT_EQ(GkShapeGetLength(s, 0, &l), GK_SUCCESS);
  return l;
}

bool same_point_set(GkShape *a, GkShape *b)
{
  if (a->kind == GK_SHAPE_NIL || b->kind == GK_SHAPE_NIL)
    return a->kind == b->kind;
  int32_t m[9];
  uint32_t word = 0;
  EXPECT_EQ(GkShapeFindRelation(a, b, m, &word), GK_SUCCESS);
  return m[2] < 0 && m[5] < 0 && m[6] < 0 && m[7] < 0;
}

TEST(OverlayProperties, RandomPairsKeepTheSetIdentities)
{
  const auto c = micro_grid();
  PairMaker maker(20261214);
  int pairs = 0;
  for (int attempt = 0; attempt < 400 && pairs < 150; ++attempt) {
    const std::string ta = maker.area(), tb = maker.area();
    ShapePtr a = read_area(c.get(), ta), b = read_area(c.get(), tb);
    if (!a || !b)
      continue;
    ++pairs;
    SCOPED_TRACE(ta + " | " + tb);
    /* Rounding crossings to the grid moves no boundary by more than a unit. */
    const double tolerance = 1e-6 * (length_of(a.get()) + length_of(b.get())) + 1e-9;

    int32_t count = 0;
    GkShape **list = nullptr;
    ASSERT_EQ(GkShapeIntersect(a.get(), b.get(), &count, &list), GK_SUCCESS);
    double both = 0;
    for (int32_t i = 0; i < count; ++i) {
      both += area_of(list[i]);
      expect_sound(c.get(), list[i], "intersection");
    }
    GkShapeFreeArray(count, list);

    ShapePtr u = new_shape(c.get()), d1 = new_shape(c.get()), d2 = new_shape(c.get());
    ShapePtr x = new_shape(c.get()), joined = new_shape(c.get());
    ASSERT_EQ(GkShapeUnion(a.get(), b.get(), u.get()), GK_SUCCESS);
    ASSERT_EQ(GkShapeDifference(a.get(), b.get(), d1.get()), GK_SUCCESS);
    ASSERT_EQ(GkShapeDifference(b.get(), a.get(), d2.get()), GK_SUCCESS);
    ASSERT_EQ(GkShapeSymmetricalDifference(a.get(), b.get(), x.get()), GK_SUCCESS);
    for (GkShape *r : {u.get(), d1.get(), d2.get(), x.get()})
      expect_sound(c.get(), r, "result");

    EXPECT_NEAR(area_of(u.get()), area_of(a.get()) + area_of(b.get()) - both, tolerance);
    EXPECT_NEAR(area_of(d1.get()), area_of(a.get()) - both, tolerance);
    EXPECT_NEAR(area_of(x.get()), area_of(d1.get()) + area_of(d2.get()), tolerance);
    if (d1->kind == GK_SHAPE_NIL || d2->kind == GK_SHAPE_NIL) {
      ASSERT_EQ(GkShapeDuplicate(d1->kind == GK_SHAPE_NIL ? d2.get() : d1.get(), joined.get()),
                GK_SUCCESS);
    } else {
      ASSERT_EQ(GkShapeUnion(d1.get(), d2.get(), joined.get()), GK_SUCCESS);
    }
    EXPECT_TRUE(same_point_set(x.get(), joined.get()))
        << text_of(x.get()) << " | " << text_of(joined.get());

    /* The relation agrees: interiors meet exactly when the intersection has area. */
    int32_t m[9];
    uint32_t word = 0;
    ASSERT_EQ(GkShapeFindRelation(a.get(), b.get(), m, &word), GK_SUCCESS);
    EXPECT_EQ(m[4] == 2, both > 0);
  }
  EXPECT_GE(pairs, 100);
}

} // namespace

} // namespace overlay_property_test

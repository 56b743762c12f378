// Relations of pairs of shapes against matrices and predicates computed
// outside the project (reference/relation_cases.h), in both argument orders,
// and against the library's own intersection of the same pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "gk_relate.h"
#include "ops/relation.h"
#include "reference/reference_shapes.h"
#include "reference/relation_cases.h"
#include "shape/gks_shape.h"

namespace relation_reference_test
{

namespace
{

using Matrix = std::array<int32_t, 9>;

Matrix transposed(const int *m)
{
  return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

int dimension(const GkShape *s)
{
  switch (GksKindFamily(s->kind)) {
  case GK_SHAPE_POINT:
    return 0;
  case GK_SHAPE_AREA:
    return 2;
  default:
    return 1;
  }
}

int holds(const char *text, GkShape *a, GkShape *b, const Matrix &m, uint32_t word)
{
  GK_RELATION_CODE *code = nullptr;
  EXPECT_EQ(GkCompareCompile(text, &code), GK_SUCCESS);
  const int result =
      GkEvaluateRelation(static_cast<GK_SHAPE_KIND>(a->kind & 0xff),
                         static_cast<GK_SHAPE_KIND>(b->kind & 0xff), word, m.data(), code);
  std::free(code);
  return result;
}

TEST(RelationReference, MatricesAndPredicatesMatchInBothOrders)
{
  const auto c = micro_grid();
  for (const RelationCase &k : kRelationCases) {
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (swapped ? " (b, a)" : " (a, b)"));
      ShapePtr a = read_text(c.get(), swapped ? k.b : k.a);
      ShapePtr b = read_text(c.get(), swapped ? k.a : k.b);
      Matrix m{};
      uint32_t word = 0;
      ASSERT_EQ(GkShapeFindRelation(a.get(), b.get(), m.data(), &word), GK_SUCCESS);
      Matrix expected;
      std::copy(k.matrix, k.matrix + 9, expected.begin());
      EXPECT_EQ(m, swapped ? transposed(k.matrix) : expected);

      const int *want = swapped ? k.backward : k.forward;
      const int got[7] = {GkShapeIsTouching(a.get(), b.get()),
                          GkShapeIsWithin(a.get(), b.get()),
                          GkShapeIsContaining(a.get(), b.get()),
                          GkShapeIsCrossing(a.get(), b.get()),
                          GkShapeIsOverlapping(a.get(), b.get()),
                          GkShapeIsDisjoint(a.get(), b.get()),
                          holds("G1 EQUAL G2", a.get(), b.get(), m, word)};
      const char *names[7] = {"touch",   "within",   "contain", "cross",
                              "overlap", "disjoint", "equal"};
      for (int i = 0; i < 7; ++i)
        EXPECT_EQ(got[i], want[i]) << names[i];
    }
  }
}

// The intersection has the lower dimension of the pair exactly when the
// relation says the shapes share a piece of it, and the same area.
TEST(RelationReference, IntersectionAgreesWithTheRelation)
{
  const auto c = micro_grid();
  for (const RelationCase &k : kRelationCases) {
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (swapped ? " (b, a)" : " (a, b)"));
      ShapePtr a = read_text(c.get(), swapped ? k.b : k.a);
      ShapePtr b = read_text(c.get(), swapped ? k.a : k.b);
      Matrix m{};
      uint32_t word = 0;
      ASSERT_EQ(GkShapeFindRelation(a.get(), b.get(), m.data(), &word), GK_SUCCESS);
      const int lower = std::min(dimension(a.get()), dimension(b.get()));
      const int shared = std::max({m[GK_CELL_BB], m[GK_CELL_BI], m[GK_CELL_IB], m[GK_CELL_II]});
      EXPECT_EQ(shared, k.intersectionDimension);

      int32_t count = 0;
      GkShape **list = nullptr;
      ASSERT_EQ(GkShapeIntersect(a.get(), b.get(), &count, &list), GK_SUCCESS);
      bool piece = false;
      double area = 0;
      for (int32_t i = 0; i < count; ++i) {
        piece = piece || dimension(list[i]) == lower;
        if (dimension(list[i]) == 2)
          area += area_of(list[i]);
        expect_sound(c.get(), list[i], "intersection");
      }
      GkShapeFreeArray(count, list);
      EXPECT_EQ(piece, shared == lower);
      EXPECT_NEAR(area, k.intersectionArea, 1e-9);
    }
  }
}

} // namespace

} // namespace relation_reference_test

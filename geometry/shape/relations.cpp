// Relation predicates, the relation query and exact equality.
#include "gk_relate.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "gk_coordref.h"
#include "ops/gmath.h"
#include "ops/nvelop.h"
#include "ops/relation.h"
#include "ops/srchtest.h"
#include "shape/gks_prepared.h"
#include "shape/gks_relation.h"
#include "shape/gks_shape.h"

namespace
{

bool known_family(GK_SHAPE_KIND kind)
{
  const unsigned f = GksKindFamily(kind);
  return f == GK_SHAPE_POINT || f == GK_SHAPE_LINE || f == GK_SHAPE_SIMPLE_LINE ||
         f == GK_SHAPE_AREA;
}

GK_ERROR_CODE prepare(GkShape *shape)
{
  if (!GksShapeIsExtentFlagSet(shape)) {
    const GK_ERROR_CODE rc = GksNvelop(shape);
    if (rc != GK_SUCCESS)
      return rc;
    GksShapeSetExtentFlag(shape, 1);
  }
  if (GksKindFamily(shape->kind) != GK_SHAPE_POINT && !GksShapeIsLengthFlagSet(shape)) {
    shape->length = GksShapeLength(shape);
    GksShapeSetLengthFlag(shape, 1);
  }
  return GK_SUCCESS;
}

// A predicate's relation text, compiled once.
class CompiledRelation
{
public:
  explicit CompiledRelation(const char *text)
  {
    GK_RELATION_CODE *code = nullptr;
    if (GkCompareCompile(text, &code) == GK_SUCCESS)
      code_.reset(code);
  }
  const GK_RELATION_CODE *code() const
  {
    return code_.get();
  }

private:
  struct Free {
    void operator()(GK_RELATION_CODE *code) const
    {
      std::free(code);
    }
  };
  std::unique_ptr<GK_RELATION_CODE, Free> code_;
};

int holds(GkShape *a, GkShape *b, const CompiledRelation &relation, bool pointsNeverRelate)
{
  if (relation.code() == nullptr)
    return 0;
  if (!GkCoordRefIsEqual(a->coordRef, b->coordRef))
    return 0;
  if (a->kind == GK_SHAPE_NIL || b->kind == GK_SHAPE_NIL)
    return 0;
  if (pointsNeverRelate && GksKindFamily(a->kind) == GK_SHAPE_POINT &&
      GksKindFamily(b->kind) == GK_SHAPE_POINT) {
    return 0;
  }
  int32_t matrix[GK_RELATION_CELLS];
  uint32_t word = 0;
  if (GksShapeFindRelation(a, b, matrix, &word) != GK_SUCCESS)
    return 0;
  const int32_t result = GkEvaluateRelation(
      static_cast<GK_SHAPE_KIND>(static_cast<int16_t>(a->kind)),
      static_cast<GK_SHAPE_KIND>(static_cast<int16_t>(b->kind)), word, matrix, relation.code());
  return result == 1 ? 1 : 0;
}

// Points against an area are related through the thread's prepared area.
bool points_and_area(const GkShape *a, const GkShape *b)
{
  const unsigned fa = GksKindFamily(a->kind), fb = GksKindFamily(b->kind);
  return (fa == GK_SHAPE_POINT && fb == GK_SHAPE_AREA) ||
         (fa == GK_SHAPE_AREA && fb == GK_SHAPE_POINT);
}

GK_ERROR_CODE relate_prepared(GkShape *a, GkShape *b, int32_t *matrix, GK_RELATION_WORD *word)
{
  const bool pointsFirst = GksKindFamily(a->kind) == GK_SHAPE_POINT;
  GK_ERROR_CODE rc = GK_SUCCESS;
  const GkStagedShape *area = GksPreparedArea(pointsFirst ? b : a, &rc);
  if (area != nullptr) {
    if (pointsFirst) {
      GkStagedShape points{};
      points.shape = a;
      rc = GksSrchTestPrepared(&points, area, word, matrix);
    } else {
      // The area as the filter: the test finds it staged and only reads it.
      GkStagedShape filter = *area;
      rc = GksSrchTest(&filter, b, word, matrix);
    }
  }
  return rc == GK_FAILURE ? GK_BAD_SHAPE : rc;
}

// z and measure of entry i as the comparison sees them: a separator always
// reads as z 0 and no measure, whatever is stored there.
int64_t z_at(const GkShape *s, int32_t i)
{
  return GksIsSeparator(&s->points[i]) ? 0 : s->zValues[i];
}
int64_t m_at(const GkShape *s, int32_t i)
{
  return GksIsSeparator(&s->points[i]) ? GK_NO_MEASURE : s->mValues[i];
}

bool same_bits(const int64_t *a, const int64_t *b)
{
  return std::memcmp(a, b, 2 * sizeof(int64_t)) == 0;
}

bool equal_shapes(const GkShape *a, const GkShape *b)
{
  if (!GkCoordRefIsEqual(a->coordRef, b->coordRef) || a->kind != b->kind ||
      a->numPoints != b->numPoints || (a->zValues == nullptr) != (b->zValues == nullptr) ||
      (a->mValues == nullptr) != (b->mValues == nullptr)) {
    return false;
  }
  if ((a->flags & GK_EXTENT_FLAG) && (b->flags & GK_EXTENT_FLAG)) {
    const GkSysEnvelope &ea = a->envelope, &eb = b->envelope;
    if (ea.minx != eb.minx || ea.miny != eb.miny || ea.maxx != eb.maxx || ea.maxy != eb.maxy)
      return false;
    if (a->zValues && !same_bits(a->zRange, b->zRange))
      return false;
    if (a->mValues && !same_bits(a->mRange, b->mRange))
      return false;
  }
  for (int32_t i = 0; i < a->numPoints; ++i) {
    if (!GksSameXY(&a->points[i], &b->points[i]))
      return false;
  }
  for (int32_t i = 0; i < a->numPoints; ++i) {
    if (a->zValues && z_at(a, i) != z_at(b, i))
      return false;
    if (a->mValues && m_at(a, i) != m_at(b, i))
      return false;
  }
  return true;
}

} // namespace

extern "C" {

GK_ERROR_CODE GksShapeFindRelation(GkShape *a, GkShape *b, int32_t *matrix, uint32_t *word)
{
  if (!GkCoordRefIsEqual(a->coordRef, b->coordRef))
    return GK_INCOMPATIBLE_COORDREFS;
  if (!known_family(a->kind) || !known_family(b->kind))
    return GK_INVALID_KIND;
  if (a->points == nullptr || b->points == nullptr)
    return GK_NULL_ARGUMENT;
  GK_ERROR_CODE rc = prepare(a);
  if (rc == GK_SUCCESS)
    rc = prepare(b);
  if (rc != GK_SUCCESS)
    return rc;
  GK_RELATION_WORD found = 0;
  if (points_and_area(a, b)) {
    rc = relate_prepared(a, b, matrix, &found);
    if (rc == GK_SUCCESS)
      *word = found;
    return rc;
  }
  GkStagedShape context{};
  context.shape = a;
  rc = GksSrchComp(&context, b, GK_SEARCH_ET_OR_II, &found, matrix, 1);
  std::free(context.work);
  if (rc != GK_SUCCESS && rc != GK_FAILURE)
    return rc;
  *word = found;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeFindRelation(GkShape *a, GkShape *b, int32_t *matrix, uint32_t *word)
{
  if (!GksShapeIsActive(a) || !GksShapeIsActive(b))
    return GK_INVALID_SHAPE;
  if (word == nullptr || matrix == nullptr)
    return GK_NULL_ARGUMENT;
  return GksShapeFindRelation(a, b, matrix, word);
}

int GkShapeIsTouching(GkShape *a, GkShape *b)
{
  static const CompiledRelation relation("G1 TOUCH G2");
  return holds(a, b, relation, true);
}
int GkShapeIsWithin(GkShape *a, GkShape *b)
{
  static const CompiledRelation relation("G1 IN G2");
  return holds(a, b, relation, false);
}
int GkShapeIsContaining(GkShape *a, GkShape *b)
{
  static const CompiledRelation relation("G1 CONTAIN G2");
  return holds(a, b, relation, false);
}
int GkShapeIsCrossing(GkShape *a, GkShape *b)
{
  static const CompiledRelation relation("G1 CROSS G2");
  return holds(a, b, relation, false);
}
int GkShapeIsOverlapping(GkShape *a, GkShape *b)
{
  static const CompiledRelation relation("G1 OVERLAP G2");
  return holds(a, b, relation, false);
}
int GkShapeIsDisjoint(GkShape *a, GkShape *b)
{
  static const CompiledRelation relation("G1 DISJOINT G2");
  return holds(a, b, relation, false);
}

int GkShapeIsEqual(const GkShape *a, const GkShape *b)
{
  const bool liveA = GksShapeIsActive(a) != 0, liveB = GksShapeIsActive(b) != 0;
  if (!liveA || !liveB)
    return liveA == liveB ? 1 : 0;
  const bool nilA = a->kind == GK_SHAPE_NIL, nilB = b->kind == GK_SHAPE_NIL;
  if (nilA || nilB)
    return nilA == nilB ? 1 : 0;
  return equal_shapes(a, b) ? 1 : 0;
}

} // extern "C"

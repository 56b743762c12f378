/* Search methods: the envelope pre-checks, the relation test behind them
   and the decision from a candidate's envelope alone. */
#include <cstdlib>
#include <new>

#include "ops/envelope_util.h"
#include "ops/gmath.h"
#include "ops/srchtest.h"
#include "ops/srchtest_work.h"

namespace
{

constexpr uint32_t kBoundaryContact =
    GK_REL_CROSS | GK_REL_COMMON_POINT | GK_REL_TOUCH_INSIDE | GK_REL_OVERLAP;

bool within(const GkSysEnvelope &inner, const GkSysEnvelope &outer)
{
  return gkops::boxHolds(outer, inner);
}

bool strictlyWithin(const GkSysEnvelope &inner, const GkSysEnvelope &outer)
{
  return inner.minx > outer.minx && inner.miny > outer.miny && inner.maxx < outer.maxx &&
         inner.maxy < outer.maxy;
}

bool sameEnvelope(const GkSysEnvelope &a, const GkSysEnvelope &b)
{
  return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}

/* Whether the relation word passes the method. */
bool passes(int32_t method, uint32_t w)
{
  switch (method) {
  case GK_SEARCH_ENVP:
  case GK_SEARCH_ENVP_BY_GRID:
    return true;
  case GK_SEARCH_CP:
    return w & GK_REL_COMMON_POINT;
  case GK_SEARCH_LCROSS:
    return w & GK_REL_CROSS;
  case GK_SEARCH_COMMON:
    return w & (GK_REL_SAME_SEGMENT | GK_REL_OPPOSITE_SEGMENT | GK_REL_OVERLAP);
  case GK_SEARCH_CP_OR_LCROSS:
    return w & (GK_REL_CROSS | GK_REL_COMMON_POINT | GK_REL_OVERLAP);
  case GK_SEARCH_ET_OR_II:
  case GK_SEARCH_CBM:
    return w & (kBoundaryContact | GK_REL_INTERIORS);
  case GK_SEARCH_II:
    return w & GK_REL_INTERIORS;
  case GK_SEARCH_II_NO_ET:
    return (w & GK_REL_INTERIORS) && !(w & kBoundaryContact);
  case GK_SEARCH_PC:
    return w & GK_REL_WITHIN;
  case GK_SEARCH_SC:
    return w & GK_REL_CONTAINS;
  case GK_SEARCH_PC_NO_ET:
    return (w & GK_REL_WITHIN) && !(w & kBoundaryContact);
  case GK_SEARCH_SC_NO_ET:
    return (w & GK_REL_CONTAINS) && !(w & kBoundaryContact);
  case GK_SEARCH_IDENTICAL:
    return w & GK_REL_IDENTICAL;
  default:
    return false;
  }
}

GK_ERROR_CODE pointInCandidate(GkStagedShape *filter, GkShape *candidate, GK_RELATION_WORD *word)
{
  if ((candidate->kind & 0xff) != GK_SHAPE_AREA)
    return GK_FAILURE;
  GkStagedShape staged{};
  staged.shape = candidate;
  const GK_ERROR_CODE rc = GksStageShape(&staged, nullptr);
  if (rc != GK_SUCCESS)
    return rc == GK_OUT_OF_MEMORY ? GK_OUT_OF_MEMORY : GK_BAD_SHAPE;
  const GkSysPoint &p = filter->shape->points[0];
  const int64_t xy[2] = {p.x, p.y};
  const bool inside = GksPointInArea(xy, &staged) != 0;
  std::free(staged.work);
  *word = inside ? GK_REL_COMPUTED | GK_REL_INTERIORS : GK_REL_COMPUTED;
  return inside ? GK_SUCCESS : GK_FAILURE;
}

} // namespace

extern "C" {

GK_ERROR_CODE GksSrchTest(GkStagedShape *filter, GkShape *candidate, GK_RELATION_WORD *word,
                          int32_t *matrix)
{
  try {
    gkops::RelationTest test(*filter, *candidate);
    return test.run(*word, matrix);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

GK_ERROR_CODE GksSrchTestPrepared(GkStagedShape *filter, const GkStagedShape *area,
                                  GK_RELATION_WORD *word, int32_t *matrix)
{
  if ((filter->shape->kind & 0xff) != GK_SHAPE_POINT || (area->shape->kind & 0xff) != GK_SHAPE_AREA)
    return GK_INVALID_KIND;
  try {
    /* A point test only locates points in the staged area. */
    GkStagedShape &staged = const_cast<GkStagedShape &>(*area);
    gkops::RelationTest test(*filter, *staged.shape, &staged);
    return test.run(*word, matrix);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

GK_ERROR_CODE GksSrchComp(GkStagedShape *filter, GkShape *candidate, int32_t method,
                          GK_RELATION_WORD *word, int32_t *matrix, int32_t relationFlag)
{
  *word = 0;
  const GkSysEnvelope &f = filter->shape->envelope, &c = candidate->envelope;
  switch (method) {
  case GK_SEARCH_ENVP:
  case GK_SEARCH_ENVP_BY_GRID:
    if (!gkops::boxesMeet(f, c))
      return GK_FAILURE;
    if (!relationFlag)
      return GK_SUCCESS;
    break;
  case GK_SEARCH_PC:
    if (!within(f, c))
      return GK_FAILURE;
    break;
  case GK_SEARCH_SC:
    if (!within(c, f))
      return GK_FAILURE;
    break;
  case GK_SEARCH_PC_NO_ET:
    if (!strictlyWithin(f, c))
      return GK_FAILURE;
    break;
  case GK_SEARCH_SC_NO_ET:
    if (!strictlyWithin(c, f))
      return GK_FAILURE;
    break;
  case GK_SEARCH_PIP:
    return pointInCandidate(filter, candidate, word);
  case GK_SEARCH_IDENTICAL:
    if (!sameEnvelope(f, c) || filter->shape->kind != candidate->kind ||
        filter->shape->numPoints != candidate->numPoints)
      return GK_FAILURE;
    break;
  default:
    break;
  }
  for (GkShape *shape : {filter->shape, candidate}) {
    if ((shape->kind & 0xff) == GK_SHAPE_POINT || (shape->flags & GK_LENGTH_FLAG))
      continue;
    shape->length = GksShapeLength(shape);
    shape->flags |= GK_LENGTH_FLAG;
  }
  const GK_ERROR_CODE rc = GksSrchTest(filter, candidate, word, matrix);
  if (rc == GK_FAILURE)
    return GK_BAD_SHAPE;
  if (rc != GK_SUCCESS)
    return rc;
  return passes(method, *word) ? GK_SUCCESS : GK_FAILURE;
}

int32_t GksEnvSect(GkStagedShape *filter, const int64_t *envelope, int32_t method)
{
  const GkShape &f = *filter->shape;
  if (f.kind == GK_SHAPE_POINT)
    return 1;
  const GkSysEnvelope e = {envelope[0], envelope[1], envelope[2], envelope[3]};
  const GkSysEnvelope &ef = f.envelope;
  switch (method) {
  case GK_SEARCH_ENVP:
  case GK_SEARCH_ENVP_BY_GRID:
  case GK_SEARCH_PIP:
  case GK_SEARCH_CBM:
    return 1;
  case GK_SEARCH_PC:
    return within(ef, e) ? 1 : 0;
  case GK_SEARCH_PC_NO_ET:
    return strictlyWithin(ef, e) ? 1 : 0;
  case GK_SEARCH_IDENTICAL:
    return sameEnvelope(ef, e) ? 1 : 0;
  case GK_SEARCH_SC:
    if (!within(e, ef))
      return 0;
    break;
  case GK_SEARCH_SC_NO_ET:
    if (!strictlyWithin(e, ef))
      return 0;
    break;
  case GK_SEARCH_II_NO_ET:
    if (!strictlyWithin(e, ef))
      return strictlyWithin(ef, e) ? 1 : 0;
    break;
  default:
    break;
  }

  /* The envelope as a shape: a point, a segment or a rectangle. */
  GkSysPoint points[5];
  GkShape box{};
  box.points = points;
  box.envelope = e;
  if (e.minx == e.maxx && e.miny == e.maxy) {
    box.kind = GK_SHAPE_POINT;
    points[0] = {e.minx, e.miny};
    box.numPoints = 1;
  } else if (e.minx == e.maxx || e.miny == e.maxy) {
    box.kind = GK_SHAPE_SIMPLE_LINE;
    points[0] = {e.minx, e.miny};
    points[1] = {e.maxx, e.maxy};
    box.numPoints = 2;
  } else {
    box.kind = GK_SHAPE_AREA;
    points[0] = {e.minx, e.miny};
    points[1] = {e.maxx, e.miny};
    points[2] = {e.maxx, e.maxy};
    points[3] = {e.minx, e.maxy};
    points[4] = points[0];
    box.numPoints = 5;
  }
  box.capacity = box.numPoints;
  GK_RELATION_WORD word = 0;
  int32_t matrix[GK_RELATION_CELLS];
  const GK_ERROR_CODE rc = GksSrchComp(filter, &box, GK_SEARCH_ET_OR_II, &word, matrix, 0);
  if (rc == GK_FAILURE || word == GK_REL_COMPUTED)
    return 0;
  if (rc != GK_SUCCESS)
    return rc;
  if (word != (GK_REL_COMPUTED | GK_REL_CONTAINS | GK_REL_INTERIORS))
    return 1;
  return method >= GK_SEARCH_CP && method <= GK_SEARCH_CP_OR_LCROSS ? 0 : GK_ENVELOPE_INSIDE;
}

} // extern "C"

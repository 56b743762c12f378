/* The relation test: the word and matrix of two shapes, case by case. */
#include <algorithm>
#include <cstdlib>

#include "ops/envelope_util.h"
#include "ops/pcomp.h"
#include "ops/point_util.h"
#include "ops/relate_pieces.h"
#include "ops/srchtest.h"
#include "ops/srchtest_work.h"

namespace gkops
{

namespace
{

int dimensionClass(const GkShape &s)
{
  switch (s.kind & 0xff) {
  case GK_SHAPE_POINT:
    return 0;
  case GK_SHAPE_AREA:
    return 2;
  default:
    return 1;
  }
}

std::vector<GkSysPoint> sortedPoints(const GkShape &s)
{
  std::vector<GkSysPoint> list(s.points, s.points + s.numPoints);
  std::sort(list.begin(), list.end(), pointLess);
  return list;
}

/* Dimension of a shape's boundary: -1 none, 0 points, 1 lines. */
int boundaryDimension(const GkShape &s, int dimension)
{
  if (dimension == 1)
    return lineBoundary(s).empty() ? -1 : 0;
  return dimension - 1 < 0 ? -1 : dimension - 1;
}

} // namespace

RelationTest::RelationTest(GkStagedShape &filter, GkShape &candidate,
                           GkStagedShape *stagedCandidate)
    : filter_(filter)
{
  shape_[0] = filter.shape;
  shape_[1] = &candidate;
  staged_[0] = &filter;
  staged_[1] = stagedCandidate != nullptr ? stagedCandidate : &staged2_;
  for (int k = 0; k < 2; ++k)
    dim_[k] = dimensionClass(*shape_[k]);
  std::fill(std::begin(m_), std::end(m_), -1);
}

RelationTest::~RelationTest()
{
  std::free(staged2_.work);
}

GK_ERROR_CODE RelationTest::run(GK_RELATION_WORD &word, int32_t *matrix)
{
  word_ = GK_REL_COMPUTED;
  cell(kE, kE) = 2;
  GK_ERROR_CODE rc = GK_SUCCESS;
  if (!boxesMeet(shape_[0]->envelope, shape_[1]->envelope))
    apart();
  else if (dim_[0] == 0 && dim_[1] == 0)
    twoPointShapes();
  else if (dim_[0] == 0 || dim_[1] == 0)
    rc = pointsAgainstShape(dim_[0] == 0 ? 0 : 1);
  else
    rc = linesAndAreas();
  if (rc != GK_SUCCESS)
    return rc;
  deriveWord();
  word = word_;
  std::copy(std::begin(m_), std::end(m_), matrix);
  return GK_SUCCESS;
}

void RelationTest::apart()
{
  for (int k = 0; k < 2; ++k) {
    raiseFor(k, kI, kE, dim_[k]);
    raiseFor(k, kB, kE, boundaryDimension(*shape_[k], dim_[k]));
  }
}

void RelationTest::twoPointShapes()
{
  const std::vector<GkSysPoint> lists[2] = {sortedPoints(*shape_[0]), sortedPoints(*shape_[1])};
  for (int k = 0; k < 2; ++k) {
    for (const GkSysPoint &p : lists[k]) {
      if (!holdsPoint(lists[1 - k], p)) {
        raiseFor(k, kI, kE, 0);
        continue;
      }
      raise(kI, kI, 0);
      word_ |= GK_REL_COMMON_POINT;
    }
  }
}

GK_ERROR_CODE RelationTest::pointsAgainstShape(int pk)
{
  const int ok = 1 - pk;
  GkStagedShape &staged = *staged_[ok];
  if (staged.work == nullptr) {
    staged.shape = shape_[ok];
    const GkSysEnvelope &env = shape_[pk]->envelope;
    const int64_t filter[4] = {env.minx, env.miny, env.maxx, env.maxy};
    /* The filter stays staged for later candidates: it is staged whole. */
    const GK_ERROR_CODE rc = GksStageShape(&staged, ok == 1 && dim_[ok] == 1 ? filter : nullptr);
    if (rc != GK_SUCCESS)
      return rc;
  }
  const PointLocator other(staged);
  const GkShape &points = *shape_[pk];
  for (int32_t i = 0; i < points.numPoints; ++i) {
    bool atVertex = false;
    const MatrixPart part = other.locate(points.points[i], &atVertex);
    raiseFor(pk, kI, part, 0);
    if (part == kB || (part == kI && dim_[ok] == 1))
      word_ |= atVertex ? GK_REL_COMMON_POINT : GK_REL_TOUCH_INSIDE;
  }
  raiseFor(ok, kI, kE, dim_[ok]);
  if (dim_[ok] == 2) {
    raiseFor(ok, kB, kE, 1);
  } else {
    const std::vector<GkSysPoint> own = sortedPoints(points);
    for (const GkSysPoint &end : other.boundary())
      if (!holdsPoint(own, end))
        raiseFor(ok, kB, kE, 0);
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE RelationTest::linesAndAreas()
{
  if (filter_.work == nullptr) {
    const GK_ERROR_CODE rc = GksStageShape(&filter_, nullptr);
    if (rc != GK_SUCCESS)
      return rc;
  }
  GkStagedShape &second = *staged_[1];
  if (second.work == nullptr) {
    second.shape = shape_[1];
    const GkSysEnvelope &env = shape_[0]->envelope;
    const int64_t filter[4] = {env.minx, env.miny, env.maxx, env.maxy};
    const GK_ERROR_CODE rc = GksStageShape(&second, dim_[1] == 1 ? filter : nullptr);
    if (rc != GK_SUCCESS)
      return rc;
  }

  const PointLocator locators[2] = {PointLocator(filter_), PointLocator(second)};
  SegmentContacts contacts(filter_, second);
  GksCompareShapes(&filter_, &second, SegmentContacts::onSegmentPair, 0, &contacts);
  word_ |= contacts.word();
  uint8_t classes[2];
  for (int k = 0; k < 2; ++k) {
    ContactParts parts;
    classes[k] = contacts.classify(k, locators[k], locators[1 - k], parts);
    for (int own = 0; own < 2; ++own)
      for (int other = 0; other < 2; ++other)
        if (parts.met[own][other])
          raiseFor(k, own, other, 0);
    for (const GkSysPoint &end : locators[k].boundary())
      raiseFor(k, kB, locators[1 - k].locate(end), 0);
  }

  if (dim_[0] == 2 && dim_[1] == 2) {
    const uint8_t any = classes[0] | classes[1];
    for (int k = 0; k < 2; ++k) {
      if (classes[k] & kPieceIn)
        raiseFor(k, kB, kI, 1);
      if (classes[k] & kPieceOut)
        raiseFor(k, kB, kE, 1);
      if (classes[k] & (kPieceOnSame | kPieceOnOpposite))
        raise(kB, kB, 1);
      /* A boundary inside the other area has both interiors beside it, and
         the other's exterior on its outer side. */
      if (classes[k] & kPieceIn) {
        raise(kI, kI, 2);
        raiseFor(1 - k, kI, kE, 2);
      }
      if (classes[k] & kPieceOut)
        raiseFor(k, kI, kE, 2);
    }
    if (any & kPieceOnSame)
      raise(kI, kI, 2);
    if (any & kPieceOnOpposite) {
      raise(kI, kE, 2);
      raise(kE, kI, 2);
    }
  } else if (dim_[0] == 1 && dim_[1] == 1) {
    for (int k = 0; k < 2; ++k) {
      if (classes[k] & kPieceOn)
        raise(kI, kI, 1);
      if (classes[k] & kPieceOut)
        raiseFor(k, kI, kE, 1);
    }
  } else {
    const int line = dim_[0] == 1 ? 0 : 1;
    lineAgainstArea(line, classes[line], classes[1 - line]);
  }
  return GK_SUCCESS;
}

void RelationTest::lineAgainstArea(int line, uint8_t lineClasses, uint8_t areaClasses)
{
  const int area = 1 - line;
  if (lineClasses & kPieceIn)
    raiseFor(line, kI, kI, 1);
  if (lineClasses & kPieceOn)
    raiseFor(line, kI, kB, 1);
  if (lineClasses & kPieceOut)
    raiseFor(line, kI, kE, 1);
  if (areaClasses & kPieceOn)
    raiseFor(area, kB, kI, 1);
  if (areaClasses & kPieceOut)
    raiseFor(area, kB, kE, 1);
  raiseFor(area, kI, kE, 2);
}

void RelationTest::deriveWord()
{
  const bool twoLines = dim_[0] == 1 && dim_[1] == 1;
  if (cell(kI, kI) >= 0)
    word_ |= GK_REL_INTERIORS;
  if (cell(kB, kB) >= 0)
    word_ |= GK_REL_BOUNDARIES;
  if (cell(kB, kI) >= 0 && (twoLines || dim_[1] == 0))
    word_ |= GK_REL_BOUNDARY_INTERIOR;
  if (cell(kI, kB) >= 0 && (twoLines || dim_[0] == 0))
    word_ |= GK_REL_INTERIOR_BOUNDARY;
  const bool within = cell(kI, kE) < 0 && cell(kB, kE) < 0;
  const bool contains = cell(kE, kI) < 0 && cell(kE, kB) < 0;
  if (within)
    word_ |= GK_REL_WITHIN;
  if (contains)
    word_ |= GK_REL_CONTAINS;
  if (within && contains)
    word_ |= GK_REL_IDENTICAL;
}

} // namespace gkops

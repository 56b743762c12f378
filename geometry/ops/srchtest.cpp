/* The relation test: the word and matrix of two shapes, case by case. */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "ops/envelope_util.h"
#include "ops/gmath.h"
#include "ops/pcomp.h"
#include "ops/point_util.h"
#include "ops/shape_walk.h"
#include "ops/srchtest.h"
#include "ops/srchtest_work.h"

namespace gkops {

namespace {

int dimensionClass(const GkShape &s) {
  switch (s.kind & 0xff) {
  case GK_SHAPE_POINT: return 0;
  case GK_SHAPE_AREA: return 2;
  default: return 1;
  }
}

/* A line of one closed path has no boundary. */
bool lacksBoundary(const GkShape &s) {
  const int family = s.kind & 0xff;
  return (family == GK_SHAPE_LINE || family == GK_SHAPE_SIMPLE_LINE) && !(s.kind & GK_SHAPE_MULTIPART) &&
         s.numPoints > 1 && samePoint(s.points[0], s.points[s.numPoints - 1]);
}

double cachedLength(GkShape &s) {
  if (!(s.flags & GK_LENGTH_FLAG)) {
    s.length = GksShapeLength(&s);
    s.flags |= GK_LENGTH_FLAG;
  }
  return s.length;
}

} // namespace

RelationTest::RelationTest(GkStagedShape &filter, GkShape &candidate) : filter_(filter) {
  shape_[0] = filter.shape;
  shape_[1] = &candidate;
  staged_[0] = &filter;
  staged_[1] = &staged2_;
  for (int k = 0; k < 2; ++k) {
    dim_[k] = dimensionClass(*shape_[k]);
    noBoundary_[k] = lacksBoundary(*shape_[k]);
  }
  std::fill(std::begin(m_), std::end(m_), -1);
}

RelationTest::~RelationTest() { std::free(staged2_.work); }

bool RelationTest::insideArea(int k, const GkSysPoint &p) const {
  const int64_t xy[2] = {p.x, p.y};
  return GksPointInArea(xy, staged_[k]) != 0;
}

void RelationTest::noBoundaryRule() {
  if (noBoundary_[0]) cell(kB, kB) = cell(kB, kI) = cell(kB, kE) = -1;
  if (noBoundary_[1]) cell(kB, kB) = cell(kI, kB) = cell(kE, kB) = -1;
}

GK_ERROR_CODE RelationTest::run(GK_RELATION_WORD &word, int32_t *matrix) {
  word_ = GK_REL_COMPUTED;
  const int d1 = dim_[0], d2 = dim_[1];
  if (d2 > d1) {
    cell(kE, kI) = d2;
    if (d2 - d1 > 1) cell(kE, kB) = d2 - 1;
  } else if (d1 > d2) {
    cell(kI, kE) = d1;
    if (d1 - d2 > 1) cell(kB, kE) = d1 - 1;
  }
  cell(kE, kE) = 2;

  GK_ERROR_CODE rc = GK_SUCCESS;
  if (!boxesMeet(shape_[0]->envelope, shape_[1]->envelope)) {
    cell(kI, kE) = d1;
    cell(kB, kE) = d1 - 1;
    cell(kE, kI) = d2;
    cell(kE, kB) = d2 - 1;
  } else if (d1 == 0 && d2 == 0) {
    if (shape_[0]->kind == GK_SHAPE_POINT && shape_[1]->kind == GK_SHAPE_POINT) {
      word_ |= 0x18C2;
      cell(kI, kI) = 0;
    } else {
      twoPointShapes();
    }
  } else if (d1 == 0 || d2 == 0) {
    pointAgainstShape(d1 == 0 ? 0 : 1);
  } else {
    rc = linesAndAreas();
  }
  if (rc != GK_SUCCESS) return rc;
  noBoundaryRule();
  word = word_;
  std::copy(std::begin(m_), std::end(m_), matrix);
  return GK_SUCCESS;
}

void RelationTest::twoPointShapes() {
  std::vector<GkSysPoint> lists[2];
  for (int k = 0; k < 2; ++k) {
    lists[k].assign(shape_[k]->points, shape_[k]->points + shape_[k]->numPoints);
    std::sort(lists[k].begin(), lists[k].end(), [](const GkSysPoint &a, const GkSysPoint &b) { return GksPComp(&a, &b) < 0; });
  }
  bool common = false, only[2] = {false, false};
  size_t i = 0, j = 0;
  while (i < lists[0].size() && j < lists[1].size()) {
    const int c = GksPComp(&lists[0][i], &lists[1][j]);
    if (c == 0) {
      common = true;
      ++i;
      ++j;
    } else if (c < 0) {
      only[0] = true;
      ++i;
    } else {
      only[1] = true;
      ++j;
    }
  }
  if (i < lists[0].size()) only[0] = true;
  if (j < lists[1].size()) only[1] = true;
  if (only[0]) cell(kI, kE) = 0;
  if (only[1]) cell(kE, kI) = 0;
  if (!common) return;
  word_ |= 0x82;
  cell(kI, kI) = 0;
  if (only[0] && only[1]) return;
  if (only[0]) {
    word_ |= GK_REL_CONTAINS;
  } else if (only[1]) {
    word_ |= GK_REL_WITHIN;
  } else {
    word_ |= GK_REL_WITHIN | GK_REL_CONTAINS;
    const bool equalLists = lists[0].size() == lists[1].size() &&
                            std::equal(lists[0].begin(), lists[0].end(), lists[1].begin(),
                                       [](const GkSysPoint &a, const GkSysPoint &b) { return samePoint(a, b); });
    if (equalLists) word_ |= GK_REL_IDENTICAL;
  }
}

void RelationTest::pointAgainstShape(int pk) {
  const int ok = 1 - pk;
  const GkShape &points = *shape_[pk];
  const GkShape &other = *shape_[ok];
  const int d = dim_[ok];
  const bool area = d == 2;
  raiseFor(ok, kB, kE, d - 1);
  raiseFor(ok, kI, kE, d);
  GkStagedShape *stagedOther = nullptr;
  if (area) {
    stagedOther = staged_[ok];
    if (stagedOther->work == nullptr) {
      stagedOther->shape = shape_[ok];
      if (GksStageShape(stagedOther, nullptr) != GK_SUCCESS) stagedOther = nullptr;
    }
  }
  for (int32_t i = 0; i < points.numPoints; ++i) {
    const GkSysPoint &p = points.points[i];
    int metPart = -1;
    forEachPart(other, [&](int32_t begin, int32_t end) {
      for (int32_t v = begin; v < end && metPart < 0; ++v) {
        if (samePoint(p, other.points[v])) {
          word_ |= GK_REL_COMMON_POINT;
          metPart = area || v == begin || v == end - 1 ? kB : kI;
        } else if (v + 1 < end && GksPointOnLine(other.points + v, &p)) {
          word_ |= GK_REL_TOUCH_INSIDE;
          metPart = area ? kB : kI;
        }
      }
    });
    if (metPart >= 0) {
      raiseFor(pk, kI, metPart, 0);
    } else if (stagedOther != nullptr && insideArea(ok, p)) {
      raise(kI, kI, 0);
    } else {
      raiseFor(pk, kI, kE, 0);
    }
  }
  if (cell(kI, kI) != -1) word_ |= GK_REL_INTERIORS;
  if (pk == 1) {
    if (cell(kE, kI) == -1) word_ |= GK_REL_CONTAINS;
    if (cell(kB, kI) != -1) word_ |= GK_REL_BOUNDARY_INTERIOR;
  } else {
    if (cell(kI, kE) == -1) word_ |= GK_REL_WITHIN;
    if (cell(kI, kB) != -1) word_ |= GK_REL_INTERIOR_BOUNDARY;
  }
}

GK_ERROR_CODE RelationTest::linesAndAreas() {
  if (filter_.work == nullptr) {
    const GK_ERROR_CODE rc = GksStageShape(&filter_, nullptr);
    if (rc != GK_SUCCESS) return rc;
  }
  staged2_.shape = shape_[1];
  const GkSysEnvelope &env = shape_[0]->envelope;
  const int64_t filter[4] = {env.minx, env.miny, env.maxx, env.maxy};
  GK_ERROR_CODE rc = GksStageShape(&staged2_, dim_[1] == 1 ? filter : nullptr);
  if (rc != GK_SUCCESS) return rc;
  for (int k = 0; k < 2; ++k) {
    marks_[k].assign(static_cast<size_t>(shape_[k]->numPoints), 0);
    touched_[k].assign(static_cast<size_t>(staged_[k]->ringsEnd - staged_[k]->rings), false);
  }
  GksCompareShapes(staged_[0], staged_[1], onSegmentPair, 0, this);

  if (cell(kB, kB) != -1) word_ |= GK_REL_BOUNDARIES;
  if (cell(kI, kI) != -1) word_ |= GK_REL_INTERIORS;
  if (dim_[0] == 1 && dim_[1] == 1) {
    if (cell(kB, kI) != -1) word_ |= GK_REL_BOUNDARY_INTERIOR;
    if (cell(kI, kB) != -1) word_ |= GK_REL_INTERIOR_BOUNDARY;
  }
  /* Every segment lying on a segment of the other shape. */
  bool covered[2];
  for (int k = 0; k < 2; ++k) {
    covered[k] = true;
    forEachPart(*shape_[k], [&](int32_t begin, int32_t end) {
      for (int32_t v = begin; v + 1 < end; ++v)
        if (!(marks_[k][v] & (kSameWaySegment | kOppositeSegment))) covered[k] = false;
    });
  }
  if (covered[0] && covered[1]) {
    word_ |= 0x1802 | ((dim_[0] == 2) == (dim_[1] == 2) ? GK_REL_IDENTICAL : 0);
  } else {
    if (covered[0] && dim_[0] != 2) word_ |= GK_REL_WITHIN;
    if (covered[1] && dim_[1] != 2) word_ |= GK_REL_CONTAINS;
  }
  if (!(word_ & (GK_REL_CROSS | GK_REL_IDENTICAL | GK_REL_WITHIN | GK_REL_CONTAINS))) {
    if (dim_[0] == 2 && dim_[1] == 2)
      areaAreaStep();
    else if (dim_[0] == 2 || dim_[1] == 2)
      lineAreaStep(dim_[0] == 2 ? 1 : 0);
  }
  if (dim_[0] == 1 && dim_[1] == 1)
    completeTwoLines();
  else if (dim_[0] != dim_[1])
    completeLineArea(dim_[0] == 1 ? 0 : 1);
  return GK_SUCCESS;
}

void RelationTest::completeLineArea(int line) {
  const int area = 1 - line;
  raiseFor(area, kI, kE, 2);
  const double lineLength = cachedLength(*shape_[line]);
  if (common_ == 0.0) {
    raiseFor(area, kB, kE, 1);
    return;
  }
  const double d = std::fabs(common_ - lineLength);
  if (d >= 1.0 || std::fabs(cachedLength(*shape_[0]) - cachedLength(*shape_[1])) >= 1.0) raiseFor(area, kB, kE, 1);
  if (cell(kI, kI) == -1 && d < 1.0) {
    if (line == 0 && cell(kI, kE) == -1)
      word_ |= GK_REL_WITHIN;
    else if (line == 1 && cell(kE, kI) == -1)
      word_ |= GK_REL_CONTAINS;
  }
}

void RelationTest::completeTwoLines() {
  if (!(word_ & GK_REL_CROSS) && common_ != 0.0) {
    if (std::fabs(common_ - cachedLength(*shape_[0])) < 1.0) word_ |= GK_REL_WITHIN;
    if (std::fabs(common_ - cachedLength(*shape_[1])) < 1.0) word_ |= GK_REL_CONTAINS;
  }
  if (!(word_ & GK_REL_WITHIN)) raise(kI, kE, 1);
  if (!(word_ & GK_REL_CONTAINS)) raise(kE, kI, 1);
  for (int k = 0; k < 2; ++k) {
    forEachPart(*shape_[k], [&](int32_t begin, int32_t end) {
      const uint8_t first = marks_[k][begin], last = marks_[k][end - 1];
      if (first == 0 || first == kMetInside || last == 0 || last == kMetInside) raiseFor(k, kB, kE, 0);
    });
  }
}

} // namespace gkops

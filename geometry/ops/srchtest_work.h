/* State of one relation test of a filter shape (G1) and a candidate (G2). */
#ifndef GK_OPS_SRCHTEST_WORK_H
#define GK_OPS_SRCHTEST_WORK_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gk_types.h"
#include "ops/relation.h"
#include "shape/gks_staging.h"

namespace gkops {

/* Parts of a shape, as rows (G1) and columns (G2) of the matrix. */
enum MatrixPart { kB = 0, kI = 1, kE = 2 };

/* Point marks: how a point, or the segment starting at it, met the other shape. */
enum : uint8_t { kOnOther = 1, kMetInside = 2, kSameWaySegment = 4, kOppositeSegment = 8 };

class RelationTest {
public:
  RelationTest(GkStagedShape &filter, GkShape &candidate);
  ~RelationTest();
  RelationTest(const RelationTest &) = delete;
  RelationTest &operator=(const RelationTest &) = delete;

  GK_ERROR_CODE run(GK_RELATION_WORD &word, int32_t *matrix);

private:
  int32_t &cell(int row, int column) { return m_[3 * row + column]; }
  /* Raises a cell to at least v (an empty cell is -1). */
  void raise(int row, int column, int32_t v) { cell(row, column) = std::max(cell(row, column), v); }
  /* The cell of a part of shape k against a part of the other shape. */
  void raiseFor(int k, int own, int other, int32_t v) { k == 0 ? raise(own, other, v) : raise(other, own, v); }
  int32_t cellFor(int k, int own, int other) { return k == 0 ? cell(own, other) : cell(other, own); }

  void twoPointShapes();
  void pointAgainstShape(int pointShape);
  GK_ERROR_CODE linesAndAreas();

  static int32_t onSegmentPair(GkCompareHit *hit);
  void segmentPair(int32_t si, int32_t r1, int32_t ti, int32_t r2);
  void crossing(int32_t si, int32_t r1, int32_t ti, int32_t r2, const GkSysPoint &p);
  void endInside(int k, int32_t end, int32_t endRing, int32_t segment);
  void collinear(int32_t si, int32_t r1, int32_t ti, int32_t r2);
  bool isEnd(int k, int32_t point, int32_t ring) const;
  bool insideArea(int k, const GkSysPoint &p) const;

  void lineAreaStep(int line);
  void areaAreaStep();
  void completeLineArea(int line);
  void completeTwoLines();
  void noBoundaryRule();

  GkStagedShape &filter_;
  GkShape *shape_[2];
  GkStagedShape staged2_{};
  GkStagedShape *staged_[2];
  int dim_[2];
  bool noBoundary_[2];
  GK_RELATION_WORD word_ = 0;
  int32_t m_[GK_RELATION_CELLS];
  std::vector<uint8_t> marks_[2];
  std::vector<bool> touched_[2];
  bool partIn_[2] = {false, false};
  bool partOut_[2] = {false, false};
  double common_ = 0.0;
};

} // namespace gkops

#endif

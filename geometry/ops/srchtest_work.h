/* State of one relation test of a filter shape (G1) and a candidate (G2). */
#ifndef GK_OPS_SRCHTEST_WORK_H
#define GK_OPS_SRCHTEST_WORK_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gk_types.h"
#include "ops/point_locate.h"
#include "ops/relation.h"
#include "shape/gks_staging.h"

namespace gkops
{

class RelationTest
{
public:
  /* stagedCandidate, when given, is the candidate staged whole; the test
     reads it and leaves it as it was. */
  RelationTest(GkStagedShape &filter, GkShape &candidate, GkStagedShape *stagedCandidate = nullptr);
  ~RelationTest();
  RelationTest(const RelationTest &) = delete;
  RelationTest &operator=(const RelationTest &) = delete;

  GK_ERROR_CODE run(GK_RELATION_WORD &word, int32_t *matrix);

private:
  int32_t &cell(int row, int column)
  {
    return m_[3 * row + column];
  }
  /* Raises a cell to at least v (an empty cell is -1). */
  void raise(int row, int column, int32_t v)
  {
    cell(row, column) = std::max(cell(row, column), v);
  }
  /* The cell of a part of shape k against a part of the other shape. */
  void raiseFor(int k, int own, int other, int32_t v)
  {
    k == 0 ? raise(own, other, v) : raise(other, own, v);
  }

  void apart();
  void twoPointShapes();
  GK_ERROR_CODE pointsAgainstShape(int pointShape);
  GK_ERROR_CODE linesAndAreas();
  void lineAgainstArea(int line, uint8_t lineClasses, uint8_t areaClasses);
  void deriveWord();

  GkStagedShape &filter_;
  GkShape *shape_[2];
  GkStagedShape staged2_{};
  GkStagedShape *staged_[2];
  int dim_[2];
  GK_RELATION_WORD word_ = 0;
  int32_t m_[GK_RELATION_CELLS];
};

} // namespace gkops

#endif

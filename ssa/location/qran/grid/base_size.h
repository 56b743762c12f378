// The grid of boxes that divides the world: its geometry, the numbering of
// boxes (row 0 northernmost, column 0 westernmost) and the boxes that
// cover a rectangle, in the current form and in the version-1 form.
// Coordinates are millionths of a degree.
#ifndef QRAN_GRID_BASE_SIZE_H
#define QRAN_GRID_BASE_SIZE_H

#include "qran_records.h"

#include <cstdint>

class CBoxRect;

// Whether two rectangles (left, top, right, bottom; top the larger
// latitude) share a point; rectangles that only touch intersect.
bool RectsIntersect(int32_t left1, int32_t top1, int32_t right1, int32_t bottom1, int32_t left2,
                    int32_t top2, int32_t right2, int32_t bottom2);

// A rectangle's coordinate as an integer, truncated toward zero and held
// inside the 32-bit range (NaN gives 0).
int32_t TruncateCoordinate(float value);

class CQRANBaseSize
{
public:
  // Version 2: the world (-180, 90, 180, -90), 8 divisions per degree both
  // ways, margins of 1/50 box, a coordinate shift of 4.
  CQRANBaseSize();
  // Bounds in degrees; a margin divisor of -1 gives no margin.
  CQRANBaseSize(int32_t version, int32_t left, int32_t top, int32_t right, int32_t bottom,
                int32_t x_divisions, int32_t y_divisions, int32_t x_margin_divisor,
                int32_t y_margin_divisor, int32_t shift);

  // Sets every constant. Raises CQranX (1, 24) for a grid that cannot be
  // numbered: no divisions, empty bounds, more boxes than 32 bits hold, or
  // a shift above 16.
  void CalcBasicConstants(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          int32_t x_divisions, int32_t y_divisions, int32_t x_margin_divisor,
                          int32_t y_margin_divisor, int32_t shift);

  // The box of a point, which is clamped in place into the bounds. A point
  // on the east or south bound lies in the last column or row.
  int32_t GetBoxID(_ESIPoint &point) const;
  // The north-west corner of a box. A box outside the grid (a number read
  // from a file) raises CQranX (1, 24) here and in every operation that
  // places a box.
  _ESIPoint GetBoxOffset(int32_t box) const;
  // The origin of a box's packed shape coordinates: the corner moved out by
  // the margins, and by a quarter unit alternating with the box and row.
  _ESIPoint GetBoxOrigin(int32_t box) const;
  // The box's own rectangle, margins not included.
  void GetBoxBounds(int32_t box, int32_t &left, int32_t &top, int32_t &right,
                    int32_t &bottom) const;
  // The boxes that cover a rectangle, with the neighbours whose margins it
  // reaches.
  CBoxRect GetBoxesToProcess(const _ESRect &rect) const;

  int32_t GetBoxIDV1(_ESIPoint &point) const;
  // The version-1 corner, which is also the version-1 shape origin.
  _ESIPoint GetBoxOffsetV1(int32_t box) const;
  void GetBoxBoundsV1(int32_t box, int32_t &left, int32_t &top, int32_t &right,
                      int32_t &bottom) const;
  CBoxRect GetBoxesToProcessV1(const _ESRect &rect) const;

  int32_t version = 2;
  int32_t x_divisions = 0;
  int32_t y_divisions = 0;
  int32_t box_width = 0;
  int32_t box_height = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t box_count = 0;
  int32_t x_margin = 0;
  int32_t y_margin = 0;
  int32_t expanded_width = 0;
  int32_t expanded_height = 0;
  int32_t shift = 0;
  int32_t half_unit = 0;
  int32_t degrees_left = 0, degrees_top = 0, degrees_right = 0, degrees_bottom = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t units_left = 0, units_top = 0, units_right = 0, units_bottom = 0;

private:
  void CheckBox(int32_t box) const;
  void Clamp(_ESIPoint &point) const;
  int32_t BoxAt(int64_t row, int64_t column) const;
};

#endif

#include "grid/base_size.h"

#include "grid/box_rect.h"
#include "status/qran_status.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

constexpr int32_t kMillion = 1000000;
constexpr int32_t kMaxShift = 16;

int32_t MarginOf(int32_t size, int32_t divisor)
{
  return divisor == -1 || divisor == 0 ? 0 : size / divisor;
}

} // namespace

bool RectsIntersect(int32_t left1, int32_t top1, int32_t right1, int32_t bottom1, int32_t left2,
                    int32_t top2, int32_t right2, int32_t bottom2)
{
  return !(right1 < left2 || left1 > right2 || top1 < bottom2 || bottom1 > top2);
}

int32_t TruncateCoordinate(float value)
{
  if (std::isnan(value))
    return 0;
  if (value >= 2147483520.0f)
    return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f)
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

CQRANBaseSize::CQRANBaseSize() : CQRANBaseSize(2, -180, 90, 180, -90, 8, 8, 50, 50, 4) {}

CQRANBaseSize::CQRANBaseSize(int32_t version_, int32_t left_, int32_t top_, int32_t right_,
                             int32_t bottom_, int32_t x_divisions_, int32_t y_divisions_,
                             int32_t x_margin_divisor, int32_t y_margin_divisor, int32_t shift_)
    : version(version_)
{
  CalcBasicConstants(left_, top_, right_, bottom_, x_divisions_, y_divisions_, x_margin_divisor,
                     y_margin_divisor, shift_);
}

void CQRANBaseSize::CalcBasicConstants(int32_t left_, int32_t top_, int32_t right_,
                                       int32_t bottom_, int32_t x_divisions_,
                                       int32_t y_divisions_, int32_t x_margin_divisor,
                                       int32_t y_margin_divisor, int32_t shift_)
{
  const bool degrees_in_range = left_ >= -180 && right_ <= 180 && bottom_ >= -90 && top_ <= 90;
  const int64_t cols = static_cast<int64_t>(right_) * x_divisions_ -
                       static_cast<int64_t>(left_) * x_divisions_;
  const int64_t rws = static_cast<int64_t>(top_) * y_divisions_ -
                      static_cast<int64_t>(bottom_) * y_divisions_;
  if (x_divisions_ <= 0 || y_divisions_ <= 0 || x_divisions_ > kMillion ||
      y_divisions_ > kMillion || !degrees_in_range || cols <= 0 || rws <= 0 ||
      cols * rws > std::numeric_limits<int32_t>::max() || shift_ < 0 || shift_ > kMaxShift)
    RaiseQranX(1, 24, 0, "grid");

  x_divisions = x_divisions_;
  y_divisions = y_divisions_;
  box_width = kMillion / x_divisions;
  box_height = kMillion / y_divisions;
  columns = static_cast<int32_t>(cols);
  rows = static_cast<int32_t>(rws);
  box_count = columns * rows;
  x_margin = MarginOf(box_width, x_margin_divisor);
  y_margin = MarginOf(box_height, y_margin_divisor);
  expanded_width = box_width + 2 * x_margin;
  expanded_height = box_height + 2 * y_margin;
  shift = shift_;
  half_unit = shift > 0 ? 1 << (shift - 1) : 0;
  degrees_left = left_;
  degrees_top = top_;
  degrees_right = right_;
  degrees_bottom = bottom_;
  left = left_ * kMillion;
  top = top_ * kMillion;
  right = right_ * kMillion;
  bottom = bottom_ * kMillion;
  units_left = left_ * x_divisions;
  units_top = top_ * y_divisions;
  units_right = right_ * x_divisions;
  units_bottom = bottom_ * y_divisions;
}

void CQRANBaseSize::Clamp(_ESIPoint &point) const
{
  point.x = std::clamp(point.x, left, right);
  point.y = std::clamp(point.y, bottom, top);
}

int32_t CQRANBaseSize::BoxAt(int64_t row, int64_t column) const
{
  row = std::clamp<int64_t>(row, 0, rows - 1);
  column = std::clamp<int64_t>(column, 0, columns - 1);
  return static_cast<int32_t>(row * columns + column);
}

int32_t CQRANBaseSize::GetBoxID(_ESIPoint &point) const
{
  Clamp(point);
  const int64_t row = (static_cast<int64_t>(top) - point.y) / 1000 * y_divisions / 1000;
  const int64_t column = (static_cast<int64_t>(point.x) - left) / 1000 * x_divisions / 1000;
  return BoxAt(row, column);
}

void CQRANBaseSize::CheckBox(int32_t box) const
{
  if (box < 0 || box >= box_count)
    RaiseQranX(1, 24, box, "box");
}

_ESIPoint CQRANBaseSize::GetBoxOffset(int32_t box) const
{
  CheckBox(box);
  return {box % columns * box_width + left, top - box / columns * box_height};
}

_ESIPoint CQRANBaseSize::GetBoxOrigin(int32_t box) const
{
  _ESIPoint origin = GetBoxOffset(box);
  const int32_t quarter = half_unit / 2;
  if (x_margin != 0)
    origin.x -= x_margin + (box % 2 == 0 ? -quarter : quarter);
  if (y_margin != 0)
    origin.y += y_margin + (box / columns % 2 == 0 ? -quarter : quarter);
  return origin;
}

void CQRANBaseSize::GetBoxBounds(int32_t box, int32_t &left_, int32_t &top_, int32_t &right_,
                                 int32_t &bottom_) const
{
  const _ESIPoint offset = GetBoxOffset(box);
  left_ = offset.x;
  right_ = left_ + box_width;
  top_ = offset.y;
  bottom_ = top_ - box_height;
}

CBoxRect CQRANBaseSize::GetBoxesToProcess(const _ESRect &rect) const
{
  _ESIPoint north_west{TruncateCoordinate(rect.left), TruncateCoordinate(rect.top)};
  int32_t first = GetBoxID(north_west);
  _ESIPoint offset = GetBoxOffset(first);
  if (north_west.x - offset.x <= x_margin)
    first = first % columns == 0 ? first + columns - 1 : first - 1;
  if (offset.y - north_west.y <= y_margin && first >= columns)
    first -= columns;

  _ESIPoint south_east{TruncateCoordinate(rect.right), TruncateCoordinate(rect.bottom)};
  int32_t last = GetBoxID(south_east);
  offset = GetBoxOffset(last);
  if (offset.x + box_width - south_east.x <= x_margin)
    last = (last + 1) % columns == 0 ? last + 1 - columns : last + 1;
  if (south_east.y - (offset.y - box_height) <= y_margin && last + columns < box_count)
    last += columns;

  return CBoxRect(*this, first, last % columns, last / columns);
}

int32_t CQRANBaseSize::GetBoxIDV1(_ESIPoint &point) const
{
  Clamp(point);
  const int64_t row = units_top - static_cast<int64_t>(point.y) * y_divisions / kMillion;
  const int64_t column = static_cast<int64_t>(point.x) * x_divisions / kMillion - units_left;
  return BoxAt(row, column);
}

_ESIPoint CQRANBaseSize::GetBoxOffsetV1(int32_t box) const
{
  CheckBox(box);
  return {(box % columns + units_left) * box_width, (units_top - box / columns) * box_height};
}

void CQRANBaseSize::GetBoxBoundsV1(int32_t box, int32_t &left_, int32_t &top_, int32_t &right_,
                                   int32_t &bottom_) const
{
  const _ESIPoint offset = GetBoxOffsetV1(box);
  left_ = offset.x - box_width;
  right_ = offset.x;
  top_ = offset.y + box_height;
  bottom_ = offset.y;
}

CBoxRect CQRANBaseSize::GetBoxesToProcessV1(const _ESRect &rect) const
{
  _ESIPoint north_west{TruncateCoordinate(rect.left), TruncateCoordinate(rect.top)};
  _ESIPoint south_east{TruncateCoordinate(rect.right), TruncateCoordinate(rect.bottom)};
  const int32_t first = GetBoxIDV1(north_west);
  const int32_t last = GetBoxIDV1(south_east);
  return CBoxRect(*this, first, last % columns, last / columns);
}

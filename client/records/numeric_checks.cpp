// Tolerant comparison of 64-bit floats, raster block arithmetic and
// calendar days.
#include "vlm_record_checks.h"

#include <cmath>

namespace
{

// Digits after the point that count at magnitude m.
double decimals_at(double magnitude)
{
  return magnitude < 1 ? 14 : 13 - std::floor(std::log10(magnitude));
}

bool within(double a, double b, double decimals)
{
  return std::fabs(a - b) < std::pow(10.0, -decimals);
}

bool leap_year(int32_t year)
{
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Rounds half away from zero; false when the result is no 64-bit integer.
bool to_pixel(double offset, double cell, int64_t *pixel)
{
  const double scaled = offset / cell;
  const double rounded = std::trunc(scaled + (offset >= 0 ? 0.5 : -0.5));
  if (!(rounded >= -9.2e18 && rounded <= 9.2e18))
    return false;
  *pixel = static_cast<int64_t>(rounded);
  return true;
}

int64_t floor_div(int64_t value, int64_t divisor)
{
  return value >= 0 ? value / divisor : (value - divisor + 1) / divisor;
}

} // namespace

extern "C" int32_t VLS_lfloat_compare(double a, double b)
{
  if (a == b)
    return 0;
  if (within(a, b, decimals_at(std::fmax(std::fabs(a), std::fabs(b)))))
    return 0;
  return a > b ? 1 : -1;
}

extern "C" int32_t VLS_cell_size_equal(double a, double b, double reference)
{
  if (!(a > 0) || !(b > 0))
    return 0;
  if (a == b)
    return 1;
  const double r = std::fabs(reference);
  double decimals = 0;
  if (a < 1)
    decimals = decimals_at(r);
  else
    decimals = 13 - std::floor(std::log10(r < 1 ? a : std::fmax(a, r)));
  return within(a, b, decimals) ? 1 : 0;
}

extern "C" VL_ERROR_CODE VLS_get_block_offset_xy(double dx, double dy, int32_t block_width,
                                                 int32_t block_height, double cell_width,
                                                 double cell_height, int64_t *pixel_x,
                                                 int64_t *pixel_y, int64_t *block_x,
                                                 int64_t *block_y)
{
  if (block_width < 1 || block_height < 1 || !(cell_width > 0) || !(cell_height > 0) ||
      block_x == nullptr || block_y == nullptr)
    return -66;
  int64_t px = 0, py = 0;
  if (!to_pixel(dx, cell_width, &px) || !to_pixel(dy, cell_height, &py))
    return -66;
  if (pixel_x != nullptr && pixel_y != nullptr) {
    *pixel_x = px;
    *pixel_y = py;
  }
  *block_x = floor_div(px, block_width);
  *block_y = floor_div(py, block_height);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_get_block_extent(const VL_ENVELOPE *extent, double origin_x,
                                              double origin_y, double cell_width,
                                              double cell_height, int32_t block_width,
                                              int32_t block_height, int64_t *first_x,
                                              int64_t *first_y, int64_t *last_x, int64_t *last_y)
{
  if (extent == nullptr)
    return -66;
  const VL_ERROR_CODE rc = VLS_get_block_offset_xy(extent->minx - origin_x, origin_y - extent->maxy,
                                                   block_width, block_height, cell_width,
                                                   cell_height, nullptr, nullptr, first_x, first_y);
  if (rc != 0)
    return rc;
  return VLS_get_block_offset_xy(extent->maxx - origin_x, origin_y - extent->miny, block_width,
                                 block_height, cell_width, cell_height, nullptr, nullptr, last_x,
                                 last_y);
}

extern "C" int32_t VLS_get_day_of_week(int32_t month, int32_t day, int32_t year)
{
  static constexpr int32_t kMonthTable[12] = {6, 2, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12)
    return -1;
  int64_t w = static_cast<int64_t>(year) + year / 4 - year / 100 + year / 400 - 6 +
              kMonthTable[month - 1] + day - 1;
  if (leap_year(year) && month <= 2)
    w -= 1;
  w %= 7;
  return static_cast<int32_t>(w < 0 ? w + 7 : w);
}

extern "C" int32_t VLS_get_day_of_year(int32_t month, int32_t day, int32_t year)
{
  static constexpr int32_t kMonthLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12)
    return -1;
  int32_t days = day;
  for (int32_t m = 1; m < month; ++m)
    days += kMonthLengths[m - 1];
  if (!leap_year(year) && month > 2)
    days -= 1;
  return days;
}

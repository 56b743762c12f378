#include "scoring/location.h"

#include <algorithm>
#include <cmath>

namespace
{

int32_t Between(double a, double b, double to_a, double to_b)
{
  return static_cast<int32_t>((to_a * a + to_b * b) / (std::fabs(to_a) + std::fabs(to_b)));
}

double Length(_ESIPoint a, _ESIPoint b)
{
  return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

} // namespace

_ESIPoint InterpolateLocation(std::vector<_ESIPoint> &points, int32_t from, int32_t to,
                              int32_t house)
{
  if (points.empty())
    return {0, 0};
  if (to < from) {
    std::swap(from, to);
    std::reverse(points.begin(), points.end());
  }
  const double lo = static_cast<double>(from) - 1, hi = static_cast<double>(to) + 1;
  const double h = house;
  if (h <= lo || points.size() < 2)
    return points.front();
  if (h >= hi)
    return points.back();
  if (points.size() == 2) {
    const double d1 = h - lo, d2 = hi - h;
    return {Between(points[0].x, points[1].x, d2, d1), Between(points[0].y, points[1].y, d2, d1)};
  }
  double total = 0;
  for (size_t i = 1; i < points.size(); ++i)
    total += Length(points[i - 1], points[i]);
  if (total < 1)
    return points.front();
  double a = lo;
  for (size_t i = 1; i < points.size(); ++i) {
    const double b = a + Length(points[i - 1], points[i]) * (hi - lo) / total;
    if (a <= h && h <= b && b > a)
      return {Between(points[i - 1].x, points[i].x, b - h, h - a),
              Between(points[i - 1].y, points[i].y, b - h, h - a)};
    a = b;
  }
  // Rounding left the number in no segment: the shape's end.
  return points.back();
}

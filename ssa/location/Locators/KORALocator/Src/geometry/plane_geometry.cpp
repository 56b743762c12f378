// Lengths, nearest points and address-number interpolation on plain
// point arrays.
#include "korageo_routines.h"

#include <cmath>

namespace
{

constexpr double kDegreesToRadians = 0.017453292519943295;

} // namespace

extern "C" {

double dot(GeoPoint a, GeoPoint b)
{
  return a.x * b.x + a.y * b.y;
}

double norm(GeoPoint v)
{
  return std::sqrt(dot(v, v));
}

double dist(GeoPoint a, GeoPoint b)
{
  return norm(GeoPoint{a.x - b.x, a.y - b.y});
}

double approx_geo_dist(GeoPoint a, GeoPoint b, const double *scale)
{
  const double s = scale != nullptr ? *scale : std::cos((a.y + b.y) / 2.0 * kDegreesToRadians);
  const double dx = s * (a.x - b.x);
  const double dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

double cross_product(GeoPoint p, GeoPoint a, GeoPoint b)
{
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

double arc_get_length(int32_t num_parts, const int32_t *part_starts, int32_t num_points,
                      const GeoPoint *points, double x_scale)
{
  double length = 0.0;
  for (int32_t part = 0; part < num_parts; ++part) {
    const int32_t first = part_starts[part];
    const int32_t end = part + 1 < num_parts ? part_starts[part + 1] : num_points;
    for (int32_t i = first + 1; i < end && i < num_points; ++i) {
      if (i - 1 < 0)
        continue;
      const double dx = x_scale * (points[i].x - points[i - 1].x);
      const double dy = points[i].y - points[i - 1].y;
      length += std::sqrt(dx * dx + dy * dy);
    }
  }
  return length;
}

double dist_to_seg(GeoPoint p, GeoPoint a, GeoPoint b, double offset, double x_scale,
                   GeoPoint *nearest, double *t, GeoPoint *offset_point)
{
  (void)offset;
  (void)offset_point;
  const GeoPoint d{(b.x - a.x) * x_scale, b.y - a.y};
  const GeoPoint v{(p.x - a.x) * x_scale, p.y - a.y};
  const double along = dot(v, d);
  const double squared = dot(d, d);
  GeoPoint closest = a;
  double parameter = 0.0;
  if (along <= 0.0) {
    closest = a;
  } else if (squared <= along) {
    closest = b;
    parameter = 1.0;
  } else {
    parameter = along / squared;
    closest = GeoPoint{a.x + parameter * (b.x - a.x), a.y + parameter * (b.y - a.y)};
  }
  if (nearest != nullptr)
    *nearest = closest;
  if (t != nullptr)
    *t = parameter;
  return dist(p, closest);
}

int32_t interpolate(int32_t low, int32_t high, double fraction, int32_t parity,
                    double *out_fraction)
{
  const double c = low + (static_cast<double>(high) - low) * fraction;
  double result;
  const bool ends_disagree = low != 0 && high != 0 && (low % 2 != 0) != (high % 2 != 0);
  if (!parity || ends_disagree)
    result = std::trunc(c);
  else if (low % 2 != 0)
    result = 2.0 * std::trunc(c / 2.0) + 1.0;
  else
    result = 2.0 * std::trunc((c + 1.0) / 2.0);
  if (out_fraction != nullptr && low != high)
    *out_fraction = (result - low) / (static_cast<double>(high) - low);
  if (result > INT32_MAX)
    return INT32_MAX;
  if (result < INT32_MIN)
    return INT32_MIN;
  return static_cast<int32_t>(result);
}

} // extern "C"

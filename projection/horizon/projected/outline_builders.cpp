// Rings and boxes converted by forward functions, and the outlines of caps
// and of geographic exclusion rings.
#include "horizon/projected/outline_builders.h"

#include "kp_geodetic.h"
#include "kp_horizons.h"

namespace kp
{
namespace
{

// The parallel bounding a cap around a pole, north caps drawn westward
// from the anti-meridian and south caps eastward.
void polar_parallel(double latitude, double radius, int32_t n, double step, PointList &ring)
{
  const bool north = latitude > 0.0;
  const double parallel = north ? kHorizonHalfPi - radius : -(kHorizonHalfPi - radius);
  for (int32_t i = 0; i < n; ++i)
    ring.push(north ? kHorizonPi - i * step : -kHorizonPi + i * step, parallel);
  ring.push(ring.x(0), ring.y(0));
}

// The hemisphere around a point of the equator: down the meridian a
// quarter turn east and up the one a quarter turn west.
void equatorial_hemisphere(double longitude, int32_t n, double step, PointList &ring)
{
  const int32_t h = n / 2;
  ring.push(longitude, kHorizonHalfPi);
  for (int32_t i = 1; i <= h - 1; ++i)
    ring.push(longitude + kHorizonHalfPi, kHorizonHalfPi - i * step);
  ring.push(longitude, -kHorizonHalfPi);
  for (int32_t i = h + 1; i <= n - 1; ++i)
    ring.push(longitude - kHorizonHalfPi, -kHorizonHalfPi + (i - h) * step);
  ring.push(longitude, kHorizonHalfPi);
}

// Vertices first .. last of the circle horizon's ring, backwards when
// `reverse`, closed with the first one taken.
void copy_run(const KP_HORIZON &c, int32_t first, int32_t last, bool reverse, PointList &ring)
{
  for (int32_t k = 0; k <= last - first; ++k) {
    const int32_t i = reverse ? last - k : first + k;
    ring.push(c.vertices[2 * i], c.vertices[2 * i + 1]);
  }
}

} // namespace

KP_HORIZON *converted_ring(KP_PROJECTION_FUNC forward, const double *spheroid,
                           const double *parameters, PointList &ring)
{
  KP_HORIZON *record = ring.ring_record(1, 0);
  if (record != nullptr)
    forward(spheroid, parameters, record->vertex_count, record->vertices, nullptr, nullptr);
  return record;
}

KP_HORIZON *converted_box(KP_PROJECTION_FUNC forward, const double *spheroid,
                          const double *parameters, double west, double south, double east,
                          double north)
{
  KP_HORIZON *record = box_horizon(west, south, east, north, 0);
  if (record != nullptr)
    forward(spheroid, parameters, 2, record->vertices, nullptr, nullptr);
  return record;
}

bool kp_horizon_pcs_circle_outline(double a, double e2, double longitude, double latitude,
                                   double radius, double step, PointList &ring)
{
  if (!all_finite({a, e2, longitude, latitude, radius, step}) || step <= 0.0 || step > 360.0)
    return false;
  const auto n = static_cast<int32_t>(360.0 / step + 0.5);
  const double step_radians = step * kHorizonDegree;
  if (at_pole(latitude)) {
    polar_parallel(latitude, radius, n, step_radians, ring);
    return ring.ok();
  }
  if (kp_eq(radius, kHorizonHalfPi) && std::fabs(latitude) <= kHorizonTiny) {
    equatorial_hemisphere(longitude, n, step_radians, ring);
    return ring.ok();
  }
  OwnedHorizon c(kp_circle_horizon(a, e2, longitude, latitude, radius, step));
  if (c == nullptr || c->flag != 1)
    return false;
  const bool reverse = c->kind == 0;
  const int32_t count = c->vertex_count;
  const double rho = std::fabs(kHorizonHalfPi - radius);
  if (kp_eq(std::fabs(latitude), rho)) {
    // Touching a pole: leave out the closing pole vertices.
    if (reverse)
      copy_run(*c, 1, count - 2, true, ring);
    else
      copy_run(*c, 0, count - 3, false, ring);
  } else if (std::fabs(latitude) < rho) {
    copy_run(*c, 0, count - 1, reverse, ring);
    return ring.ok();
  } else {
    // Holding a pole: one turn of the two-turn ring, without the pole
    // corners.
    copy_run(*c, 1, n - 3, reverse, ring);
  }
  if (!ring.ok())
    return false;
  ring.push(ring.x(0), ring.y(0));
  return ring.ok();
}

bool reversed_outline(const KP_HORIZON &horizon, PointList &ring)
{
  const double *v = horizon.vertices;
  for (int32_t i = horizon.vertex_count - 1; i >= 1; --i) {
    ring.push(v[2 * i], v[2 * i + 1]);
    if (at_pole(v[2 * i + 1]) && i > 1 && kp_eq(v[2 * i + 1], v[2 * (i - 1) + 1])) {
      ring.drop_last();
      --i;
    }
  }
  if (!ring.ok() || ring.size() < 1)
    return false;
  ring.push(ring.x(0), ring.y(0));
  return ring.ok();
}

} // namespace kp

// The horizon of a spherical cap: a box around a pole or an equatorial
// hemisphere, else a ring of geodesic points on the cap's boundary.
#include "horizon/horizon_record.h"
#include "horizon/point_buffer.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

#include <algorithm>

namespace
{

using namespace kp;

struct Cap {
  double a;
  double e2;
  double lambda; // centre, within -pi .. pi
  double phi;
  double distance; // radius along the surface
  double step;     // radians of azimuth
  int32_t n;       // boundary points

  // The boundary point at azimuth `alpha`, its longitude wrapped.
  void boundary(double alpha, double &x, double &y) const
  {
    kp_geodesic_coordinate(a, e2, lambda, phi, distance, alpha, &x, &y);
  }
  // The same, its longitude within half a turn of the centre's.
  void unwrapped(double alpha, double &x, double &y) const
  {
    boundary(alpha, x, y);
    if (std::fabs(x - lambda) > kHorizonPi)
      x += x - lambda <= 0.0 ? kHorizonTwoPi : -kHorizonTwoPi;
  }
};

// The ring copied out of `points` into a record of flag 1.
KP_HORIZON *ring_record(int32_t kind, int32_t code, PointBuffer &points, int32_t count)
{
  KP_HORIZON *record = new_horizon_record(1, kind, code, count);
  if (record != nullptr)
    std::copy(points.data(), points.data() + 2 * count, record->vertices);
  return record;
}

// A cap clear of both poles: its boundary from due north clockwise.
KP_HORIZON *clear_ring(const Cap &cap, int32_t kind, int32_t code, PointBuffer &points)
{
  for (int32_t i = 0; i < cap.n; ++i)
    cap.unwrapped(i * cap.step, points.x(i), points.y(i));
  points.x(cap.n) = points.x(0);
  points.y(cap.n) = points.y(0);
  return ring_record(kind, code, points, cap.n + 1);
}

// A cap whose boundary passes through a pole: the ring leaves the pole at
// one side of the centre and comes back to it at the other.
KP_HORIZON *touching_ring(const Cap &cap, int32_t kind, int32_t code, PointBuffer &points)
{
  const double lo = cap.lambda - kHorizonHalfPi;
  const double hi = cap.lambda + kHorizonHalfPi;
  const bool south = cap.phi <= 0.0;
  const double pole = south ? -kHorizonHalfPi : kHorizonHalfPi;
  const double first = south ? lo : hi;
  const double last = south ? hi : lo;
  const double start = south ? -kHorizonPi : 0.0;
  const int32_t n = cap.n;
  points.x(0) = first;
  points.y(0) = pole;
  for (int32_t i = 1; i <= n - 2; ++i)
    cap.unwrapped(i * cap.step + start, points.x(i), points.y(i));
  points.x(n - 1) = last;
  points.y(n - 1) = pole;
  points.x(n) = first;
  points.y(n) = pole;
  return ring_record(kind, code, points, n + 1);
}

// A cap holding a pole: its boundary crosses every meridian, so the ring
// runs over two turns of longitude and closes along the pole.
KP_HORIZON *pole_ring(const Cap &cap, int32_t kind, PointBuffer &points)
{
  const int32_t n = cap.n;
  const bool north = cap.phi >= 0.0;
  const double start = north ? kHorizonPi : 0.0;
  int32_t highest = 0;
  int32_t lowest = 0;
  for (int32_t i = 0; i < n; ++i) {
    cap.boundary(i * cap.step + start, points.x(i), points.y(i));
    if (points.x(i) > points.x(highest))
      highest = i;
    if (points.x(i) < points.x(lowest))
      lowest = i;
  }
  // Start at the jump over the anti-meridian: the largest longitude when
  // the boundary runs west around the north pole, the smallest when it runs
  // east around the south pole.
  const int32_t first = north ? highest : lowest;
  std::rotate(points.data(), points.data() + 2 * first, points.data() + 2 * n);

  int32_t below = -1; // the largest negative longitude
  int32_t above = -1; // the smallest positive one
  for (int32_t i = 0; i < n; ++i) {
    const double x = points.x(i);
    if (x < 0.0 && (below < 0 || x > points.x(below)))
      below = i;
    if (x > 0.0 && (above < 0 || x < points.x(above)))
      above = i;
  }
  if (below < 0 || above < 0)
    return nullptr;

  // Two turns and the pole: 2n + 5 vertices for a boundary whose
  // longitude runs one way, room for three turns whatever it does.
  PointBuffer ring(3 * n + 3);
  if (!ring.ok())
    return nullptr;
  int32_t count = 0;
  auto put = [&ring, &count](double x, double y) {
    ring.x(count) = x;
    ring.y(count) = y;
    ++count;
  };
  const double pole = north ? kHorizonHalfPi : -kHorizonHalfPi;
  // The shift of the boundary's tail before the unshifted turn, and of its
  // head after it.
  const double before = north ? kHorizonTwoPi : -kHorizonTwoPi;
  const int32_t tail = north ? above : below;
  const int32_t head = north ? below : above;
  put(points.x(tail) + before, pole);
  for (int32_t i = tail; i < n; ++i)
    put(points.x(i) + before, points.y(i));
  for (int32_t i = 0; i < n; ++i)
    put(points.x(i), points.y(i));
  for (int32_t i = 0; i <= head; ++i)
    put(points.x(i) - before, points.y(i));
  put(points.x(head) - before, pole);
  put(points.x(tail) + before, pole);
  return ring_record(kind, 0, ring, count);
}

} // namespace

extern "C" KP_HORIZON *kp_circle_horizon(double a, double e2, double longitude, double latitude,
                                         double radius, double step)
{
  if (!all_finite({a, e2, longitude, latitude, radius, step}) || radius <= 0.0 ||
      radius >= kHorizonPi || step <= 0.0 || step > 360.0 ||
      (std::fabs(latitude) > kHorizonHalfPi && !kp_eq(std::fabs(latitude), kHorizonHalfPi)))
    return nullptr;
  double lambda = kp_delta(longitude);
  double phi = latitude;

  if (kp_eq(std::fabs(phi), kHorizonHalfPi))
    return polar_cap_box(phi <= 0.0, radius);
  if (kp_eq(radius, kHorizonHalfPi) && std::fabs(phi) <= KP_GEODETIC_TOLERANCE)
    return box_horizon(lambda - kHorizonHalfPi, -kHorizonHalfPi, lambda + kHorizonHalfPi,
                       kHorizonHalfPi, shifted_copies(lambda, kHorizonHalfPi));

  const int32_t n = static_cast<int32_t>(360.0 / step + 0.5);
  if (n < 3)
    return nullptr;
  PointBuffer points(n + 10);
  if (!points.ok())
    return nullptr;

  // A cap larger than a hemisphere is the exclusion of the cap around the
  // antipode.
  const int32_t kind = radius > kHorizonHalfPi ? 0 : 1;
  if (kind == 0) {
    lambda = kp_delta(lambda + kHorizonPi);
    phi = -phi;
  }
  const double inner = std::min(radius, kHorizonPi - radius);
  const double rho = kHorizonHalfPi - inner;
  double distance = 0.0;
  kp_geodesic_distance(a, e2, 0.0, rho, 0.0, kHorizonHalfPi, &distance, nullptr, nullptr);
  const Cap cap{a, e2, lambda, phi, distance, step * kHorizonDegree, n};

  const int32_t code = shifted_copies(lambda, kHorizonHalfPi);
  if (kp_eq(std::fabs(phi), rho))
    return touching_ring(cap, kind, code, points);
  if (std::fabs(phi) < rho)
    return clear_ring(cap, kind, code, points);
  return pole_ring(cap, kind, points);
}

// The horizon of the two-point equidistant projection: the exclusion of a
// band 100 units wide on each side of the arc joining the antipodes of the
// two control points, along which the projection folds. Worked on the
// sphere of radius a.
#include "horizon/geodesics.h"
#include "horizon/horizon_record.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

namespace
{

using namespace kp;

constexpr double kHalfWidth = 100.0;
constexpr int32_t kArcPoints = 720;
constexpr double kDenseStep = 0.004363323129985824; // 0.25 degrees
// Points of a densified step of at most half a turn: ten a degree.
constexpr int32_t kMostDense = 1801;
constexpr double kLatitudeLimit = 85.0 * kHorizonDegree;
constexpr double kSeparationLimit = 150.0 * kHorizonDegree;
constexpr double kTenDegrees = 10.0 * kHorizonDegree;
// The cap of 2e-7 around the antipode of coinciding points.
constexpr double kAlmostEverything = 3.141592453589793;

using Point = GeoPoint;

bool is_half_turn(double longitude)
{
  return kp_eq(std::fabs(longitude), kHorizonPi) != 0;
}

// The sphere of radius a, and the edge of the band 100 units beside a
// point.
class Sphere : public Geodesics
{
public:
  explicit Sphere(double a) : Geodesics(a, 0.0) {}
  Point edge(Point p, double azimuth) const
  {
    return direct(p, kHalfWidth, azimuth);
  }
};

void push(PointList &list, Point p)
{
  list.push(p.x, p.y);
}

// The arc from q2 to q1 (longitudes relative to the antipode of the
// midpoint) sampled, with the stretches beyond `limit` of latitude where
// the longitude moves fast densified.
bool densified_arc(const Sphere &sphere, Point q2, Point q1, double limit, PointList &arc)
{
  PointBuffer samples(kArcPoints);
  PointBuffer dense(kMostDense);
  if (!dense.ok() || !sphere.sample(q2, q1, samples, kArcPoints))
    return false;
  for (int32_t k = 0; k < kArcPoints - 1; ++k) {
    const Point here{samples.x(k), samples.y(k)};
    const Point next{samples.x(k + 1), samples.y(k + 1)};
    const double delta = std::fabs(kp_delta(here.x - next.x));
    if (std::fabs(here.y) <= limit || delta <= kDenseStep) {
      push(arc, here);
      continue;
    }
    const auto n = static_cast<int32_t>(10.0 * delta / kHorizonDegree + 1.0);
    sphere.sample(here, next, dense, n);
    for (int32_t i = 0; i < n - 1; ++i)
      arc.push(dense.x(i), dense.y(i));
  }
  arc.push(samples.x(kArcPoints - 1), samples.y(kArcPoints - 1));
  return arc.ok();
}

// Copies the ring, carrying it over the pole wherever a step jumps by more
// than half a turn of longitude.
void add_pole_detours(PointList &ring, PointList &out)
{
  out.push(ring.x(0), ring.y(0));
  for (int32_t i = 1; i < ring.size() && out.ok(); ++i) {
    const Point c{ring.x(i), ring.y(i)};
    const Point p{ring.x(i - 1), ring.y(i - 1)};
    const int32_t last = out.size() - 1;
    const Point o{out.x(last), out.y(last)};
    if (std::fabs(c.x - o.x) <= kHorizonPi) {
      push(out, c);
      continue;
    }
    const double s = c.y < 0.0 ? -1.0 : 1.0;
    const double west = -s * kHorizonPi;
    const double east = s * kHorizonPi;
    const double pole = s * kHorizonHalfPi;
    if (is_half_turn(c.x)) {
      out.push(west, c.y);
      out.push(west, pole);
      out.push(east, pole);
      out.push(east, c.y);
      continue;
    }
    if (is_half_turn(o.x)) {
      out.x(last) = west;
      out.push(west, pole);
      out.push(east, pole);
      out.push(east, o.y);
      push(out, c);
      continue;
    }
    const double latitude = std::fabs(c.y) < std::fabs(p.y) ? c.y : p.y;
    out.push(west, latitude);
    out.push(west, pole);
    out.push(east, pole);
    out.push(east, latitude);
    push(out, c);
  }
  if (out.ok()) {
    out.x(out.size() - 1) = out.x(0);
    out.y(out.size() - 1) = out.y(0);
  }
}

// The band around the arc from q2 to q1 when it passes neither pole's
// meridian pair: built around the antipode of the midpoint m.
KP_HORIZON *general_ring(const Sphere &sphere, Point q1, Point q2, Point m, double sigma)
{
  const Point m_bar{kp_delta(m.x + kHorizonPi), -m.y};
  const Point q2r{kp_delta(q2.x - m_bar.x), q2.y};
  const Point q1r{kp_delta(q1.x - m_bar.x), q1.y};

  double separation = 0.0;
  sphere.inverse(q2, q1, &separation, nullptr);
  double limit = kLatitudeLimit;
  if (separation / sphere.a() > kSeparationLimit)
    limit = kLatitudeLimit - ((kHorizonTwoPi - sigma) - kSeparationLimit) /
                                 (30.0 * kHorizonDegree) * 15.0 * kHorizonDegree;

  PointList arc(2 * kArcPoints);
  if (!densified_arc(sphere, q2r, q1r, limit, arc))
    return nullptr;
  const int32_t e = arc.size() - 1;

  PointList ring(2 * e + 40);
  const double beta = kp_delta(sphere.azimuth(q2r, q1r) + kHorizonHalfPi);
  const double beta_back = kp_delta(sphere.azimuth(q1r, q2r) + kHorizonHalfPi);
  for (int32_t j = 0; j < 18; ++j)
    push(ring, sphere.edge(q2r, beta + j * kTenDegrees));
  for (int32_t k = 0; k <= e - 2; ++k) {
    const Point d{arc.x(k), arc.y(k)};
    push(ring, sphere.edge(d, kp_delta(sphere.azimuth(d, q1r) - kHorizonHalfPi)));
  }
  for (int32_t j = 0; j < 18; ++j)
    push(ring, sphere.edge(q1r, beta_back + j * kTenDegrees));
  for (int32_t k = e - 1; k >= 1; --k) {
    const Point d{arc.x(k), arc.y(k)};
    push(ring, sphere.edge(d, kp_delta(sphere.azimuth(d, q2r) - kHorizonHalfPi)));
  }
  if (!ring.ok())
    return nullptr;
  ring.push(ring.x(0), ring.y(0));

  PointList out(ring.size() + 40);
  add_pole_detours(ring, out);
  if (!out.ok())
    return nullptr;
  out.shift_x(m_bar.x);
  return out.ring_record(0, code_by_signs(out.data(), out.size()));
}

// Code of a ring drawn around longitude `l`.
int32_t code_around(double l)
{
  if (std::fabs(l) < kHorizonPi)
    return 3;
  return l <= 0.0 ? 2 : 1;
}

// The band around an arc over a pole, q1 and q2 on opposite meridians:
// half of it built from the near end on Greenwich to the far end on the
// anti-meridian, then mirrored.
KP_HORIZON *over_the_pole_ring(const Sphere &sphere, Point q1, Point q2, Point m)
{
  const bool q2_near = std::fabs(q2.x) <= std::fabs(q1.x);
  const Point near_end = q2_near ? q2 : q1;
  const double phi_b = q2_near ? q1.y : q2.y;
  const double l = near_end.x;
  const double s = -m.y < 0.0 ? -1.0 : 1.0;
  const double pole = s * kHorizonHalfPi;
  const double w = -s * kHorizonHalfPi;

  PointBuffer up(kArcPoints);
  PointBuffer over(kArcPoints);
  if (!sphere.sample({0.0, near_end.y}, {0.0, pole}, up, kArcPoints) ||
      !sphere.sample({0.0, pole}, {kHorizonPi, phi_b}, over, kArcPoints))
    return nullptr;

  PointList half(1480);
  for (int32_t j = 0; j <= 8; ++j)
    push(half,
         sphere.edge({0.0, near_end.y}, (-kHorizonHalfPi - s * kHorizonHalfPi) + j * kTenDegrees));
  for (int32_t k = 0; k <= kArcPoints - 2; ++k)
    push(half, sphere.edge({0.0, up.y(k)}, w));
  const double last_up = up.y(kArcPoints - 2);
  for (int32_t j = 1; j <= 9; ++j)
    push(half, sphere.edge({0.0, last_up + j * (pole - last_up) / 10.0}, w));
  half.push(w, sphere.edge({0.0, pole}, w).y);
  const double first_over = over.y(1);
  for (int32_t j = 1; j <= 9; ++j)
    push(half, sphere.edge({kHorizonPi, pole - j * (pole - first_over) / 10.0}, -w));
  for (int32_t k = 1; k <= kArcPoints - 3; ++k)
    push(half, sphere.edge({kHorizonPi, over.y(k)}, -w));
  for (int32_t j = 0; j <= 9; ++j)
    push(half, sphere.edge({kHorizonPi, phi_b}, -w + j * kTenDegrees));
  if (!half.ok())
    return nullptr;
  half.x(half.size() - 1) = -s * kHorizonPi;

  PointList ring(2 * half.size() + 3);
  ring.push(-s * kHorizonPi, pole);
  ring.push(s * kHorizonPi, pole);
  for (int32_t i = half.size() - 1; i >= 0; --i)
    ring.push(-half.x(i), half.y(i));
  for (int32_t i = 1; i < half.size(); ++i)
    ring.push(half.x(i), half.y(i));
  ring.push(-s * kHorizonPi, pole);
  if (!ring.ok())
    return nullptr;
  ring.shift_x(l);
  return ring.ring_record(0, code_around(l));
}

// The band around an arc that ends at a pole: half of it built along
// Greenwich, then mirrored.
KP_HORIZON *polar_ring(const Sphere &sphere, Point q1, Point q2)
{
  const bool q1_polar = std::fabs(q1.y) >= std::fabs(q2.y);
  const double phi_p = q1_polar ? q1.y : q2.y;
  const Point other = q1_polar ? q2 : q1;
  const double l = other.x;
  const double s = phi_p < 0.0 ? -1.0 : 1.0;
  const double e = s * kHorizonHalfPi;

  PointBuffer arc(kArcPoints);
  if (!sphere.sample({0.0, other.y}, {0.0, phi_p}, arc, kArcPoints))
    return nullptr;

  PointList half(748);
  half.push(-s * kHorizonPi, e);
  half.push(s * kHorizonPi, e);
  const Point top = sphere.edge({0.0, arc.y(kArcPoints - 1)}, e);
  half.push(s * kHorizonPi, top.y);
  push(half, top);
  const double below_top = arc.y(kArcPoints - 2);
  for (int32_t j = 1; j <= 9; ++j)
    push(half, sphere.edge({0.0, e - j * (e - below_top) / 10.0}, e));
  for (int32_t k = kArcPoints - 2; k >= 0; --k)
    push(half, sphere.edge({0.0, arc.y(k)}, e));
  for (int32_t j = 1; j <= 9; ++j)
    push(half, sphere.edge({0.0, other.y}, e + j * kTenDegrees));
  if (!half.ok())
    return nullptr;

  PointList ring(2 * half.size());
  for (int32_t i = 0; i < half.size(); ++i)
    ring.push(half.x(i), half.y(i));
  for (int32_t i = half.size() - 2; i >= 2; --i)
    ring.push(-half.x(i), half.y(i));
  ring.push(half.x(0), half.y(0));
  if (!ring.ok())
    return nullptr;
  ring.shift_x(l);
  return ring.ring_record(0, code_around(l));
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_twopoint_equidistant(const double *spheroid, double *parameters)
{
  const Point p1{parameters[8], parameters[3]};
  const Point p2{parameters[9], parameters[4]};
  if (!all_finite({spheroid[0], p1.x, p1.y, p2.x, p2.y}))
    return nullptr;
  const Sphere sphere(spheroid[0]);

  double d = 0.0;
  double azimuth = 0.0;
  sphere.inverse(p1, p2, &d, &azimuth);
  const double sigma = d / sphere.a();
  if (kp_eq(sigma, kHorizonPi))
    return nullptr;
  const Point m = sphere.direct(p1, d / 2.0, azimuth);
  if (std::fabs(sigma) <= kHorizonTiny)
    return kp_circle_horizon(sphere.a(), 0.0, m.x, m.y, kAlmostEverything, 0.25);

  const double to_p2 = sphere.azimuth(m, p2);
  const double to_p1 = to_p2 >= 0.0 ? to_p2 - kHorizonPi : to_p2 + kHorizonPi;
  const double reach = (kHorizonPi - sigma / 2.0) * sphere.a();
  const Point q1 = sphere.direct(m, reach, to_p2);
  const Point q2 = sphere.direct(m, reach, to_p1);

  if (at_pole(q1.y) || at_pole(q2.y))
    return polar_ring(sphere, q1, q2);
  if (is_half_turn(kp_delta(q2.x - q1.x)))
    return over_the_pole_ring(sphere, q1, q2, m);
  return general_ring(sphere, q1, q2, m, sigma);
}

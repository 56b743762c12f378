// The exclusion ring of the oblique Mercator horizon: caps of one degree of
// meridian around the poles of the central line, joined by a strip of that
// width along the cut from S through A to N; carried over the geographic
// poles where it crosses them, then cleaned of the vertices whose images
// turn back or jump.
#include "horizon/geodesics.h"
#include "horizon/horizon_record.h"
#include "horizon/hotine_ring.h"
#include "horizon/point_buffer.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"
#include "kp_projections.h"

namespace
{

using namespace kp;

constexpr int32_t kHalfTurnSteps = 720;    // 0.25-degree steps in half a turn
constexpr int32_t kQuarterTurnSteps = 360; // and in a quarter turn
constexpr double kStep = 0.004363323129985824;
constexpr double kTurnBack = 2.356194490192345; // 3 pi / 4

constexpr int32_t kRadianUnit = 9101;
constexpr int32_t kMetreUnit = 9001;
constexpr int32_t kGreenwich = 8901;
constexpr int32_t kHotineCentreProjection = 43037;

using Point = GeoPoint;

// Half a turn of points at distance r around `pole`, starting a quarter
// turn clockwise from the azimuth `back` towards A.
void cap(const Geodesics &geodesics, Point pole, double r, double back, PointList &ring)
{
  for (int32_t i = 0; i <= kHalfTurnSteps; ++i) {
    const Point q = geodesics.direct(pole, r, back + kHorizonHalfPi + i * kStep);
    ring.push(q.x, q.y);
  }
}

// The two sides of the strip along the cut S' -> A' -> N', each of
// 2h - 1 points: left going up from S to N, right coming down.
bool strip_sides(const Geodesics &geodesics, Point s, Point a, Point n, double r, double alpha_an,
                 PointBuffer &left, PointBuffer &right)
{
  const int32_t h = kQuarterTurnSteps;
  PointBuffer samples(h + 1);
  if (!samples.ok())
    return false;
  auto side_points = [&](int32_t i, Point target, int32_t left_index, int32_t right_index) {
    const Point p{samples.x(i), samples.y(i)};
    const double azimuth = geodesics.azimuth(p, target);
    const Point l = geodesics.direct(p, r, kp_delta(azimuth - kHorizonHalfPi));
    const Point q = geodesics.direct(p, r, kp_delta(azimuth + kHorizonHalfPi));
    left.x(left_index) = l.x;
    left.y(left_index) = l.y;
    right.x(right_index) = q.x;
    right.y(right_index) = q.y;
  };
  geodesics.sample(s, a, samples, h + 1);
  for (int32_t i = 1; i <= h - 1; ++i)
    side_points(i, a, i - 1, 2 * h - 1 - i);
  const Point l = geodesics.direct(a, r, kp_delta(alpha_an - kHorizonHalfPi));
  const Point q = geodesics.direct(a, r, kp_delta(alpha_an + kHorizonHalfPi));
  left.x(h - 1) = l.x;
  left.y(h - 1) = l.y;
  right.x(h - 1) = q.x;
  right.y(h - 1) = q.y;
  geodesics.sample(a, n, samples, h + 1);
  for (int32_t i = 1; i <= h - 1; ++i)
    side_points(i, n, h - 1 + i, h - 1 - i);
  return true;
}

// Copies the ring, inserting a detour over a geographic pole before each
// vertex that crosses longitude 0 by more than an eighth of a turn.
void add_detours(PointList &ring, double alpha_an, PointList &out)
{
  const bool westward = alpha_an <= kHorizonDegree;
  out.push(ring.x(0), ring.y(0));
  for (int32_t i = 1; i < ring.size(); ++i) {
    const Point c{ring.x(i), ring.y(i)};
    const Point p{ring.x(i - 1), ring.y(i - 1)};
    const bool crosses = (c.x >= 0.0) != (p.x >= 0.0);
    if (crosses && std::fabs(c.x - p.x) > kHorizonPi / 4.0) {
      const double e = std::fabs(c.x - p.x) <= 3.0 * kHorizonHalfPi ? kHorizonHalfPi : kHorizonPi;
      if (c.x > p.x && (p.y > kHorizonPi / 4.0 || westward)) {
        if (std::fabs(p.x) < e)
          out.push(-e, p.y);
        out.push(-e, kHorizonHalfPi);
        out.push(e, kHorizonHalfPi);
        if (std::fabs(c.x) < e)
          out.push(e, p.y);
      } else if (c.x < p.x && (p.y < -kHorizonPi / 4.0 || westward)) {
        if (std::fabs(p.x) < e)
          out.push(e, p.y);
        out.push(e, -kHorizonHalfPi);
        out.push(-e, -kHorizonHalfPi);
        if (std::fabs(c.x) < e)
          out.push(-e, p.y);
      }
    }
    out.push(c.x, c.y);
  }
}

// Frees the parts of the temporary system that were built.
struct TemporaryParts {
  KP_UNIT angular = nullptr;
  KP_PRIMEM greenwich = nullptr;
  KP_SPHEROID spheroid = nullptr;
  KP_DATUM datum = nullptr;
  KP_GEOGCS gcs = nullptr;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  KP_UNIT linear = nullptr;
  KP_PROJECTION projection = nullptr;

  TemporaryParts() = default;
  TemporaryParts(const TemporaryParts &) = delete;
  TemporaryParts &operator=(const TemporaryParts &) = delete;
  ~TemporaryParts()
  {
    kp_geogcs_del(gcs);
    kp_datum_del(datum);
    kp_spheroid_del(spheroid);
    kp_primem_del(greenwich);
    kp_unit_del(angular);
    for (KP_PARAMETER parameter : slots)
      kp_parameter_del(parameter);
    kp_unit_del(linear);
    kp_projection_del(projection);
  }
  bool place_parameter(int32_t slot, const char *name, double value)
  {
    slots[slot] = kp_parameter_new(name, value);
    return slots[slot] != nullptr;
  }
};

// The projected system of the central line, in radians and metres on the
// input spheroid; null when a part cannot be built.
KP_PROJCS temporary_system(const HotineLine &line)
{
  TemporaryParts parts;
  parts.angular = kp_factory_unit(kRadianUnit);
  parts.greenwich = kp_factory_primem(kGreenwich);
  parts.spheroid = kp_spheroid_new("tmp_spheroid", line.a, 1.0 - std::sqrt(1.0 - line.e2));
  if (parts.angular == nullptr || parts.greenwich == nullptr || parts.spheroid == nullptr)
    return nullptr;
  parts.datum = kp_datum_new("tmp_datum", parts.spheroid);
  if (parts.datum == nullptr)
    return nullptr;
  parts.spheroid = nullptr;
  parts.gcs = kp_geogcs_new("tmp_geogcs", parts.datum, parts.greenwich, parts.angular);
  if (parts.gcs == nullptr)
    return nullptr;
  parts.datum = nullptr;
  parts.greenwich = nullptr;
  parts.angular = nullptr;
  if (!parts.place_parameter(10, "Longitude_Of_Center", line.centre_longitude) ||
      !parts.place_parameter(11, "Latitude_Of_Center", line.centre_latitude) ||
      !parts.place_parameter(7, "Azimuth", line.azimuth) ||
      !parts.place_parameter(5, "Scale_Factor", 1.0) ||
      !parts.place_parameter(0, "False_Easting", 0.0) ||
      !parts.place_parameter(1, "False_Northing", 0.0))
    return nullptr;
  parts.linear = kp_factory_unit(kMetreUnit);
  parts.projection = kp_factory_projection(kHotineCentreProjection);
  if (parts.linear == nullptr || parts.projection == nullptr)
    return nullptr;
  KP_PROJCS pcs =
      kp_projcs_new("tmp_projcs", parts.gcs, parts.projection, parts.slots, parts.linear);
  if (pcs == nullptr)
    return nullptr;
  parts.gcs = nullptr;
  parts.projection = nullptr;
  parts.linear = nullptr;
  for (KP_PARAMETER &parameter : parts.slots)
    parameter = nullptr;
  return pcs;
}

// Drops the vertices whose image turns back by more than three eighths of
// a turn, jumps farther than a, or repeats the previous image, leaving the
// vertices on a pole. `kept` receives the remaining ones; false when memory
// runs out. Without a temporary system the ring is kept whole.
bool clean_up(const HotineLine &line, PointList &ring, PointList &kept)
{
  const int32_t n = ring.size();
  KP_PROJCS pcs = temporary_system(line);
  if (pcs == nullptr) {
    for (int32_t i = 0; i < n; ++i)
      kept.push(ring.x(i), ring.y(i));
    return kept.ok();
  }
  PointBuffer projected(n);
  if (!projected.ok()) {
    kp_projcs_del(pcs);
    return false;
  }
  std::copy(ring.data(), ring.data() + 2 * n, projected.data());
  kp_geog_to_proj(pcs, n, projected.data());
  kp_projcs_del(pcs);

  double previous =
      std::atan2(projected.y(n - 2) - projected.y(n - 1), projected.x(n - 2) - projected.x(n - 1));
  Point reference{projected.x(0), projected.y(0)};
  kept.push(ring.x(0), ring.y(0));
  for (int32_t i = 1; i < n; ++i) {
    const Point p{projected.x(i), projected.y(i)};
    const double d = std::hypot(reference.x - p.x, reference.y - p.y);
    const double theta = std::atan2(reference.y - p.y, reference.x - p.x);
    const double turn = std::fabs(kp_delta(previous - theta));
    const bool odd = turn > kTurnBack || d > line.a || d <= kHorizonTiny;
    const bool polar = at_pole(ring.y(i)) || (kept.ok() && at_pole(kept.y(kept.size() - 1)));
    if (odd && !polar)
      continue;
    kept.push(ring.x(i), ring.y(i));
    reference = p;
    previous = theta;
  }
  return kept.ok();
}

} // namespace

KP_HORIZON *kp::hotine_exclusion_ring(const HotineLine &line)
{
  const Geodesics geodesics(line.a, line.e2);
  const Point n{kp_delta(line.lambda_n - line.lambda_a), line.phi_n};
  const Point s{kp_delta(line.lambda_s - line.lambda_a), line.phi_s};
  const Point a{0.0, line.phi_a};
  const double r =
      geodesics.distance({0.0, kHorizonHalfPi}, {0.0, kHorizonHalfPi - kHorizonDegree});

  const int32_t side = 2 * kQuarterTurnSteps - 1;
  PointBuffer left(side);
  PointBuffer right(side);
  PointList ring(2 * (kHalfTurnSteps + 1) + 2 * side + 1);
  if (!left.ok() || !right.ok() || !ring.ok() ||
      !strip_sides(geodesics, s, a, n, r, line.alpha_an, left, right))
    return nullptr;
  cap(geodesics, s, r, line.beta_s, ring);
  for (int32_t i = 0; i < side; ++i)
    ring.push(left.x(i), left.y(i));
  cap(geodesics, n, r, line.beta_n, ring);
  for (int32_t i = 0; i < side; ++i)
    ring.push(right.x(i), right.y(i));
  ring.push(ring.x(0), ring.y(0));

  PointList detoured(ring.size() + 40);
  add_detours(ring, line.alpha_an, detoured);
  if (!detoured.ok())
    return nullptr;
  detoured.shift_x(line.lambda_a);

  PointList kept(detoured.size());
  if (!clean_up(line, detoured, kept))
    return nullptr;
  return kept.ring_record(0, code_by_signs(kept.data(), kept.size()));
}

// Horizons of the transverse projections: Cassini and the two transverse
// Mercator forms.
#include "horizon/horizon_record.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

#include <array>

namespace
{

using namespace kp;

constexpr double kDegrees45 = 0.7853981633974483;
constexpr double kDegrees89 = 1.5533430342749532;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr int32_t kCirclePoints = 1440;
constexpr double kCircleStep = 0.25 * kHorizonDegree;

// The box of `reach` either side of the central meridian by the latitudes
// +-`latitude`.
KP_HORIZON *meridian_box(double d, double reach, double latitude)
{
  const int32_t code = d > reach ? 1 : d < -reach ? 2 : 3;
  return box_horizon(d - reach, -latitude, d + reach, latitude, code);
}

// The strip (x0 .. x1) by +-inset along the equator, excluded.
KP_HORIZON *equator_strip(double x0, double x1, int32_t code)
{
  KP_HORIZON *record = new_horizon_record(1, 0, code, 5);
  if (record == nullptr)
    return nullptr;
  const double ring[10] = {x0, -kHorizonInset, x0, kHorizonInset, x1, kHorizonInset,
                           x1, -kHorizonInset, x0, -kHorizonInset};
  for (int32_t i = 0; i < 10; ++i)
    record->vertices[i] = ring[i];
  return record;
}

struct Circle {
  std::array<double, 2 * kCirclePoints> points;
  int32_t count = 0;
};

// One degree of arc around (centre, 0), from azimuth `start` clockwise,
// brought next to the centre; the points on the equator on the side that
// the strip leaves (`east` or west) are dropped.
void singular_circle(const double *spheroid, double centre, double start, bool east, Circle &circle)
{
  const double distance = spheroid[0] * kHorizonDegree;
  for (int32_t i = 0; i < kCirclePoints; ++i) {
    const double azimuth = start + i * kCircleStep;
    double lambda;
    double phi;
    kp_geodesic_coordinate(spheroid[0], spheroid[1], centre, 0.0, distance, azimuth, &lambda, &phi);
    if (std::fabs(centre - lambda) > kHorizonHalfPi)
      lambda += centre <= lambda ? -kHorizonTwoPi : kHorizonTwoPi;
    const bool eastern = (azimuth > 0.0 && azimuth < kHorizonPi) || azimuth > kHorizonTwoPi;
    const bool western = azimuth < 0.0 || azimuth > kHorizonPi;
    if ((east ? eastern : western) && std::fabs(phi) < kHorizonInset)
      continue;
    circle.points[2 * circle.count] = lambda;
    circle.points[2 * circle.count + 1] = phi;
    ++circle.count;
  }
}

KP_HORIZON *spherical_transverse_mercator(const double *spheroid, double d)
{
  double c1;
  double c2;
  if (d < 0.0) {
    c1 = d + kHorizonHalfPi;
    c2 = d + kThreeHalfPi;
  } else {
    c1 = d - kThreeHalfPi;
    c2 = d - kHorizonHalfPi;
  }
  const double x0 = c1 + kHorizonDegree;
  const double x1 = c2 - kHorizonDegree;
  const int32_t code = std::fabs(d) < kDegrees89 ? (d < 0.0 ? 1 : 2) : 3;

  Circle first;
  Circle second;
  singular_circle(spheroid, c1, kHorizonHalfPi, true, first);
  singular_circle(spheroid, c2, -kHorizonHalfPi, false, second);
  if (first.count == 0)
    return nullptr;
  KP_HORIZON *record = new_horizon_record(1, 0, code, first.count + second.count + 5);
  if (record == nullptr)
    return nullptr;
  double *out = record->vertices;
  auto put = [&out](double x, double y) {
    *out++ = x;
    *out++ = y;
  };
  for (int32_t i = 0; i < first.count; ++i)
    put(first.points[2 * i], first.points[2 * i + 1]);
  put(x0, kHorizonInset);
  put(x1, kHorizonInset);
  for (int32_t i = 0; i < second.count; ++i)
    put(second.points[2 * i], second.points[2 * i + 1]);
  put(x1, -kHorizonInset);
  put(x0, -kHorizonInset);
  put(first.points[0], first.points[1]);
  return record;
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_cassini(const double *spheroid, double *parameters)
{
  if (!all_finite({parameters[2]}))
    return nullptr;
  const double d = kp_delta(parameters[2]);
  if (!horizon_on_sphere(spheroid))
    return meridian_box(d, kDegrees45, kHorizonHalfPi);
  if (d < 0.0) {
    const int32_t code = d <= -kHorizonHalfPi ? 3 : 1;
    return equator_strip((d + kHorizonHalfPi) - kHorizonInset, (d + kThreeHalfPi) + kHorizonInset,
                         code);
  }
  const int32_t code = d >= kHorizonHalfPi ? 3 : 2;
  return equator_strip((d - kThreeHalfPi) - kHorizonInset, (d - kHorizonHalfPi) + kHorizonInset,
                       code);
}

extern "C" KP_HORIZON *kp_horizon_transverse_mercator(const double *spheroid, double *parameters)
{
  if (!all_finite({parameters[2], spheroid[0], spheroid[1]}))
    return nullptr;
  const double d = kp_delta(parameters[2]);
  if (!horizon_on_sphere(spheroid))
    return meridian_box(d, kDegrees45, kHorizonHalfPi);
  return spherical_transverse_mercator(spheroid, d);
}

extern "C" KP_HORIZON *kp_horizon_tm_complex(const double *spheroid, double *parameters)
{
  if (!horizon_on_sphere(spheroid)) {
    if (!all_finite({parameters[2]}))
      return nullptr;
    return meridian_box(kp_delta(parameters[2]), 80 * kHorizonDegree, kDegrees89);
  }
  return kp_horizon_transverse_mercator(spheroid, parameters);
}

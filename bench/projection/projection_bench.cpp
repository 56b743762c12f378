/* Times the projection drivers on WGS 84 with loaded constants: 1,000,000
   points (longitudes within 3 degrees of the central meridian, latitudes
   within 70 degrees of the equator) projected and unprojected through a UTM
   zone, a Lambert Conformal Conic with two standard parallels and a
   Mercator system, each reported as a ratio to the same points taken to
   geocentric coordinates and back (kp_curv_to_cart, kp_cart_to_curv) in the
   same run. */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "kp_geodetic.h"
#include "kp_projections.h"
#include "kpproj.h"

namespace
{

constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kE2 = kF * (2.0 - kF);
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr int kPoints = 1000000;
constexpr int kRounds = 3;

struct Parameter {
  const char *name;
  double value;
};

struct System {
  const char *label;
  const char *projection;
  double central_meridian;
  std::initializer_list<Parameter> parameters;
  double goal; // the largest ratio to the baseline
};

KP_PROJCS make_system(const System &s)
{
  KP_GEOGCS gcs =
      kp_geogcs_new("GCS_WGS_1984", kp_datum_new("D_WGS_1984", kp_spheroid_new("WGS_1984", kA, kF)),
                    kp_primem_new("Greenwich", 0.0), kp_unit_new("Degree", kDeg));
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  for (const Parameter &p : s.parameters) {
    KP_PARAMETER parameter = kp_parameter_new(p.name, p.value);
    slots[kp_parameter_index(parameter)] = parameter;
  }
  KP_PARAMETER meridian = kp_parameter_new("Central_Meridian", s.central_meridian);
  slots[kp_parameter_index(meridian)] = meridian;
  const std::string text = std::string("PROJECTION[\"") + s.projection + "\"]";
  KP_PROJCS pcs = kp_projcs_new(s.label, gcs, kp_projection_from_string(text.c_str()), slots,
                                kp_unit_new("Meter", 1.0));
  kp_projcs_load_constants(pcs);
  return pcs;
}

/* Nanoseconds per point of `round_trip` over a fresh copy of `points`, the
   best of a few rounds; `checksum` sums the results of the last round. */
template <typename RoundTrip>
double cost(const std::vector<double> &points, RoundTrip round_trip, double &checksum)
{
  double best = 0.0;
  std::vector<double> work(points.size());
  for (int round = 0; round < kRounds; ++round) {
    std::copy(points.begin(), points.end(), work.begin());
    const auto start = std::chrono::steady_clock::now();
    round_trip(work);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        kPoints;
    best = round == 0 ? ns : std::min(best, ns);
  }
  checksum = 0.0;
  for (double v : work)
    checksum += v;
  return best;
}

/* The same points in radians to geocentric X, Y, Z and back. */
double baseline_cost(std::vector<double> points)
{
  for (double &v : points)
    v *= kDeg;
  double checksum = 0.0;
  const double ns = cost(
      points,
      [](std::vector<double> &work) {
        for (int i = 0; i < kPoints; ++i) {
          double x, y, z, h;
          kp_curv_to_cart(kA, kE2, work[2 * i + 1], work[2 * i], 0.0, &x, &y, &z);
          kp_cart_to_curv(kA, kE2, x, y, z, &work[2 * i + 1], &work[2 * i], &h);
        }
      },
      checksum);
  std::printf("geocentric round trip: %.1f ns/point (checksum %.6e)\n", ns, checksum);
  return ns;
}

} // namespace

int main()
{
  const System systems[] = {
      {"UTM zone 33N",
       "Transverse_Mercator",
       15.0,
       {{"Scale_Factor", 0.9996}, {"False_Easting", 500000.0}},
       1.0},
      {"Lambert Conformal Conic 44/49",
       "Lambert_Conformal_Conic",
       3.0,
       {{"Standard_Parallel_1", 44.0},
        {"Standard_Parallel_2", 49.0},
        {"Latitude_Of_Origin", 46.5},
        {"False_Easting", 700000.0},
        {"False_Northing", 6600000.0}},
       1.0},
      {"Mercator", "Mercator", 0.0, {}, 0.75},
  };

  std::mt19937_64 rng(64);
  std::uniform_real_distribution<double> offset(-3.0, 3.0), latitude(-70.0, 70.0);
  std::vector<double> offsets(2 * kPoints);
  for (int i = 0; i < kPoints; ++i) {
    offsets[2 * i] = offset(rng);
    offsets[2 * i + 1] = latitude(rng);
  }

  for (const System &s : systems) {
    std::vector<double> points = offsets;
    for (int i = 0; i < kPoints; ++i)
      points[2 * i] += s.central_meridian;
    const double baseline = baseline_cost(points);
    KP_PROJCS pcs = make_system(s);
    double checksum = 0.0;
    const double ns = cost(
        points,
        [pcs](std::vector<double> &work) {
          kp_geog_to_proj(pcs, kPoints, work.data());
          kp_proj_to_geog(pcs, kPoints, work.data());
        },
        checksum);
    kp_projcs_del(pcs);
    std::printf("%s, forward and inverse: %.1f ns/point (checksum %.6e)\n", s.label, ns, checksum);
    std::printf("%s / geocentric round trip: %.2f (goal <= %.2f)\n", s.label, ns / baseline,
                s.goal);
  }
  return 0;
}

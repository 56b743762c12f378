/* Times the inverse geodesic problem on WGS 84 for 1,000,000 pairs drawn
   uniformly over the spheroid and for 100,000 nearly antipodal pairs (within
   one degree of latitude and longitude of the antipode), and reports the
   per-pair cost of the second set over the first. */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "kp_geodetic.h"

namespace
{

constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kE2 = kF * (2.0 - kF);
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

struct Pair {
  double lon1, lat1, lon2, lat2;
};

/* Nanoseconds per pair, the best of a few rounds. */
double cost(const std::vector<Pair> &pairs, double &checksum)
{
  double best = 0.0;
  for (int round = 0; round < 3; ++round) {
    double sum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (const Pair &p : pairs) {
      double s = 0.0, az12 = 0.0, az21 = 0.0;
      kp_geodesic_distance(kA, kE2, p.lon1, p.lat1, p.lon2, p.lat2, &s, &az12, &az21);
      sum += s + az12 + az21;
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(pairs.size());
    best = round == 0 ? ns : std::min(best, ns);
    checksum = sum;
  }
  return best;
}

} // namespace

int main()
{
  std::mt19937_64 rng(32);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto latitude = [&] { return std::asin(2.0 * unit(rng) - 1.0); };
  auto longitude = [&] { return (2.0 * unit(rng) - 1.0) * kPi; };
  auto within_degree = [&] { return (2.0 * unit(rng) - 1.0) * kDeg; };

  std::vector<Pair> uniform(1000000), antipodal(100000);
  for (Pair &p : uniform)
    p = {longitude(), latitude(), longitude(), latitude()};
  for (Pair &p : antipodal) {
    p.lon1 = longitude();
    p.lat1 = latitude();
    p.lon2 = kp_delta(p.lon1 + kPi + within_degree());
    p.lat2 = std::clamp(-p.lat1 + within_degree(), -kPi / 2.0, kPi / 2.0);
  }

  double check_uniform = 0.0, check_antipodal = 0.0;
  const double uniform_ns = cost(uniform, check_uniform);
  const double antipodal_ns = cost(antipodal, check_antipodal);
  std::printf("geodesic inverse, 1000000 uniform pairs: %.1f ns/pair (checksum %.6e)\n", uniform_ns,
              check_uniform);
  std::printf("geodesic inverse, 100000 nearly antipodal pairs: %.1f ns/pair (checksum %.6e)\n",
              antipodal_ns, check_antipodal);
  std::printf("nearly antipodal / uniform per-pair cost: %.2f (goal <= 2)\n",
              antipodal_ns / uniform_ns);
  return 0;
}

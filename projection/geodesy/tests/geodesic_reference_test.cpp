// The inverse problem against reference solutions computed outside the
// project (see data/make_geodesic_reference.py): nearly antipodal and polar
// pairs, where an iteration on the auxiliary sphere alone does not settle.
#include "kp_geodetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "vlm_build_paths.h"

namespace geodesic_reference_test
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kE2 = kF * (2.0 - kF);
constexpr double kDistanceTolerance = 1e-4;                // metres
constexpr double kAzimuthTolerance = 1e-5 / 3600.0 * kDeg; // 1e-5 arc-seconds
constexpr double kHalfPi = kPi / 2.0;

struct Pair {
  double lat1, lon1, lat2, lon2; // degrees
};

struct Reference {
  double azi1, azi2, s12; // degrees, metres
};

// The direct problem: start, azimuth, distance, and the end reached.
struct Direct {
  double lat1, lon1, azi1, s12, lat2, lon2; // degrees, metres
};

struct Fixture {
  std::vector<Direct> direct;
  std::vector<Pair> named;
  std::vector<Reference> named_ref;
  std::vector<Reference> sweep_ref;
  std::vector<Pair> equatorial;
  std::vector<Reference> equatorial_ref;
};

Fixture read_fixture()
{
  Fixture f;
  std::ifstream in(std::string(vlm_build::source_dir) +
                   "/projection/geodesy/tests/data/geodesic_reference.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    if (line.rfind("direct ", 0) == 0) {
      std::string tag;
      Direct d{};
      fields >> tag >> d.lat1 >> d.lon1 >> d.azi1 >> d.s12 >> d.lat2 >> d.lon2;
      f.direct.push_back(d);
      continue;
    }
    const bool named = line.rfind("named ", 0) == 0;
    if (named || line.rfind("equatorial ", 0) == 0) {
      std::string tag;
      Pair p{};
      Reference r{};
      fields >> tag >> p.lat1 >> p.lon1 >> p.lat2 >> p.lon2 >> r.azi1 >> r.azi2 >> r.s12;
      (named ? f.named : f.equatorial).push_back(p);
      (named ? f.named_ref : f.equatorial_ref).push_back(r);
    } else {
      Reference r{};
      fields >> r.azi1 >> r.azi2 >> r.s12;
      f.sweep_ref.push_back(r);
    }
  }
  return f;
}

// The sequence the fixture's sweep was drawn from.
class SplitMix64
{
public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  double uniform()
  {
    state_ += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
  }

private:
  uint64_t state_;
};

std::vector<Pair> sweep_pairs(std::size_t count)
{
  SplitMix64 rng(0x9E3779B97F4A7C15ULL);
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < count; ++i) {
    Pair p{};
    p.lat1 = -90.0 + 180.0 * rng.uniform();
    p.lon1 = -180.0 + 360.0 * rng.uniform();
    p.lat2 = -p.lat1 + (2.0 * rng.uniform() - 1.0);
    p.lon2 = p.lon1 + 180.0 + (2.0 * rng.uniform() - 1.0);
    if (p.lat2 > 90.0)
      p.lat2 = 180.0 - p.lat2;
    else if (p.lat2 < -90.0)
      p.lat2 = -180.0 - p.lat2;
    if (p.lon2 >= 180.0)
      p.lon2 -= 360.0;
    pairs.push_back(p);
  }
  return pairs;
}

bool at_pole(double lat)
{
  return std::fabs(lat) == 90.0;
}

// Compares one solution with its reference; at a pole the azimuth follows
// the library's own rule (from the longitude of the other point).
void expect_matches(const Pair &p, const Reference &r, const std::string &where)
{
  double s = NAN, az12 = NAN, az21 = NAN;
  kp_geodesic_distance(kA, kE2, p.lon1 * kDeg, p.lat1 * kDeg, p.lon2 * kDeg, p.lat2 * kDeg, &s,
                       &az12, &az21);
  EXPECT_NEAR(s, r.s12, kDistanceTolerance) << where;
  if (!at_pole(p.lat1)) {
    EXPECT_NEAR(kp_delta(az12 - r.azi1 * kDeg), 0.0, kAzimuthTolerance) << where;
  }
  if (!at_pole(p.lat2)) {
    EXPECT_NEAR(kp_delta(az21 - (r.azi2 * kDeg + kPi)), 0.0, kAzimuthTolerance) << where;
  }
}

std::string describe(const Pair &p)
{
  std::ostringstream text;
  text.precision(17);
  text << "(" << p.lat1 << ", " << p.lon1 << ") to (" << p.lat2 << ", " << p.lon2 << ")";
  return text.str();
}

TEST(GeodesicReference, NamedNearlyAntipodalAndPolarPairs)
{
  const Fixture f = read_fixture();
  ASSERT_EQ(f.named.size(), 19u);
  for (std::size_t i = 0; i < f.named.size(); ++i)
    expect_matches(f.named[i], f.named_ref[i], describe(f.named[i]));
}

// On the equator and within 1e-4 degrees of it (down to 1e-16 degrees,
// where the azimuth lies a few units in the last place from a right angle),
// 179 to 180 degrees of longitude apart: along the equator up to (1 - f) 180
// degrees, over the poles beyond, and continuous between the two.
TEST(GeodesicReference, EquatorialPairsNearTheAntipode)
{
  const Fixture f = read_fixture();
  ASSERT_EQ(f.equatorial.size(), 231u);
  for (std::size_t i = 0; i < f.equatorial.size(); ++i)
    expect_matches(f.equatorial[i], f.equatorial_ref[i], describe(f.equatorial[i]));
}

TEST(GeodesicReference, SweepWithinOneDegreeOfTheAntipode)
{
  const Fixture f = read_fixture();
  ASSERT_EQ(f.sweep_ref.size(), 10000u);
  const std::vector<Pair> pairs = sweep_pairs(f.sweep_ref.size());
  for (std::size_t i = 0; i < pairs.size(); ++i)
    expect_matches(pairs[i], f.sweep_ref[i], describe(pairs[i]));
}

// Both azimuths belong to one line: leaving either end along its azimuth for
// the distance found reaches the other end.
TEST(GeodesicReference, AzimuthsOfOneLine)
{
  const Fixture f = read_fixture();
  for (const Pair &p : f.named) {
    if (at_pole(p.lat1) || at_pole(p.lat2))
      continue;
    const double l1 = p.lon1 * kDeg, f1 = p.lat1 * kDeg, l2 = p.lon2 * kDeg, f2 = p.lat2 * kDeg;
    double s, az12, az21;
    kp_geodesic_distance(kA, kE2, l1, f1, l2, f2, &s, &az12, &az21);
    double lon = NAN, lat = NAN;
    kp_geodesic_coordinate(kA, kE2, l1, f1, s, az12, &lon, &lat);
    EXPECT_NEAR((lat - f2) * kA, 0.0, 1e-3) << describe(p);
    EXPECT_NEAR(kp_delta(lon - l2) * kA * std::cos(f2), 0.0, 1e-3) << describe(p);
    kp_geodesic_coordinate(kA, kE2, l2, f2, s, az21, &lon, &lat);
    EXPECT_NEAR((lat - f1) * kA, 0.0, 1e-3) << describe(p);
    EXPECT_NEAR(kp_delta(lon - l1) * kA * std::cos(f1), 0.0, 1e-3) << describe(p);
  }
}

// From short lines to more than a half turn, over the poles, along the
// equator, across the antimeridian: the end agrees to 1 mm on the ground.
TEST(GeodesicReference, DirectProblem)
{
  const Fixture f = read_fixture();
  ASSERT_EQ(f.direct.size(), 15u);
  for (const Direct &d : f.direct) {
    double lon = NAN, lat = NAN;
    kp_geodesic_coordinate(kA, kE2, d.lon1 * kDeg, d.lat1 * kDeg, d.s12, d.azi1 * kDeg, &lon, &lat);
    const std::string where = describe({d.lat1, d.lon1, d.lat2, d.lon2});
    EXPECT_NEAR((lat - d.lat2 * kDeg) * kA, 0.0, 1e-3) << where;
    EXPECT_NEAR(kp_delta(lon - d.lon2 * kDeg) * kA * std::cos(d.lat2 * kDeg), 0.0, 1e-3) << where;
  }
}

struct EllipsoidPair {
  double a, inverse_f;
  Pair pair;
  Reference ref; // azi2 here is the azimuth at point 2 back to point 1
};

std::vector<EllipsoidPair> read_ellipsoid_pairs()
{
  std::vector<EllipsoidPair> pairs;
  std::ifstream in(std::string(vlm_build::source_dir) +
                   "/projection/geodesy/tests/data/geodesic_ellipsoids_reference.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("pair ", 0) != 0)
      continue;
    std::istringstream fields(line.substr(5));
    EllipsoidPair e{};
    fields >> e.a >> e.inverse_f >> e.pair.lat1 >> e.pair.lon1 >> e.pair.lat2 >> e.pair.lon2 >>
        e.ref.azi1 >> e.ref.azi2 >> e.ref.s12;
    pairs.push_back(e);
  }
  return pairs;
}

// Meridional, equatorial, nearly antipodal, coincident and millimetre-apart
// pairs on five ellipsoids and a sphere: the distance to 0.1 mm (1 mm on the
// ellipsoid of flattening 1/150, where Vincenty's series, truncated at the
// fourth power of u^2, lose a few parts in 1e10 over long lines), both
// azimuths to 1e-5 arc-seconds (a millimetre line's to 1e-4 degrees, its
// ends being given to 1e-9 degrees), except where the library's own rules
// fix them: at a pole, between coincident points, and between exact
// antipodes on the equator, where every meridian is a shortest line.
TEST(GeodesicReference, InverseOnSeveralEllipsoids)
{
  const std::vector<EllipsoidPair> pairs = read_ellipsoid_pairs();
  ASSERT_EQ(pairs.size(), 132u);
  for (const EllipsoidPair &e : pairs) {
    const Pair &p = e.pair;
    const double f = e.inverse_f == 0.0 ? 0.0 : 1.0 / e.inverse_f;
    double s = NAN, az12 = NAN, az21 = NAN;
    kp_geodesic_distance(e.a, f * (2.0 - f), p.lon1 * kDeg, p.lat1 * kDeg, p.lon2 * kDeg,
                         p.lat2 * kDeg, &s, &az12, &az21);
    const std::string where = describe(p) + " a=" + std::to_string(e.a);
    EXPECT_NEAR(s, e.ref.s12, e.inverse_f == 150.0 ? 1e-3 : kDistanceTolerance) << where;
    const bool coincident = e.ref.s12 == 0.0;
    const bool antipodes = p.lat1 == 0.0 && p.lat2 == 0.0 && std::fabs(p.lon2 - p.lon1) == 180.0;
    if (coincident || antipodes)
      continue;
    const double tolerance = e.ref.s12 < 1.0 ? 1e-4 * kDeg : kAzimuthTolerance;
    if (!at_pole(p.lat1)) {
      EXPECT_NEAR(kp_delta(az12 - e.ref.azi1 * kDeg), 0.0, tolerance) << where;
    }
    if (!at_pole(p.lat2)) {
      EXPECT_NEAR(kp_delta(az21 - e.ref.azi2 * kDeg), 0.0, tolerance) << where;
    }
  }
}

TEST(GeodesicReference, PoleToPoleFollowsThePolarRule)
{
  double s = NAN, az12 = NAN, az21 = NAN;
  kp_geodesic_distance(kA, kE2, 0.0, kHalfPi, 0.0, -kHalfPi, &s, &az12, &az21);
  EXPECT_NEAR(s, 2.0 * kp_q90(kA, kE2), 1e-3);
  EXPECT_EQ(az12, kPi); // leaving the north pole towards longitude 0
  EXPECT_EQ(az21, 0.0); // from the south pole towards longitude 0
}

} // namespace

} // namespace geodesic_reference_test

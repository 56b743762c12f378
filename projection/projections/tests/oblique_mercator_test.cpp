// Hotine's oblique Mercator and the rectified skew orthomorphic rows: the
// set-up of both forms with its poles, folds and refusals, the guidance
// note's examples, the rotations, the skew coordinates at the poles and at
// the poles of the oblique cylinder, records built for the call.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace oblique_mercator_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
enum : int32_t {
  kLatitude1 = 3,
  kLatitude2 = 4,
  kScale = 5,
  kAzimuth = 7,
  kLongitude1 = 8,
  kLongitude2 = 9,
  kCentreLongitude = 10,
  kCentreLatitude = 11,
  kRotation = 14,
};
// Record values.
enum : int32_t { kB = 0, kLogE = 1, kLambda0 = 2, kSinGamma0 = 3, kCosGamma0 = 4 };
enum : int32_t { kSinAlpha = 5, kCosAlpha = 6, kCentreU = 7, kAOverB = 9 };

double dms(double degrees, double minutes, double seconds)
{
  return (degrees + minutes / 60.0 + seconds / 3600.0) * kDegree;
}

// Timbalai 1948 / RSO Borneo: Everest 1830 (1967 definition) and the
// guidance note's parameters and point.
constexpr double kEverestA = 6377298.556;
const double kEverestE2 = (2.0 - 1.0 / 300.8017) / 300.8017;
const double kRectification = dms(53, 7, 48.3685);
const double kPoint[] = {dms(115, 48, 19.8196), dms(5, 23, 14.1129)};

Direct borneo(KP_PROJECTION_FUNC forward, KP_PROJECTION_FUNC inverse, double rotation)
{
  return Direct(forward, inverse, kEverestA, kEverestE2,
                {{kCentreLatitude, 4.0 * kDegree},
                 {kCentreLongitude, 115.0 * kDegree},
                 {kAzimuth, dms(53, 18, 56.9537)},
                 {kScale, 0.99984},
                 {kRotation, rotation}});
}

TEST(HotineSetup, GuidanceNoteValues)
{
  const Direct d = borneo(kp_rso_center_fwd, kp_rso_center_inv, kRectification);
  const Constants record(kp_hotine_azimuth_const, d);
  ASSERT_EQ(record.count, 11);
  const double *c = record.dvals();
  EXPECT_NEAR(c[kB], 1.003303209, 1e-9);
  EXPECT_NEAR(std::atan2(c[kSinGamma0], c[kCosGamma0]) / kDegree, 53.130102347, 1e-9);
  EXPECT_NEAR(c[kLambda0] / kDegree, 109.685520203, 1e-9);
  EXPECT_NEAR(c[kCentreU], 738096.09, 5e-3);
}

struct RowCase {
  const char *label;
  KP_PROJECTION_FUNC forward;
  KP_PROJECTION_FUNC inverse;
  double rotation;
  double x, y;
};

// Variants A and B of the guidance note, the rotation by gamma0 asked by
// 720 degrees, and the skew pair itself without a rotation.
TEST(HotineRows, GuidanceNoteExamples)
{
  const RowCase cases[] = {
      {"natural origin", kp_rso_natorigin_fwd, kp_rso_natorigin_inv, kRectification, 679245.73,
       596562.78},
      {"centre", kp_rso_center_fwd, kp_rso_center_inv, kRectification, 88768.86, 153705.13},
      {"natural origin, gamma0", kp_rso_natorigin_fwd, kp_rso_natorigin_inv, 4.0 * kPi, 679245.73,
       596562.78},
      {"centre, gamma0", kp_rso_center_fwd, kp_rso_center_inv, -4.0 * kPi, 88768.86, 153705.13},
      {"skew", kp_rso_natorigin_fwd, kp_rso_natorigin_inv, 0.0, -69702.79, 901334.26},
  };
  for (const RowCase &c : cases) {
    const Direct d = borneo(c.forward, c.inverse, c.rotation);
    double point[] = {kPoint[0], kPoint[1]};
    ASSERT_EQ(d.forward(1, point), 1) << c.label;
    EXPECT_NEAR(point[0], c.x, 5e-3) << c.label;
    EXPECT_NEAR(point[1], c.y, 5e-3) << c.label;
    ASSERT_EQ(d.inverse(1, point), 1) << c.label;
    EXPECT_NEAR(point[0], kPoint[0], 1e-10) << c.label;
    EXPECT_NEAR(point[1], kPoint[1], 1e-10) << c.label;
  }
}

TEST(HotineRows, CentreRowThroughTheDriversWithItsFalseOrigin)
{
  Projcs pcs =
      make_projcs({kEverestA, 300.8017}, projection_named("Rectified_Skew_Orthomorphic_Center"),
                  {{"False_Easting", 590476.87},
                   {"False_Northing", 442857.65},
                   {"Latitude_Of_Center", 4.0},
                   {"Longitude_Of_Center", 115.0},
                   {"Azimuth", 53.31582047222222},
                   {"XY_Plane_Rotation", 53.13010236111111},
                   {"Scale_Factor", 0.99984}});
  double point[] = {kPoint[0] / kDegree, kPoint[1] / kDegree};
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);
  EXPECT_NEAR(point[0], 679245.73, 5e-3);
  EXPECT_NEAR(point[1], 596562.78, 5e-3);
}

// The Hotine centre row rotates the skew pair by alpha instead of gamma0, so
// it is the rectified result turned through alpha - gamma0; the centre maps
// to the origin.
TEST(HotineRows, HotineRowsRotateByTheAzimuth)
{
  const Direct rso = borneo(kp_rso_center_fwd, kp_rso_center_inv, 4.0 * kPi);
  const Direct hotine = borneo(kp_hotine_azimuth_center_fwd, kp_hotine_azimuth_center_inv, 0.0);
  double a[] = {kPoint[0], kPoint[1], 115.0 * kDegree, 4.0 * kDegree};
  double b[] = {kPoint[0], kPoint[1], 115.0 * kDegree, 4.0 * kDegree};
  ASSERT_EQ(rso.forward(2, a), 2);
  ASSERT_EQ(hotine.forward(2, b), 2);
  const Constants record(kp_hotine_azimuth_const, rso);
  const double *c = record.dvals();
  const double turn =
      std::atan2(c[kSinAlpha], c[kCosAlpha]) - std::atan2(c[kSinGamma0], c[kCosGamma0]);
  EXPECT_NEAR(b[0], a[0] * std::cos(turn) + a[1] * std::sin(turn), 1e-6);
  EXPECT_NEAR(b[1], a[1] * std::cos(turn) - a[0] * std::sin(turn), 1e-6);
  EXPECT_NEAR(b[2], 0.0, 1e-6);
  EXPECT_NEAR(b[3], 0.0, 1e-6);
}

// A central line that runs east-west at the centre: the centre comes to the
// origin (the arc sine of a sine rounded next to 1 once put it 4 cm east), and
// a point of the Hungarian national grid lands where the reference puts it.
TEST(HotineRows, CentreOfAnEastWestCentralLineIsTheOrigin)
{
  struct Case {
    Spheroid spheroid;
    double lat, lon;
  } cases[] = {
      {{6378160.0, 298.247167427}, 47.14439372222222, 19.04857177777778},
      {{6378137.0, 298.257223563}, -35.0, 140.0},
      {{6378137.0, 298.257223563}, 60.0, -100.0},
  };
  for (const Case &c : cases) {
    Projcs pcs = make_projcs(c.spheroid, projection_named("Hotine_Oblique_Mercator_Azimuth_Center"),
                             {{"Latitude_Of_Center", c.lat},
                              {"Longitude_Of_Center", c.lon},
                              {"Azimuth", 90.0},
                              {"Scale_Factor", 0.99993}});
    double point[] = {c.lon, c.lat, 19.505, 47.16};
    ASSERT_EQ(kp_geog_to_proj(pcs.get(), 2, point), 2);
    EXPECT_NEAR(point[0], 0.0, 1e-6) << c.lat;
    EXPECT_NEAR(point[1], 0.0, 1e-6) << c.lat;
    if (c.lon == cases[0].lon) {
      // proj +proj=somerc of the same centre and scale on GRS 1967.
      EXPECT_NEAR(point[2], 34607.846002, 1e-3);
      EXPECT_NEAR(point[3], 1835.944994, 1e-3);
    }
  }
}

Direct azimuth_form(double phic, double lambdac, double alpha)
{
  return Direct(kp_hotine_azimuth_natorigin_fwd, kp_hotine_azimuth_natorigin_inv, 6378137.0,
                kWgs84E2,
                {{kCentreLatitude, phic}, {kCentreLongitude, lambdac}, {kAzimuth, alpha}});
}

std::vector<double> record_of(KP_PCSCONST_FUNC constants, const Direct &d)
{
  const Constants record(constants, d);
  EXPECT_EQ(record.count, 11);
  return std::vector<double>(record.dvals(), record.dvals() + (record.count > 0 ? 11 : 0));
}

// -90 and 270 degrees fold to +90, with uc along the equator of the
// aposphere; 120 degrees is the line of -60.
TEST(HotineSetup, AzimuthFolds)
{
  for (const double alpha : {-kHalfPi, 3.0 * kHalfPi, kHalfPi}) {
    const std::vector<double> c = record_of(kp_hotine_azimuth_const, azimuth_form(0.7, 0.2, alpha));
    EXPECT_EQ(c[kSinAlpha], 1.0) << alpha;
    EXPECT_NEAR(c[kCentreU], c[kAOverB] * c[kB] * (0.2 - c[kLambda0]), 1e-6) << alpha;
  }
  const std::vector<double> folded =
      record_of(kp_hotine_azimuth_const, azimuth_form(0.7, 0.2, 120.0 * kDegree));
  const std::vector<double> direct =
      record_of(kp_hotine_azimuth_const, azimuth_form(0.7, 0.2, -60.0 * kDegree));
  for (int32_t i = 0; i < 11; ++i)
    EXPECT_DOUBLE_EQ(folded[i], direct[i]) << i;
}

// A centre at a pole puts the central line along the meridians of the
// azimuth, whatever the longitude of the centre.
TEST(HotineSetup, CentreAtAPole)
{
  for (const double sign : {1.0, -1.0}) {
    const std::vector<double> c =
        record_of(kp_hotine_azimuth_const, azimuth_form(sign * kHalfPi, 1.0, 30.0 * kDegree));
    EXPECT_EQ(
        c, record_of(kp_hotine_azimuth_const, azimuth_form(sign * kHalfPi, -2.0, 30.0 * kDegree)));
    EXPECT_NEAR(c[kLambda0], (sign > 0 ? -150.0 : 30.0) * kDegree, 1e-12);
    EXPECT_EQ(c[kSinAlpha], 0.0);
    EXPECT_EQ(c[kCosAlpha], 1.0);
  }
}

TEST(HotineSetup, CentreOnTheEquator)
{
  const std::vector<double> c =
      record_of(kp_hotine_azimuth_const, azimuth_form(0.0, 0.4, 20.0 * kDegree));
  EXPECT_NEAR(c[kLogE], 0.0, 1e-15);
  EXPECT_EQ(c[kCentreU], 0.0);
  EXPECT_NEAR(std::asin(c[kSinGamma0]), 20.0 * kDegree, 1e-15);
}

Direct two_point(double phi1, double lambda1, double phi2, double lambda2, double phic,
                 KP_PROJECTION_FUNC forward = kp_hotine_two_point_center_fwd,
                 KP_PROJECTION_FUNC inverse = kp_hotine_two_point_center_inv)
{
  return Direct(forward, inverse, 6378137.0, kWgs84E2,
                {{kLatitude1, phi1},
                 {kLongitude1, lambda1},
                 {kLatitude2, phi2},
                 {kLongitude2, lambda2},
                 {kCentreLatitude, phic}});
}

// The same point twice, both points at one pole, and a central line that
// never reaches the centre latitude fix no projection: no constants, the
// record left as it was, every conversion 0 with the points unchanged.
TEST(HotineSetup, RefusedTwoPointSets)
{
  const Direct refused[] = {
      two_point(0.5, 0.1, 0.5, 0.1, 0.5),
      two_point(kHalfPi, 0.1, kHalfPi, 2.0, 1.0),
      two_point(0.0, 0.0, 0.02, 0.2, 1.0),
  };
  const Constants held(kp_hotine_two_point_const, two_point(0.5, 0.1, 0.6, 0.3, 0.55));
  ASSERT_EQ(held.count, 11);
  const int32_t *ivals = kp_pcsconstants_ivals(held.record);
  const double *dvals = held.dvals();
  for (const Direct &d : refused) {
    EXPECT_EQ(kp_hotine_two_point_const(held.record, d.spheroid, d.parameters), 0);
    EXPECT_EQ(kp_pcsconstants_ivals(held.record), ivals);
    EXPECT_EQ(kp_pcsconstants_dvals(held.record), dvals);
    for (const KP_PROJECTION_FUNC f :
         {kp_hotine_two_point_center_fwd, kp_hotine_two_point_center_inv,
          kp_hotine_two_point_natorigin_fwd, kp_hotine_two_point_natorigin_inv,
          kp_hotine_two_point_uv_fwd, kp_hotine_two_point_uv_inv}) {
      double points[] = {0.1, 0.2, 0.3, 0.4};
      EXPECT_EQ(f(d.spheroid, d.parameters, 2, points, nullptr, nullptr), 0);
      EXPECT_EQ(points[0], 0.1);
      EXPECT_EQ(points[3], 0.4);
    }
  }
}

// A point at a pole takes the other point's longitude; longitudes across
// the antimeridian are taken the short way; a missing second latitude is
// the first.
TEST(HotineSetup, TwoPointPolesAndAntimeridian)
{
  EXPECT_EQ(record_of(kp_hotine_two_point_const, two_point(kHalfPi, 1.0, 0.3, 0.5, 0.6)),
            record_of(kp_hotine_two_point_const, two_point(kHalfPi, -2.0, 0.3, 0.5, 0.6)));
  const std::vector<double> across = record_of(
      kp_hotine_two_point_const, two_point(0.1, 179.0 * kDegree, 0.3, -179.0 * kDegree, 0.2));
  const std::vector<double> moved = record_of(
      kp_hotine_two_point_const, two_point(0.1, 179.0 * kDegree, 0.3, 181.0 * kDegree, 0.2));
  for (int32_t i = 0; i < 11; ++i)
    EXPECT_NEAR(across[i], moved[i], 1e-9 * (1.0 + std::fabs(moved[i]))) << i;
  EXPECT_NEAR(std::fabs(across[kLambda0]), kPi, 0.1);

  Projcs one_latitude =
      make_projcs(kWgs84, projection_named("Hotine_Oblique_Mercator_Two_Point_Center"),
                  {{"Latitude_Of_1st_Point", 40.0},
                   {"Longitude_Of_1st_Point", -100.0},
                   {"Longitude_Of_2nd_Point", -80.0},
                   {"Latitude_Of_Center", 40.0}});
  ASSERT_EQ(kp_projcs_load_constants(one_latitude.get()), 11);
  double point[] = {-90.0, 41.0};
  ASSERT_EQ(kp_geog_to_proj(one_latitude.get(), 1, point), 1);
  ASSERT_EQ(kp_proj_to_geog(one_latitude.get(), 1, point), 1);
  EXPECT_LT(ground_distance(-90.0, 41.0, point[0], point[1], 6378137.0), 1e-3);
}

// Two points on a great circle of the sphere whose northernmost point lies
// on the centre latitude: the line touches that latitude there, running due
// east or west, and that point is the centre, in either order of the points
// (to 0.5 m: where a line touches a parallel, rounding moves the crossing).
TEST(HotineRows, CentreWhereTheLineTouchesTheCentreLatitude)
{
  const double vertex = 40.0 * kDegree, lambdav = 0.3;
  const double equal = std::atan(std::tan(vertex) * std::cos(60.0 * kDegree));
  const double nearer = std::atan(std::tan(vertex) * std::cos(30.0 * kDegree));
  const double pairs[][4] = {
      {equal, lambdav - kPi / 3, equal, lambdav + kPi / 3},
      {equal, lambdav + kPi / 3, equal, lambdav - kPi / 3},
      {equal, lambdav - kPi / 3, nearer, lambdav + kPi / 6},
      {nearer, lambdav + kPi / 6, equal, lambdav - kPi / 3},
  };
  for (const auto &p : pairs) {
    const Direct d(kp_hotine_two_point_center_fwd, kp_hotine_two_point_center_inv, 6371000.0, 0.0,
                   {{kLatitude1, p[0]},
                    {kLongitude1, p[1]},
                    {kLatitude2, p[2]},
                    {kLongitude2, p[3]},
                    {kCentreLatitude, vertex}});
    const Constants record(kp_hotine_two_point_const, d);
    ASSERT_EQ(record.count, 11);
    EXPECT_NEAR(std::fabs(record.dvals()[kSinAlpha]), 1.0, 1e-12);
    double centre[] = {lambdav, vertex};
    ASSERT_EQ(d.forward(1, centre), 1);
    EXPECT_NEAR(centre[0], 0.0, 0.5);
    EXPECT_NEAR(centre[1], 0.0, 0.5);
  }
}

// The centre row differs from the natural-origin row by uc along the
// rotated u axis; records built for the call give the loaded record's bits.
TEST(HotineRows, TwoPointOrigins)
{
  const Direct centre = two_point(0.7, -1.7, 0.87, -1.4, 0.78);
  const Direct natural = two_point(0.7, -1.7, 0.87, -1.4, 0.78, kp_hotine_two_point_natorigin_fwd,
                                   kp_hotine_two_point_natorigin_inv);
  const Constants record(kp_hotine_two_point_const, centre);
  const double *c = record.dvals();
  const double samples[] = {-1.6, 0.75, -1.2, 0.6, -2.0, 1.0};
  std::vector<double> a(std::begin(samples), std::end(samples)), b = a, loaded = a;
  ASSERT_EQ(centre.forward(3, a.data()), 3);
  ASSERT_EQ(natural.forward(3, b.data()), 3);
  ASSERT_EQ(natural.forward(3, loaded.data(), c), 3);
  EXPECT_EQ(std::memcmp(b.data(), loaded.data(), b.size() * sizeof(double)), 0);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(b[2 * i], a[2 * i] + c[kCentreU] * c[kSinAlpha], 1e-6);
    EXPECT_NEAR(b[2 * i + 1], a[2 * i + 1] + c[kCentreU] * c[kCosAlpha], 1e-6);
  }
  ASSERT_EQ(natural.inverse(3, b.data()), 3);
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_NEAR(b[i], samples[i], 1e-10);
}

// The u/v conversions: every longitude gives one pair at each pole; the
// poles of the oblique cylinder (90 degrees from the central line) have no
// image; an inverse whose U' reaches 1 is the pole.
TEST(HotineSkew, PolesOfTheEarthAndOfTheCylinder)
{
  const Direct d = borneo(kp_hotine_azimuth_uv_fwd, kp_hotine_azimuth_uv_inv, 0.0);
  double poles[] = {0.0, kHalfPi, 2.0, kHalfPi, -1.0, -kHalfPi, 3.0, -kHalfPi};
  ASSERT_EQ(d.forward(4, poles), 4);
  EXPECT_EQ(poles[0], poles[2]);
  EXPECT_EQ(poles[1], poles[3]);
  EXPECT_EQ(poles[4], poles[6]);
  EXPECT_EQ(poles[5], poles[7]);

  // A sphere whose central line is the meridian 0: its cylinder's poles are
  // on the equator at 90 degrees east and west.
  const Direct meridian(kp_hotine_azimuth_uv_fwd, kp_hotine_azimuth_uv_inv, 6371000.0, 0.0,
                        {{kCentreLatitude, 0.0}, {kCentreLongitude, 0.0}, {kAzimuth, 0.0}});
  double points[] = {kHalfPi, 0.0, 0.3, 0.2, -kHalfPi, 0.0};
  EXPECT_EQ(meridian.forward(3, points), 1);
  EXPECT_TRUE(std::isnan(points[0]) && std::isnan(points[1]));
  EXPECT_TRUE(std::isnan(points[4]) && std::isnan(points[5]));
  EXPECT_FALSE(std::isnan(points[2]));

  // The equator as central line: the poles of the earth are the cylinder's.
  const Direct equator(kp_hotine_azimuth_uv_fwd, kp_hotine_azimuth_uv_inv, 6378137.0, kWgs84E2,
                       {{kCentreLatitude, 0.0}, {kCentreLongitude, 0.0}, {kAzimuth, kHalfPi}});
  double earth_poles[] = {0.4, kHalfPi, 0.4, 0.1, 0.4, -kHalfPi};
  EXPECT_EQ(equator.forward(3, earth_poles), 1);
  EXPECT_TRUE(std::isnan(earth_poles[0]) && std::isnan(earth_poles[1]));
  EXPECT_TRUE(std::isnan(earth_poles[4]) && std::isnan(earth_poles[5]));

  double top[] = {0.0, 6371000.0 * kHalfPi};
  ASSERT_EQ(meridian.inverse(1, top), 1);
  EXPECT_EQ(top[1], kHalfPi);
}

// Without a record the conversions compute the same values: the u/v
// conversions from their set-up, the rows from a record built for the call.
TEST(HotineRows, InlineAndRecordAgreeBitForBit)
{
  const Direct d = borneo(kp_hotine_azimuth_uv_fwd, kp_hotine_azimuth_uv_inv, 0.0);
  const Constants record(kp_hotine_azimuth_const, d);
  const double samples[] = {kPoint[0], kPoint[1], 1.9, 0.2, 2.1, -0.1};
  for (const KP_PROJECTION_FUNC f :
       {kp_hotine_azimuth_uv_fwd, kp_hotine_azimuth_uv_inv, kp_rso_natorigin_fwd,
        kp_rso_natorigin_inv, kp_hotine_azimuth_center_fwd, kp_hotine_azimuth_center_inv}) {
    std::vector<double> a(std::begin(samples), std::end(samples)), b = a;
    EXPECT_EQ(f(d.spheroid, d.parameters, 3, a.data(), nullptr, nullptr), 3);
    EXPECT_EQ(f(d.spheroid, d.parameters, 3, b.data(), nullptr, record.dvals()), 3);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
  }
  double none[] = {1.0, 2.0};
  EXPECT_EQ(kp_rso_center_fwd(d.spheroid, d.parameters, 0, none, nullptr, nullptr), 0);
  EXPECT_EQ(none[0], 1.0);
}

} // namespace

} // namespace oblique_mercator_test

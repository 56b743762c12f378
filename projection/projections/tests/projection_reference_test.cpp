// The cylindrical, stereographic, conic, azimuthal, perspective, polyconic,
// Bonne, oblique Mercator, Krovak, New Zealand and world projections against independently computed
// coordinates (data/projection_reference.txt, with the published examples among them), their
// inverses, and their constants records.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace projection_reference_test
{

using namespace test_systems;

namespace
{

struct ReferencePoint {
  double lon, lat, x, y;
};

struct NamedValue {
  std::string name;
  double value;
};

struct ReferenceSystem {
  std::string label;
  std::string projection;
  Spheroid spheroid;
  std::vector<NamedValue> parameters;
  double linear_unit = 1.0; // metres per unit of the system
  std::vector<ReferencePoint> points;

  Projcs projcs() const
  {
    std::vector<Parameter> values;
    for (const NamedValue &p : parameters)
      values.push_back({p.name.c_str(), p.value});
    return make_projcs(spheroid, projection_named(projection), values, linear_unit);
  }

  std::vector<double> geographic() const
  {
    std::vector<double> coordinates;
    for (const ReferencePoint &p : points) {
      coordinates.push_back(p.lon);
      coordinates.push_back(p.lat);
    }
    return coordinates;
  }

  int32_t count() const
  {
    return static_cast<int32_t>(points.size());
  }
};

std::vector<ReferenceSystem> read_reference()
{
  std::vector<ReferenceSystem> systems;
  read_fixture(
      "projection_reference.txt",
      [&](std::istringstream &fields) {
        ReferenceSystem s;
        fields >> s.label >> s.projection >> s.spheroid.a >> s.spheroid.inverse_flattening;
        std::string assignment;
        while (fields >> assignment) {
          const size_t equals = assignment.find('=');
          const std::string name = assignment.substr(0, equals);
          const double value = std::stod(assignment.substr(equals + 1));
          if (name == "Linear_Unit")
            s.linear_unit = value;
          else
            s.parameters.push_back({name, value});
        }
        systems.push_back(s);
      },
      [&](std::istringstream &fields) {
        ReferencePoint p{};
        fields >> p.lon >> p.lat >> p.x >> p.y;
        systems.back().points.push_back(p);
      });
  return systems;
}

const std::vector<ReferenceSystem> &reference()
{
  static const std::vector<ReferenceSystem> systems = read_reference();
  return systems;
}

TEST(ProjectionReference, FixtureIsThere)
{
  ASSERT_EQ(reference().size(), 140u);
  EXPECT_EQ(reference()[0].label, "mercator-snyder");
  EXPECT_EQ(reference()[1].points.size(), 63u);
}

// Ellipsoidal Albers: q comes from the authalic-latitude series, a few
// parts in 1e10 from the closed form, which moves points up to 5 mm at
// continental distances.
constexpr double kAlbersSeries = 5e-3;

// Times: the reference rounds the northing's factor 1 + 1/sqrt 2 to
// 1.70711, and its easting has coefficients of its own, within 0.5 % of ours.
constexpr double kTimesNorthing = 1.7071067811865475 / 1.70711;
constexpr double kTimesEasting = 5e-3;

// Robinson: the reference's northing factor is 1.3523, ours 0.8487 * 0.5072 pi;
// its cubics, with rounded coefficients, meet the nodes to a few parts in 1e8.
constexpr double kRobinsonNorthing = 0.8487 * 0.5072 * 3.141592653589793 / 1.3523;
constexpr double kRobinsonNodes = 5e-8;

// The published examples (Snyder's to 0.1 m, EPSG's to 1 mm) and grids over
// each projection's domain: the forward agrees to 1 mm (the ellipsoidal
// Albers to 5 mm).
TEST(ProjectionReference, ForwardAgreesToOneMillimetre)
{
  for (const ReferenceSystem &s : reference()) {
    Projcs pcs = s.projcs();
    std::vector<double> points = s.geographic();
    ASSERT_EQ(kp_geog_to_proj(pcs.get(), s.count(), points.data()), s.count()) << s.label;
    const bool times = s.projection == "Times";
    const double tolerance =
        s.projection.rfind("Albers", 0) == 0 && s.spheroid.inverse_flattening != 0.0 ? kAlbersSeries
                                                                                     : 1e-3;
    for (int32_t i = 0; i < s.count(); ++i) {
      const ReferencePoint &p = s.points[i];
      const bool robinson = s.projection == "Robinson";
      const double x_tolerance = times      ? kTimesEasting * std::fabs(p.x) + 1e-3
                                 : robinson ? kRobinsonNodes * std::fabs(p.x) + 1e-3
                                            : tolerance;
      const double y_tolerance = robinson ? kRobinsonNodes * std::fabs(p.y) + 1e-3 : tolerance;
      const double y = times ? p.y * kTimesNorthing : robinson ? p.y * kRobinsonNorthing : p.y;
      EXPECT_NEAR(points[2 * i], p.x, x_tolerance) << s.label << " " << p.lon << " " << p.lat;
      EXPECT_NEAR(points[2 * i + 1], y, y_tolerance) << s.label << " " << p.lon << " " << p.lat;
    }
  }
}

double parameter(const ReferenceSystem &s, const std::string &name)
{
  for (const NamedValue &p : s.parameters)
    if (p.name == name)
      return p.value;
  return 0.0;
}

// Every point comes back to 1 mm; Cassini's series only within a degree of
// its central meridian (Snyder's example lies 2 degrees off); the inverse
// authalic-latitude series of the ellipsoidal Albers and Lambert azimuthal
// projections to 3 mm.
TEST(ProjectionReference, InverseReturnsEveryPointToOneMillimetre)
{
  for (const ReferenceSystem &s : reference()) {
    Projcs pcs = s.projcs();
    std::vector<double> points = s.geographic();
    kp_geog_to_proj(pcs.get(), s.count(), points.data());
    ASSERT_EQ(kp_proj_to_geog(pcs.get(), s.count(), points.data()), s.count()) << s.label;
    const bool ellipsoid = s.spheroid.inverse_flattening != 0.0;
    const bool series = s.projection == "Cassini" && ellipsoid;
    const bool authalic = ellipsoid && (s.projection.rfind("Albers", 0) == 0 ||
                                        s.projection == "Lambert_Azimuthal_Equal_Area");
    for (int32_t i = 0; i < s.count(); ++i) {
      const ReferencePoint &p = s.points[i];
      if (series && std::fabs(p.lon - parameter(s, "Central_Meridian")) > 1.0)
        continue;
      EXPECT_LT(ground_distance(p.lon, p.lat, points[2 * i], points[2 * i + 1], s.spheroid.a),
                authalic ? 3e-3 : 1e-3)
          << s.label << " " << p.lon << " " << p.lat;
    }
  }
}

TEST(ProjectionReference, ConstantsRecordGivesBitIdenticalResults)
{
  for (const ReferenceSystem &s : reference()) {
    Projcs inline_values = s.projcs();
    Projcs with_record = s.projcs();
    const int32_t k = kp_projcs_load_constants(with_record.get());
    const int32_t *ivals = kp_pcsconstants_ivals(kp_projcs_pcsconstants(with_record.get()));
    if (k > 0) {
      // Winkel Tripel keeps its start grid's 242 integers after the counts.
      EXPECT_EQ(ivals[0], s.projection == "Winkel_Tripel" ? 244 : 2) << s.label;
      EXPECT_EQ(ivals[1], k) << s.label;
    }
    std::vector<double> a = s.geographic(), b = a;
    kp_geog_to_proj(inline_values.get(), s.count(), a.data());
    kp_geog_to_proj(with_record.get(), s.count(), b.data());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0) << s.label;
    kp_proj_to_geog(inline_values.get(), s.count(), a.data());
    kp_proj_to_geog(with_record.get(), s.count(), b.data());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0) << s.label;
  }
}

// NaN coordinates pass through both ways without stopping the others, with
// and without a loaded record.
TEST(ProjectionReference, NanCoordinatesPassThrough)
{
  const double nan = std::nan("");
  for (const ReferenceSystem &s : reference()) {
    for (const bool load : {false, true}) {
      Projcs pcs = s.projcs();
      if (load)
        kp_projcs_load_constants(pcs.get());
      const ReferencePoint &p = s.points[0];
      double points[] = {p.lon, nan, nan, p.lat, nan, nan, p.lon, p.lat};
      const int32_t forward = kp_geog_to_proj(pcs.get(), 4, points);
      EXPECT_GE(forward, 1) << s.label;
      EXPECT_NEAR(points[6], p.x, 1e-3 + 5e-3 * std::fabs(p.x)) << s.label;
      const double x = points[6], y = points[7];
      double plane[] = {x, nan, nan, y, nan, nan, x, y};
      EXPECT_GE(kp_proj_to_geog(pcs.get(), 4, plane), 1) << s.label;
      EXPECT_LT(ground_distance(p.lon, p.lat, plane[6], plane[7], s.spheroid.a), 1e-2) << s.label;
    }
  }
}

// Constants counts by projection and spheroid, and the projections without
// a constants function.
TEST(ProjectionReference, ConstantsCounts)
{
  struct Case {
    const char *label;
    int32_t count;
  } cases[] = {
      {"mercator-wgs84", 2},
      {"mercator-sphere", 2},
      {"cassini-wgs84", 0},
      {"miller", 0},
      {"plate-carree", 0},
      {"equidistant-cylindrical", 0},
      {"gall-stereographic", 2},
      {"cylindrical-equal-area", 8},
      {"cylindrical-equal-area-sphere", 2},
      {"behrmann", 8},
      {"behrmann-sphere", 2},
      {"times", 4},
      {"stereographic-oblique", 7},
      {"stereographic-sphere", 3},
      {"north-pole", 2},
      {"north-pole-sphere", 1},
      {"double-stereographic-epsg", 8},
      {"lcc-wgs84", 11},
      {"lcc-sphere", 9},
      {"albers-wgs84", 4},
      {"albers-sphere", 3},
      {"equidistant-conic-wgs84", 3},
      {"equidistant-conic-sphere", 3},
      {"laea-epsg", 6},
      {"laea-north", 6},
      {"laea-sphere", 3},
      {"rso-epsg-center", 11},
      {"hotine-two-point-center", 11},
      {"hotine-sphere", 11},
      {"polyconic-wgs84", 5},
      {"polyconic-sphere", 1},
      {"bonne-wgs84", 0},
      {"orthographic", 2},
      {"gnomonic", 2},
      {"vertical-perspective-sphere", 5},
      {"azimuthal-equidistant-wgs84", 1},
      {"azimuthal-equidistant-sphere", 2},
      {"two-point-equidistant", 0},
      {"krovak-epsg", 0},
      {"new-zealand-map-grid", 0},
      {"sinusoidal-wgs84", 0},
      {"mollweide", 2},
      {"eckert-iv", 0},
      {"flat-polar-quartic", 2},
      {"craster-parabolic", 2},
      {"loximuthal", 0},
      {"aitoff", 0},
      {"winkel-tripel", 2},
      {"van-der-grinten", 0},
  };
  for (const Case &c : cases) {
    const ReferenceSystem *found = nullptr;
    for (const ReferenceSystem &s : reference())
      if (s.label == c.label)
        found = &s;
    ASSERT_NE(found, nullptr) << c.label;
    Projcs pcs = found->projcs();
    EXPECT_EQ(kp_projcs_load_constants(pcs.get()), c.count) << c.label;
  }
}

} // namespace

} // namespace projection_reference_test

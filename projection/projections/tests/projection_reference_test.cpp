// The cylindrical, stereographic, conic, azimuthal, perspective, polyconic,
// Bonne, oblique Mercator, Krovak, New Zealand and world projections against independently computed
// coordinates (data/projection_reference.txt, with the published examples among them), their
// inverses, and their constants records.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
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

// The reference's inverse of each fixture point's x and y: longitude and
// latitude per system label, NaN where it gives none.
std::vector<std::vector<double>> read_inverse_reference(const std::vector<ReferenceSystem> &systems)
{
  std::ifstream in(std::string(vlm_build::source_dir) +
                   "/projection/projections/tests/data/inverse_reference.txt");
  std::vector<std::vector<double>> inverses;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tag, lon, lat;
    fields >> tag;
    if (tag == "system") {
      fields >> lon;
      EXPECT_EQ(lon, systems[inverses.size()].label);
      inverses.emplace_back();
    } else if (tag == "inverse" && !inverses.empty()) {
      fields >> lon >> lat;
      inverses.back().push_back(lon == "*" ? std::nan("") : std::stod(lon));
      inverses.back().push_back(lat == "*" ? std::nan("") : std::stod(lat));
    }
  }
  return inverses;
}

bool authalic_series(const ReferenceSystem &s)
{
  return s.spheroid.inverse_flattening != 0.0 &&
         (s.projection.rfind("Albers", 0) == 0 || s.projection == "Lambert_Azimuthal_Equal_Area");
}

// The inverse of the reference's own x and y agrees with the reference's
// inverse of them to 1 mm on the ground. Not compared: Times and Robinson,
// whose reference formulas differ from ours; Cassini's ellipsoidal series
// beyond a degree of its meridian; the reference's own slips (its polyconic
// sphere gives latitude 95 for 85, its azimuthal equidistant sphere stops
// 1e-6 degrees short of the pole). The ellipsoidal equal-area projections
// agree to 5 mm (the reference's inverse series for the cylinder, our
// authalic-latitude series for Albers and Lambert), except within 15 degrees
// of a pole, where an Albers cone moves its latitudes so little that a few
// millimetres in the plane are decimetres on the ground.
TEST(ProjectionReference, InverseOfReferenceCoordinatesAgrees)
{
  const std::vector<std::vector<double>> inverses = read_inverse_reference(reference());
  ASSERT_EQ(inverses.size(), reference().size());
  int32_t compared = 0;
  for (size_t k = 0; k < reference().size(); ++k) {
    const ReferenceSystem &s = reference()[k];
    ASSERT_EQ(inverses[k].size(), 2 * s.points.size()) << s.label;
    if (s.projection == "Times" || s.projection == "Robinson")
      continue;
    Projcs pcs = s.projcs();
    std::vector<double> plane;
    for (const ReferencePoint &p : s.points) {
      plane.push_back(p.x);
      plane.push_back(p.y);
    }
    kp_proj_to_geog(pcs.get(), s.count(), plane.data());
    const bool ellipsoid = s.spheroid.inverse_flattening != 0.0;
    const bool equal_area =
        authalic_series(s) ||
        (ellipsoid && (s.projection == "Cylindrical_Equal_Area" || s.projection == "Behrmann"));
    for (int32_t i = 0; i < s.count(); ++i) {
      const ReferencePoint &p = s.points[i];
      const double lon = inverses[k][2 * i], lat = inverses[k][2 * i + 1];
      if (std::isnan(lon) || std::fabs(lat) > 90.0 ||
          (s.projection == "Azimuthal_Equidistant" && std::fabs(p.lat) == 90.0) ||
          (s.projection == "Cassini" && ellipsoid &&
           std::fabs(p.lon - parameter(s, "Central_Meridian")) > 1.0) ||
          (authalic_series(s) && std::fabs(p.lat) > 75.0))
        continue;
      ++compared;
      EXPECT_LT(ground_distance(lon, lat, plane[2 * i], plane[2 * i + 1], s.spheroid.a),
                equal_area ? kAlbersSeries : 1e-3)
          << s.label << " " << p.lon << " " << p.lat;
    }
  }
  EXPECT_GT(compared, 4000);
}

// Forward then inverse returns every point within 1e-9 degrees of latitude
// and of longitude on its parallel, except where a series stands in for a
// closed inverse: Cassini's on the ellipsoid (checked to 1 mm above) and the
// authalic latitude's of Albers and Lambert (2e-8 degrees); and, within
// 1e-8 degrees (a millimetre), where the inverse loses digits to
// cancellation: Aitoff's and Hammer's outline a hair from the poles on the
// antimeridian, and the points about the antipode of a far-reaching
// azimuthal system's centre.
TEST(ProjectionReference, RoundTripWithinANanodegree)
{
  for (const ReferenceSystem &s : reference()) {
    if (s.projection == "Cassini" && s.spheroid.inverse_flattening != 0.0)
      continue;
    Projcs pcs = s.projcs();
    std::vector<double> points = s.geographic();
    kp_geog_to_proj(pcs.get(), s.count(), points.data());
    ASSERT_EQ(kp_proj_to_geog(pcs.get(), s.count(), points.data()), s.count()) << s.label;
    for (int32_t i = 0; i < s.count(); ++i) {
      const ReferencePoint &p = s.points[i];
      const bool outline =
          (s.projection == "Aitoff" || s.projection == "Hammer_Aitoff") && std::fabs(p.lat) > 89.99;
      const bool antipode = s.label.size() > 4 && s.label.substr(s.label.size() - 4) == "-far";
      const double tolerance = authalic_series(s) ? 2e-8 : outline || antipode ? 1e-8 : 1e-9;
      const std::string where = s.label + " " + std::to_string(p.lon) + " " + std::to_string(p.lat);
      EXPECT_NEAR(points[2 * i + 1], p.lat, tolerance) << where;
      EXPECT_NEAR(std::remainder(points[2 * i] - p.lon, 360.0) * std::cos(p.lat * kDegree), 0.0,
                  tolerance)
          << where;
    }
  }
}

// Plane points over and far beyond every map: the inverse writes both
// coordinates or neither, counts exactly the points it wrote, and writes
// longitudes reduced to [-180, 180].
TEST(ProjectionReference, InverseOfAnyPlanePointIsWholeOrNone)
{
  const double v[] = {-3e7, -2e7, -1e7, -5e6, -1e6, 0.0, 1e6, 5e6, 1e7, 2e7, 3e7};
  std::vector<double> grid;
  for (double y : v)
    for (double x : v) {
      grid.push_back(x);
      grid.push_back(y);
    }
  const int32_t n = static_cast<int32_t>(grid.size() / 2);
  for (const ReferenceSystem &s : reference()) {
    Projcs pcs = s.projcs();
    std::vector<double> points = grid;
    const int32_t count = kp_proj_to_geog(pcs.get(), n, points.data());
    int32_t written = 0;
    for (int32_t i = 0; i < n; ++i) {
      const double lon = points[2 * i], lat = points[2 * i + 1];
      EXPECT_EQ(std::isnan(lon), std::isnan(lat)) << s.label << " " << i;
      if (std::isnan(lon))
        continue;
      ++written;
      EXPECT_LE(std::fabs(lon), 180.0) << s.label << " " << grid[2 * i] << " " << grid[2 * i + 1];
    }
    EXPECT_EQ(count, written) << s.label;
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

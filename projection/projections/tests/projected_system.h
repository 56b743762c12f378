// Projected systems for the projection tests, built from a spheroid, a
// projection and parameters given by name.
#ifndef KP_TESTS_PROJECTED_SYSTEM_H
#define KP_TESTS_PROJECTED_SYSTEM_H

#include "kp_projections.h"
#include "kpproj.h"

#include <gtest/gtest.h>

#include "vlm_build_paths.h"
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_systems
{

constexpr double kDegree = 0.017453292519943295;
constexpr double kFoot = 0.3048;

struct Parameter {
  const char *name;
  double value;
};

struct Spheroid {
  double a;
  double inverse_flattening; // 0 for a sphere
};

constexpr Spheroid kWgs84{6378137.0, 298.257223563};
constexpr double kWgs84E2 = 0.0066943799901413165;

// Direct calls of a projection's functions: spheroid {a, e2}, parameter
// values by slot in radians and metres (Scale_Factor 1 unless set), no
// constants record unless given.
struct Direct {
  KP_PROJECTION_FUNC forward_function;
  KP_PROJECTION_FUNC inverse_function;
  double spheroid[2];
  double parameters[KP_PARAMETER_SLOTS] = {};

  Direct(KP_PROJECTION_FUNC forward, KP_PROJECTION_FUNC inverse, double a, double e2,
         std::initializer_list<std::pair<int32_t, double>> slots = {})
      : forward_function(forward), inverse_function(inverse), spheroid{a, e2}
  {
    parameters[5] = 1.0;
    for (const auto &[slot, value] : slots)
      parameters[slot] = value;
  }
  int32_t forward(int32_t n, double *points, const double *dvals = nullptr) const
  {
    return forward_function(spheroid, parameters, n, points, nullptr, dvals);
  }
  int32_t inverse(int32_t n, double *points, const double *dvals = nullptr) const
  {
    return inverse_function(spheroid, parameters, n, points, nullptr, dvals);
  }
};

// A constants record filled by a projection's constants function for the
// spheroid and parameters of `direct`, freed with the object.
struct Constants {
  KP_PCSCONSTANTS record = kp_pcsconstants_new();
  int32_t count;

  Constants(KP_PCSCONST_FUNC constants, const Direct &direct)
      : count(constants(record, direct.spheroid, direct.parameters))
  {
  }
  ~Constants()
  {
    kp_pcsconstants_del(record);
  }
  Constants(const Constants &) = delete;
  Constants &operator=(const Constants &) = delete;

  const double *dvals() const
  {
    return kp_pcsconstants_dvals(record);
  }
};

struct ProjcsFree {
  void operator()(KP_PROJCS pcs) const
  {
    kp_projcs_del(pcs);
  }
};
using Projcs = std::unique_ptr<KP_PROJCS_RECORD, ProjcsFree>;

// The projection of the projection table named `name`.
inline KP_PROJECTION projection_named(const std::string &name)
{
  return kp_projection_from_string(("PROJECTION[\"" + name + "\"]").c_str());
}

// Each parameter goes into the slot its name selects.
inline Projcs make_projcs(Spheroid spheroid, KP_PROJECTION projection,
                          const std::vector<Parameter> &parameters, double linear = 1.0,
                          double angular = kDegree)
{
  const double f = spheroid.inverse_flattening == 0.0 ? 0.0 : 1.0 / spheroid.inverse_flattening;
  KP_GEOGCS gcs = kp_geogcs_new("GCS", kp_datum_new("D", kp_spheroid_new("S", spheroid.a, f)),
                                kp_primem_new("Greenwich", 0.0), kp_unit_new("Angle", angular));
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  for (const Parameter &p : parameters) {
    KP_PARAMETER parameter = kp_parameter_new(p.name, p.value);
    slots[kp_parameter_index(parameter)] = parameter;
  }
  return Projcs(kp_projcs_new("PCS", gcs, projection, slots, kp_unit_new("Length", linear)));
}

inline Projcs make_projcs(Spheroid spheroid, KP_PROJECTION projection,
                          std::initializer_list<Parameter> parameters, double linear = 1.0,
                          double angular = kDegree)
{
  return make_projcs(spheroid, projection, std::vector<Parameter>(parameters), linear, angular);
}

// Reads the fixture data/<name>: what follows the tag of each `system` line,
// and of each `point` line after one, goes to on_system or on_point.
template <typename OnSystem, typename OnPoint>
void read_fixture(const std::string &name, OnSystem on_system, OnPoint on_point)
{
  std::ifstream in(std::string(vlm_build::source_dir) + "/projection/projections/tests/data/" +
                   name);
  std::string line;
  bool in_system = false;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    if (tag == "system") {
      on_system(fields);
      in_system = true;
    } else if (tag == "point" && in_system) {
      on_point(fields);
    }
  }
}

// The distance in metres on a sphere of radius a between two geographic
// points in degrees, for small differences (longitudes a turn apart are
// one).
inline double ground_distance(double lon1, double lat1, double lon2, double lat2, double a)
{
  const double north = (lat2 - lat1) * kDegree * a;
  const double east = std::remainder(lon2 - lon1, 360.0) * kDegree * a * std::cos(lat1 * kDegree);
  return std::hypot(north, east);
}

// Forward then inverse of `points` (radians) through `direct`: the counts of
// both directions and each point's distance (metres, on the sphere of radius
// a) from where it started, NaN for one that has no image.
struct RoundTrip {
  int32_t forward;
  int32_t inverse;
  std::vector<double> distance;
};

inline RoundTrip round_trip(const Direct &direct, const std::vector<double> &points)
{
  const int32_t n = static_cast<int32_t>(points.size() / 2);
  std::vector<double> plane = points;
  RoundTrip result{direct.forward(n, plane.data()), 0, {}};
  result.inverse = direct.inverse(n, plane.data());
  for (int32_t i = 0; i < n; ++i)
    result.distance.push_back(ground_distance(points[2 * i] / kDegree, points[2 * i + 1] / kDegree,
                                              plane[2 * i] / kDegree, plane[2 * i + 1] / kDegree,
                                              direct.spheroid[0]));
  return result;
}

// A point of a system whose origin lies a hair from a pole, with the
// projected coordinates the closed formulas give.
struct PolarOriginCase {
  double a, inverse_f, lon0, lat0, lon, lat, x, y;
};

// Each case through `projection` about its origin: forward to a millimetre,
// and back to within `back` metres.
inline void expect_polar_origin_cases(const char *projection,
                                      const std::vector<PolarOriginCase> &cases, double back)
{
  for (const PolarOriginCase &c : cases) {
    Projcs pcs = make_projcs({c.a, c.inverse_f}, projection_named(projection),
                             {{"Central_Meridian", c.lon0}, {"Latitude_Of_Origin", c.lat0}});
    double point[] = {c.lon, c.lat};
    ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);
    EXPECT_NEAR(point[0], c.x, 1e-3) << c.lat0 << " " << c.lon << " " << c.lat;
    EXPECT_NEAR(point[1], c.y, 1e-3) << c.lat0 << " " << c.lon << " " << c.lat;
    ASSERT_EQ(kp_proj_to_geog(pcs.get(), 1, point), 1);
    EXPECT_LT(ground_distance(c.lon, c.lat, point[0], point[1], c.a), back)
        << c.lon << " " << c.lat;
  }
}

} // namespace test_systems

#endif

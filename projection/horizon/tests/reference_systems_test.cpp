// The horizons of the reference systems agree: each reference point
// (the fixture's points lie in the projections' domains, checked against
// an established projection tool) that lies inside the geographic horizon,
// clear of its edge, projects inside the projected horizon.
#include "horizon/tests/horizon_support.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace reference_systems_test
{

using namespace horizon_tests;

namespace
{

struct ReferenceSystem {
  std::string label;
  std::string name;
  test_systems::Spheroid spheroid{};
  std::vector<std::string> names; // parameter names, kept for their c_str
  std::vector<double> values;
  double linear_unit = 1.0;
  std::vector<std::pair<double, double>> points; // longitude, latitude in degrees
};

std::vector<ReferenceSystem> read_systems()
{
  std::vector<ReferenceSystem> systems;
  test_systems::read_fixture(
      "projection_reference.txt",
      [&systems](std::istringstream &fields) {
        ReferenceSystem s;
        fields >> s.label >> s.name >> s.spheroid.a >> s.spheroid.inverse_flattening;
        std::string pair;
        while (fields >> pair) {
          const auto equals = pair.find('=');
          const std::string name = pair.substr(0, equals);
          const double value = std::stod(pair.substr(equals + 1));
          if (name == "Linear_Unit") {
            s.linear_unit = value;
            continue;
          }
          s.names.push_back(name);
          s.values.push_back(value);
        }
        systems.push_back(std::move(s));
      },
      [&systems](std::istringstream &fields) {
        double lon, lat;
        fields >> lon >> lat;
        systems.back().points.emplace_back(lon, lat);
      });
  return systems;
}

// Winding number of the closed ring around (px, py); 0 outside.
int winding(const KP_HORIZON &h, double px, double py)
{
  int wn = 0;
  for (int i = 0; i + 1 < h.vertex_count; ++i) {
    const double x0 = x(h, i), y0 = y(h, i), x1 = x(h, i + 1), y1 = y(h, i + 1);
    const double side = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
    if (y0 <= py && y1 > py && side > 0)
      ++wn;
    else if (y0 > py && y1 <= py && side < 0)
      --wn;
  }
  return wn;
}

// Inside the record (in degrees) or one of the copies its code names, by
// at least `margin` for a box.
bool in_record(const KP_HORIZON &h, double lon, double lat, double margin)
{
  std::vector<double> candidates = {lon};
  if (h.code == 1 || h.code == 3)
    candidates.push_back(lon + 360.0);
  if (h.code == 2 || h.code == 3)
    candidates.push_back(lon - 360.0);
  for (double l : candidates) {
    if (h.flag == 0 ? l > x(h, 0) + margin && l < x(h, 1) - margin && lat > y(h, 0) + margin &&
                          lat < y(h, 1) - margin
                    : winding(h, l, lat) != 0)
      return true;
  }
  return false;
}

bool in_box(const KP_HORIZON &h, double px, double py)
{
  const double margin = 1e-3;
  return px >= x(h, 0) - margin && px <= x(h, 1) + margin && py >= y(h, 0) - margin &&
         py <= y(h, 1) + margin;
}

TEST(ReferenceSystemHorizons, ValidPointsProjectInside)
{
  const std::vector<ReferenceSystem> systems = read_systems();
  ASSERT_EQ(systems.size(), 140u);
  int checked = 0;
  for (const ReferenceSystem &s : systems) {
    // The pole rows hold points 1e-4 degrees from the poles and the
    // antimeridian, where the chords of the sampled outlines cut in.
    if (s.label.find("poles") != std::string::npos)
      continue;
    SCOPED_TRACE(s.label);
    std::vector<test_systems::Parameter> parameters;
    for (size_t i = 0; i < s.names.size(); ++i)
      parameters.push_back({s.names[i].c_str(), s.values[i]});
    // Everything in degrees: the parameters, the geographic horizon and
    // the points.
    test_systems::Projcs pcs = test_systems::make_projcs(
        s.spheroid, test_systems::projection_named(s.name), parameters, s.linear_unit);
    Horizon geographic(kp_generate_horizon(pcs.get()));
    Horizon projected(kp_horizon_pcs_generate(pcs.get()));
    ASSERT_NE(geographic, nullptr);
    ASSERT_NE(projected, nullptr);
    for (int i = 0; i < projected->vertex_count; ++i)
      ASSERT_TRUE(std::isfinite(x(*projected, i)) && std::isfinite(y(*projected, i))) << i;
    // Bonne's outline draws its sides in towards the pole beyond the
    // latitude halfway from the standard parallel.
    double bonne_limit = 90.0;
    for (size_t i = 0; i < s.names.size(); ++i)
      if (s.name == "Bonne" && s.names[i] == "Standard_Parallel_1")
        bonne_limit = (90.0 + std::fabs(s.values[i])) / 2.0;
    for (const auto &[lon, lat] : s.points) {
      if (std::fabs(lat) >= bonne_limit)
        continue;
      const bool valid = in_record(*geographic, lon, lat, 1e-7);
      if (valid == (geographic->kind == 0))
        continue;
      double point[2] = {lon, lat};
      ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1) << lon << " " << lat;
      const bool inside = projected->flag == 0 ? in_box(*projected, point[0], point[1])
                                               : winding(*projected, point[0], point[1]) != 0;
      EXPECT_TRUE(inside) << lon << " " << lat;
      ++checked;
    }
  }
  EXPECT_GT(checked, 2000);
}

} // namespace

} // namespace reference_systems_test

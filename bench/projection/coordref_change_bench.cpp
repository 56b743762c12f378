/* Times GkShapeChangeCoordRef on 10,000 ten-vertex lines moved one by one
   from WGS 84 into a UTM zone and into an oblique Stereographic system, each
   reported as a ratio to the same lines moved between two geographic
   references of that one system (the unit road, which only rescales) in the
   same run. The UTM road unprojects nothing but clips every part to the
   zone's horizon box and projects it; the Stereographic road's ring horizon
   (1441 geodesic points), which it cannot use for clipping, is built once
   for the system. */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "gk_transform.h"
#include "kpproj.h"

namespace
{

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr int kLines = 10000;
constexpr int kVertices = 10;
constexpr int kRounds = 3;

struct RefFree {
  void operator()(VL_COORDREF *ref) const
  {
    GkCoordRefFree(ref);
  }
};
using Ref = std::unique_ptr<VL_COORDREF, RefFree>;
struct ShapeFree {
  void operator()(GkShape *shape) const
  {
    GkShapeFree(shape);
  }
};
using Shape = std::unique_ptr<GkShape, ShapeFree>;

KP_GEOGCS wgs84()
{
  return kp_geogcs_new(
      "GCS_WGS_1984",
      kp_datum_new("D_WGS_1984", kp_spheroid_new("WGS_1984", 6378137.0, 1.0 / 298.257223563)),
      kp_primem_new("Greenwich", 0.0), kp_unit_new("Degree", kDeg));
}

struct Parameter {
  const char *name;
  double value;
};

KP_PROJCS projected(const char *projection, std::initializer_list<Parameter> parameters)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  for (const Parameter &p : parameters) {
    KP_PARAMETER parameter = kp_parameter_new(p.name, p.value);
    slots[kp_parameter_index(parameter)] = parameter;
  }
  char text[128];
  std::snprintf(text, sizeof text, "PROJECTION[\"%s\"]", projection);
  return kp_projcs_new("PCS", wgs84(), kp_projection_from_string(text), slots,
                       kp_unit_new("Meter", 1.0));
}

Ref reference(double false_xy, double units, KP_COORDSYS system)
{
  VL_COORDREF *ref = nullptr;
  GkCoordRefCreate(&ref);
  GkCoordRefSetXY(ref, false_xy, false_xy, units);
  GkCoordRefSetCoordSys(ref, system);
  kp_coordsys_del(system);
  return Ref(ref);
}

/* Nanoseconds per line of moving every line into `target`, the best of a
   few rounds; `failures` counts the moves that did not succeed. */
double cost(const std::vector<Shape> &lines, const VL_COORDREF *target, int &failures)
{
  Shape result;
  GkShape *shape = nullptr;
  GkShapeCreate(target, &shape);
  result.reset(shape);
  double best = 0.0;
  for (int round = 0; round < kRounds; ++round) {
    failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Shape &line : lines)
      if (GkShapeChangeCoordRef(line.get(), target, nullptr, result.get()) != GK_SUCCESS)
        ++failures;
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        kLines;
    best = round == 0 ? ns : std::min(best, ns);
  }
  return best;
}

} // namespace

int main()
{
  const Ref source = reference(-400, 1e9, wgs84());
  const Ref unit_target = reference(-800, 1e7, wgs84());
  const Ref utm = reference(-2e7, 1000,
                            projected("Transverse_Mercator", {{"Central_Meridian", 15.0},
                                                              {"Scale_Factor", 0.9996},
                                                              {"False_Easting", 500000.0}}));
  const Ref stereographic = reference(
      -2e7, 1000,
      projected("Stereographic",
                {{"Central_Meridian", 15.0}, {"Latitude_Of_Origin", 45.0}, {"Scale_Factor", 1.0}}));

  // Lines within the zone: ten vertices a few kilometres apart.
  std::mt19937_64 rng(69);
  std::uniform_real_distribution<double> start_x(12.0, 18.0), start_y(30.0, 60.0),
      step(-0.05, 0.05);
  std::vector<Shape> lines;
  lines.reserve(kLines);
  for (int i = 0; i < kLines; ++i) {
    VL_POINT points[kVertices];
    points[0] = {start_x(rng), start_y(rng)};
    for (int v = 1; v < kVertices; ++v)
      points[v] = {points[v - 1].x + step(rng), points[v - 1].y + step(rng)};
    GkShape *line = nullptr;
    GkShapeCreate(source.get(), &line);
    GkShapeGenerateLine(kVertices, 1, nullptr, points, nullptr, nullptr, line);
    lines.emplace_back(line);
  }

  int failures = 0;
  const double unit = cost(lines, unit_target.get(), failures);
  std::printf("unit road (geographic to geographic): %.0f ns/line, %d failed\n", unit, failures);
  const double to_utm = cost(lines, utm.get(), failures);
  std::printf("into UTM zone 33N: %.0f ns/line, %d failed\n", to_utm, failures);
  const double to_stereographic = cost(lines, stereographic.get(), failures);
  std::printf("into oblique Stereographic: %.0f ns/line, %d failed\n", to_stereographic, failures);
  std::printf("UTM / unit road: %.2f (goal <= 8.00)\n", to_utm / unit);
  std::printf("Stereographic / unit road: %.2f (goal <= 10.00)\n", to_stereographic / unit);
  return 0;
}

/* Times the forward and the inverse of every projection of the table on WGS
   84, through the drivers with loaded constants, on a grid of about 11,000
   points over the projection's domain (the points whose forward has an
   image), and prints each cost per point as a ratio to the Transverse
   Mercator's forward and inverse on its own 45-degree band. Each run times
   the projection and the Transverse Mercator one after the other, in the
   thread's processor time, so that a busy machine slows both alike; each
   ratio is the median of five runs' ratios. Rows with a goal are marked when
   their ratio exceeds it. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "kp_projections.h"
#include "kpproj.h"

namespace
{

constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr int kColumns = 110;
constexpr int kRows = 100;
constexpr int kRuns = 5;
constexpr int kConversionsPerRun = 100000;

struct Parameter {
  const char *name;
  double value;
};

struct Box {
  double west, east, south, north; // degrees
};

struct Row {
  const char *projection;
  Box domain;
  std::initializer_list<Parameter> parameters;
  double goal; // the largest ratio to the baseline in each direction; 0: none
};

constexpr Box kGlobe{-179.5, 179.5, -89.5, 89.5};
constexpr Box kTransverseBand{-45.0, 45.0, -80.0, 80.0};
constexpr Box kMidLatitudes{-60.0, 60.0, 10.0, 80.0};
constexpr Box kAroundCentre{-40.0, 40.0, 5.0, 85.0};

const std::initializer_list<Parameter> kConic = {{"Standard_Parallel_1", 30.0},
                                                 {"Standard_Parallel_2", 60.0},
                                                 {"Latitude_Of_Origin", 45.0}};
const std::initializer_list<Parameter> kCentre45 = {{"Latitude_Of_Center", 45.0},
                                                    {"Latitude_Of_Origin", 45.0}};
const std::initializer_list<Parameter> kHotine = {
    {"Scale_Factor", 0.9996},         {"Azimuth", 30.0},
    {"Longitude_Of_Center", 0.0},     {"Latitude_Of_Center", 45.0},
    {"Latitude_Of_Origin", 45.0},     {"Longitude_Of_1st_Point", -10.0},
    {"Latitude_Of_1st_Point", 40.0},  {"Longitude_Of_2nd_Point", 10.0},
    {"Latitude_Of_2nd_Point", 50.0}};
const std::initializer_list<Parameter> kTwoPoints = {{"Longitude_Of_1st_Point", -20.0},
                                                     {"Latitude_Of_1st_Point", 40.0},
                                                     {"Longitude_Of_2nd_Point", 20.0},
                                                     {"Latitude_Of_2nd_Point", 50.0}};

const Row kRowsToTime[] = {
    {"Transverse_Mercator", kTransverseBand, {{"Scale_Factor", 0.9996}}, 0.0},
    {"Gauss_Kruger", kTransverseBand, {{"Scale_Factor", 0.9996}}, 0.0},
    {"Transverse_Mercator_Complex", kTransverseBand, {{"Scale_Factor", 0.9996}}, 2.0},
    {"Cassini", kTransverseBand, {}, 0.0},
    {"Mercator", {-179.5, 179.5, -80.0, 80.0}, {}, 0.0},
    {"Plate_Carree", kGlobe, {}, 0.0},
    {"Equidistant_Cylindrical", kGlobe, {}, 0.0},
    {"Miller_Cylindrical", kGlobe, {}, 0.0},
    {"Gall_Stereographic", kGlobe, {}, 0.0},
    {"Gall", kGlobe, {}, 0.0},
    {"Behrmann", kGlobe, {}, 0.0},
    {"Cylindrical_Equal_Area", kGlobe, {{"Standard_Parallel_1", 30.0}}, 0.0},
    {"Times", kGlobe, {}, 0.0},
    {"New_Zealand_Map_Grid",
     {166.0, 179.0, -47.5, -34.0},
     {{"Longitude_Of_Origin", 173.0}, {"Latitude_Of_Origin", -41.0}},
     2.0},
    {"Lambert_Conformal_Conic", kMidLatitudes, kConic, 0.0},
    {"Albers", kMidLatitudes, kConic, 0.0},
    {"Albers_Equal_Area_Conic", kMidLatitudes, kConic, 0.0},
    {"Albers_Conical_Equal_Area", kMidLatitudes, kConic, 0.0},
    {"Equidistant_Conic", kMidLatitudes, kConic, 0.0},
    {"Polyconic", kMidLatitudes, kConic, 0.0},
    {"Bonne", kGlobe, {{"Standard_Parallel_1", 45.0}}, 0.0},
    {"Krovak",
     {12.0, 19.0, 48.5, 51.5},
     {{"Pseudo_Standard_Parallel_1", 78.5},
      {"Scale_Factor", 0.9999},
      {"Azimuth", 30.28813975277778},
      {"Longitude_Of_Center", 24.83333333333333},
      {"Latitude_Of_Center", 49.5},
      {"X_Scale", -1.0},
      {"Y_Scale", 1.0}},
     0.0},
    {"Stereographic", kAroundCentre, kCentre45, 0.0},
    {"Stereographic_North_Pole", {-179.5, 179.5, 10.0, 90.0}, {{"Standard_Parallel_1", 90.0}}, 0.0},
    {"Stereographic_South_Pole",
     {-179.5, 179.5, -90.0, -10.0},
     {{"Standard_Parallel_1", -90.0}},
     0.0},
    {"Double_Stereographic", kAroundCentre, kCentre45, 0.0},
    {"Lambert_Azimuthal_Equal_Area", kAroundCentre, kCentre45, 0.0},
    {"Azimuthal_Equidistant", kAroundCentre, kCentre45, 0.0},
    {"Orthographic", kAroundCentre, kCentre45, 0.0},
    {"Gnomonic", {-30.0, 30.0, 20.0, 70.0}, kCentre45, 0.0},
    {"Vertical_Near_Side_Perspective",
     {-30.0, 30.0, 20.0, 70.0},
     {{"Latitude_Of_Center", 45.0}, {"Height", 10000000.0}},
     0.0},
    {"Two_Point_Equidistant", kAroundCentre, kTwoPoints, 0.0},
    {"Local", {-1.0, 1.0, 44.0, 46.0}, {{"Latitude_Of_Center", 45.0}}, 0.0},
    {"Hotine_Oblique_Mercator", {-20.0, 20.0, 30.0, 60.0}, kHotine, 0.0},
    {"Hotine_Oblique_Mercator_Azimuth_Natural_Origin", {-20.0, 20.0, 30.0, 60.0}, kHotine, 0.0},
    {"Hotine_Oblique_Mercator_Azimuth_Center", {-20.0, 20.0, 30.0, 60.0}, kHotine, 0.0},
    {"Hotine_Oblique_Mercator_Two_Point_Natural_Origin", {-20.0, 20.0, 30.0, 60.0}, kHotine, 0.0},
    {"Hotine_Oblique_Mercator_Two_Point_Center", {-20.0, 20.0, 30.0, 60.0}, kHotine, 0.0},
    {"Rectified_Skew_Orthomorphic_Natural_Origin", {-20.0, 20.0, 30.0, 60.0}, kHotine, 0.0},
    {"Rectified_Skew_Orthomorphic_Center", {-20.0, 20.0, 30.0, 60.0}, kHotine, 0.0},
    {"Sinusoidal", kGlobe, {}, 0.0},
    {"Mollweide", kGlobe, {}, 0.0},
    {"Eckert_I", kGlobe, {}, 0.0},
    {"Eckert_II", kGlobe, {}, 0.0},
    {"Eckert_III", kGlobe, {}, 0.0},
    {"Eckert_IV", kGlobe, {}, 2.0},
    {"Eckert_V", kGlobe, {}, 0.0},
    {"Eckert_VI", kGlobe, {}, 2.0},
    {"Quartic_Authalic", kGlobe, {}, 0.0},
    {"Flat_Polar_Quartic", kGlobe, {}, 0.0},
    {"Craster_Parabolic", kGlobe, {}, 0.0},
    {"Loximuthal", kGlobe, {{"Central_Parallel", 40.0}}, 0.0},
    {"Robinson", kGlobe, {}, 2.0},
    {"Robinson_KEL_VANE", kGlobe, {}, 2.0},
    {"Aitoff", kGlobe, {}, 0.0},
    {"Hammer_Aitoff", kGlobe, {}, 0.0},
    {"Winkel_I", kGlobe, {{"Standard_Parallel_1", 50.45977}}, 0.0},
    {"Winkel_II", kGlobe, {{"Standard_Parallel_1", 50.45977}}, 0.0},
    {"Winkel_Tripel", kGlobe, {{"Standard_Parallel_1", 50.45977}}, 2.0},
    {"Van_der_Grinten_I", kGlobe, {}, 0.0},
    {"Fuller", kGlobe, {}, 0.0},
    {"Cube", kGlobe, {}, 0.0},
};

KP_PROJCS make_system(const Row &row)
{
  KP_GEOGCS gcs =
      kp_geogcs_new("GCS_WGS_1984", kp_datum_new("D_WGS_1984", kp_spheroid_new("WGS_1984", kA, kF)),
                    kp_primem_new("Greenwich", 0.0), kp_unit_new("Degree", kDeg));
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  for (const Parameter &p : row.parameters) {
    KP_PARAMETER parameter = kp_parameter_new(p.name, p.value);
    const int32_t slot = kp_parameter_index(parameter);
    if (slot < 0 || slot >= KP_PARAMETER_SLOTS || slots[slot] != nullptr) {
      std::fprintf(stderr, "%s: parameter %s has no free slot\n", row.projection, p.name);
      kp_parameter_del(parameter);
      continue;
    }
    slots[slot] = parameter;
  }
  const std::string text = std::string("PROJECTION[\"") + row.projection + "\"]";
  KP_PROJCS pcs = kp_projcs_new(row.projection, gcs, kp_projection_from_string(text.c_str()),
                                slots, kp_unit_new("Meter", 1.0));
  kp_projcs_load_constants(pcs);
  return pcs;
}

/* The grid points of the domain, in degrees, whose forward has an image,
   and their projected images. */
struct Sample {
  std::vector<double> geographic, projected;
};

Sample sample_of(KP_PROJCS pcs, const Box &box)
{
  std::vector<double> grid;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      grid.push_back(box.west + (box.east - box.west) * (c + 0.5) / kColumns);
      grid.push_back(box.south + (box.north - box.south) * (r + 0.5) / kRows);
    }
  std::vector<double> images = grid;
  kp_geog_to_proj(pcs, static_cast<int32_t>(grid.size() / 2), images.data());
  Sample s;
  for (size_t i = 0; i < grid.size(); i += 2)
    if (std::isfinite(images[i]) && std::isfinite(images[i + 1])) {
      s.geographic.insert(s.geographic.end(), {grid[i], grid[i + 1]});
      s.projected.insert(s.projected.end(), {images[i], images[i + 1]});
    }
  return s;
}

using Driver = int32_t (*)(KP_PROJCS, int32_t, double *);

double thread_seconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/* A system with its sampled points. */
struct Timed {
  KP_PROJCS pcs;
  Sample sample;
  explicit Timed(const Row &row) : pcs(make_system(row)), sample(sample_of(pcs, row.domain)) {}
  ~Timed()
  {
    kp_projcs_del(pcs);
  }
  Timed(const Timed &) = delete;
  Timed &operator=(const Timed &) = delete;
};

/* Nanoseconds per point of `driver` over fresh copies of `points`, repeated
   to about kConversionsPerRun points. */
double cost(KP_PROJCS pcs, Driver driver, const std::vector<double> &points,
            std::vector<double> &work)
{
  const int32_t n = static_cast<int32_t>(points.size() / 2);
  const int repeats = std::max(1, kConversionsPerRun / n);
  double elapsed = 0.0;
  for (int k = 0; k < repeats; ++k) {
    work = points;
    const double start = thread_seconds();
    driver(pcs, n, work.data());
    elapsed += thread_seconds() - start;
  }
  return 1e9 * elapsed / (static_cast<double>(repeats) * n);
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

/* Medians over kRuns runs of the row's cost and of its ratio to the
   baseline's, each run timing both. */
struct Costs {
  double forward, inverse, forward_ratio, inverse_ratio;
};

Costs measure(const Timed &row, const Timed &baseline)
{
  std::vector<double> work;
  std::vector<double> forward, inverse, forward_ratio, inverse_ratio;
  for (int run = 0; run < kRuns; ++run) {
    const double f = cost(row.pcs, kp_geog_to_proj, row.sample.geographic, work);
    const double fb = cost(baseline.pcs, kp_geog_to_proj, baseline.sample.geographic, work);
    const double i = cost(row.pcs, kp_proj_to_geog, row.sample.projected, work);
    const double ib = cost(baseline.pcs, kp_proj_to_geog, baseline.sample.projected, work);
    forward.push_back(f);
    inverse.push_back(i);
    forward_ratio.push_back(f / fb);
    inverse_ratio.push_back(i / ib);
  }
  return {median(forward), median(inverse), median(forward_ratio), median(inverse_ratio)};
}

} // namespace

int main()
{
  const Timed baseline(kRowsToTime[0]);
  std::printf("baseline: Transverse_Mercator on %zu points of its band; ratios are medians of %d "
              "runs\n",
              baseline.sample.geographic.size() / 2, kRuns);
  std::printf("%-50s %7s %9s %9s %7s %7s\n", "projection", "points", "fwd ns", "inv ns",
              "fwd/TM", "inv/TM");
  int over_goal = 0;
  for (const Row &row : kRowsToTime) {
    const Timed timed(row);
    const size_t points = timed.sample.geographic.size() / 2;
    if (points == 0) {
      std::printf("%-50s no point of the domain has an image\n", row.projection);
      continue;
    }
    const Costs c = measure(timed, baseline);
    const bool over = row.goal > 0.0 && (c.forward_ratio > row.goal || c.inverse_ratio > row.goal);
    over_goal += over ? 1 : 0;
    std::printf("%-50s %7zu %9.1f %9.1f %7.2f %7.2f%s\n", row.projection, points, c.forward,
                c.inverse, c.forward_ratio, c.inverse_ratio,
                row.goal > 0.0 ? (over ? "  OVER GOAL" : "  (goal met)") : "");
  }
  std::printf("%d projection(s) over their goal\n", over_goal);
  return 0;
}

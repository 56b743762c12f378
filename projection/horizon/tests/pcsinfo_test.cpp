// The projection summary: pole bytes and flags by projection, the centre
// longitude, and the failures that free the record.
#include "core/allocation_faults.h"
#include "kp_pcsinfo.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pcsinfo_test
{

using namespace test_systems;

namespace
{

constexpr Spheroid kSphere{6371000.0, 0.0};
constexpr int kInterrupted = 1, kConvex = 2, kWhole = 4, kPolyhedral = 8;

struct InfoFree {
  void operator()(KP_PCSINFO *info) const
  {
    kp_pcsinfo_del(info);
  }
};
using Info = std::unique_ptr<KP_PCSINFO, InfoFree>;

Info summary(const std::string &projection, std::vector<Parameter> parameters,
             Spheroid spheroid = kWgs84, double angular = kDegree)
{
  Projcs pcs = make_projcs(spheroid, projection_named(projection), parameters, 1.0, angular);
  return Info(kp_pcsinfo_generate(pcs.get()));
}

int pole_byte(const KP_PCSINFO &info)
{
  return info.north_placement | info.north_form << 2 | info.south_placement << 4 |
         info.south_form << 6;
}

int flags(const KP_PCSINFO &info)
{
  return info.interrupted | info.convex_outline << 1 | info.whole_world << 2 | info.polyhedral << 3;
}

struct Case {
  const char *label;
  const char *projection;
  std::vector<Parameter> parameters;
  Spheroid spheroid;
  int poles;
  int flags;
};

TEST(PcsInfo, PolesAndFlagsByProjection)
{
  const std::vector<Case> cases = {
      {"plate carree", "Plate_Carree", {}, kWgs84, 0x99, kConvex | kWhole},
      {"mercator", "Mercator", {}, kWgs84, 0x00, kConvex},
      {"tm sphere", "Transverse_Mercator", {}, kSphere, 0x66, kConvex | kWhole},
      {"tm ellipsoid", "Transverse_Mercator", {}, kWgs84, 0x55, kConvex},
      {"cube", "Cube", {}, kWgs84, 0x66, kInterrupted | kWhole | kPolyhedral},
      {"fuller", "Fuller", {}, kWgs84, 0x66, kInterrupted | kWhole | kPolyhedral},
      {"mollweide", "Mollweide", {}, kWgs84, 0x55, kConvex | kWhole},
      {"albers 30 60",
       "Albers",
       {{"Standard_Parallel_1", 30}, {"Standard_Parallel_2", 60}},
       kWgs84,
       0xDD,
       kWhole},
      {"albers 90 0 sphere",
       "Albers",
       {{"Standard_Parallel_1", 90}, {"Standard_Parallel_2", 0}},
       kSphere,
       0xD5,
       kConvex | kWhole},
      {"equidistant conic 90 0 sphere",
       "Equidistant_Conic",
       {{"Standard_Parallel_1", 90}, {"Standard_Parallel_2", 0}},
       kSphere,
       0xD5,
       kWhole},
      {"albers 45 -45",
       "Albers",
       {{"Standard_Parallel_1", 45}, {"Standard_Parallel_2", -45}},
       kWgs84,
       0x99,
       kConvex | kWhole},
      {"albers both -90",
       "Albers",
       {{"Standard_Parallel_1", -90}, {"Standard_Parallel_2", -90}},
       kWgs84,
       0x6D,
       kConvex | kWhole},
      {"lcc 10 30 sphere",
       "Lambert_Conformal_Conic",
       {{"Standard_Parallel_1", 10}, {"Standard_Parallel_2", 30}},
       kSphere,
       0x06,
       kConvex},
      {"lcc 30 60 sphere",
       "Lambert_Conformal_Conic",
       {{"Standard_Parallel_1", 30}, {"Standard_Parallel_2", 60}},
       kSphere,
       0x06,
       0},
      {"lcc 20 -20",
       "Lambert_Conformal_Conic",
       {{"Standard_Parallel_1", 20}, {"Standard_Parallel_2", -20}},
       kWgs84,
       0x00,
       kConvex},
      {"stereographic k3 at 40",
       "Stereographic",
       {{"Scale_Factor", 3}, {"Latitude_Of_Origin", 40}},
       kWgs84,
       0x00,
       kConvex},
      {"stereographic k3 at 50",
       "Stereographic",
       {{"Scale_Factor", 3}, {"Latitude_Of_Origin", 50}},
       kWgs84,
       0x06,
       kConvex},
      {"stereographic k1 at 30",
       "Stereographic",
       {{"Scale_Factor", 1}, {"Latitude_Of_Origin", 30}},
       kWgs84,
       0x66,
       kConvex},
      {"stereographic k1 at 60 (far pole out)",
       "Stereographic",
       {{"Scale_Factor", 1}, {"Latitude_Of_Origin", 60}},
       kWgs84,
       0x06,
       kConvex},
      {"stereographic k1 at -45 (far pole on the rim)",
       "Stereographic",
       {{"Scale_Factor", 1}, {"Latitude_Of_Origin", -45}},
       kWgs84,
       0x65,
       kConvex},
      {"orthographic equator", "Orthographic", {}, kWgs84, 0x00, 0},
      {"perspective over the equator",
       "Vertical_Near_Side_Perspective",
       {{"Height", 35786000}},
       kWgs84,
       0x00,
       kConvex},
      {"perspective over 80",
       "Vertical_Near_Side_Perspective",
       {{"Height", 35786000}, {"Latitude_Of_Center", 80}},
       kWgs84,
       0x06,
       kConvex},
      {"gnomonic rim on the pole", "Gnomonic", {{"Latitude_Of_Center", -15}}, kWgs84, 0x50, 0},
      {"gnomonic at -75", "Gnomonic", {{"Latitude_Of_Center", -75}}, kWgs84, 0x60, 0},
      {"local at 60", "Local", {{"Latitude_Of_Center", 60}}, kWgs84, 0x06, 0},
      {"orthographic -45", "Orthographic", {{"Latitude_Of_Center", -45}}, kWgs84, 0x60, 0},
      {"nzmg", "New_Zealand_Map_Grid", {{"Latitude_Of_Origin", -41}}, kWgs84, 0x00, 0},
      {"winkel tripel 90",
       "Winkel_Tripel",
       {{"Standard_Parallel_1", 90}},
       kWgs84,
       0x55,
       kConvex | kWhole},
      {"winkel tripel 40",
       "Winkel_Tripel",
       {{"Standard_Parallel_1", 40}},
       kWgs84,
       0x99,
       kConvex | kWhole},
      {"bonne 0", "Bonne", {{"Standard_Parallel_1", 0}}, kWgs84, 0x55, kConvex | kWhole},
      {"bonne 45", "Bonne", {{"Standard_Parallel_1", 45}}, kWgs84, 0x55, kWhole},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Info info = summary(c.projection, c.parameters, c.spheroid);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(pole_byte(*info), c.poles);
    EXPECT_EQ(flags(*info), c.flags);
  }
}

TEST(PcsInfo, FailuresGiveNull)
{
  struct Failure {
    const char *label;
    const char *projection;
    std::vector<Parameter> parameters;
  };
  const std::vector<Failure> failures = {
      {"albers 90 -90", "Albers", {{"Standard_Parallel_1", 90}, {"Standard_Parallel_2", -90}}},
      {"equidistant conic 90 -90",
       "Equidistant_Conic",
       {{"Standard_Parallel_1", 90}, {"Standard_Parallel_2", -90}}},
      {"lcc 90 45",
       "Lambert_Conformal_Conic",
       {{"Standard_Parallel_1", 90}, {"Standard_Parallel_2", 45}}},
      {"krovak at the pole", "Krovak", {{"Latitude_Of_Center", 90}}},
      {"hotine both points at the pole",
       "Hotine_Oblique_Mercator_Two_Point_Natural_Origin",
       {{"Latitude_Of_1st_Point", 90}, {"Latitude_Of_2nd_Point", 90}}},
      {"two-point antipodes",
       "Two_Point_Equidistant",
       {{"Longitude_Of_1st_Point", 0}, {"Longitude_Of_2nd_Point", 180}}},
      {"perspective at height 0", "Vertical_Near_Side_Perspective", {{"Height", 0}}},
  };
  for (const Failure &f : failures) {
    SCOPED_TRACE(f.label);
    EXPECT_EQ(summary(f.projection, f.parameters), nullptr);
  }
  EXPECT_EQ(kp_pcsinfo_generate(nullptr), nullptr);
  KP_GEOGCS gcs = kp_geogcs_new("GCS", kp_datum_new("D", kp_spheroid_new("S", 6378137.0, 0.0)),
                                kp_primem_new("Greenwich", 0.0), kp_unit_new("Degree", kDegree));
  EXPECT_EQ(kp_pcsinfo_generate(gcs), nullptr);
  kp_geogcs_del(gcs);
  // A projection that is no predefined one.
  KP_PROJECTION nowhere = kp_projection_new("Nowhere", kp_plate_carree_fwd, kp_plate_carree_inv,
                                            kp_horizon_normal_cylindrical);
  ASSERT_NE(nowhere, nullptr);
  Projcs unknown = make_projcs(kWgs84, nowhere, {});
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(kp_pcsinfo_generate(unknown.get()), nullptr);
  kp_pcsinfo_del(nullptr);
}

TEST(PcsInfo, CentreLongitude)
{
  struct Centre {
    const char *label;
    const char *projection;
    std::vector<Parameter> parameters;
    Spheroid spheroid;
    double angular;
    double expected;
  };
  const double grad = M_PI / 200.0;
  const std::vector<Centre> centres = {
      {"tm", "Transverse_Mercator", {{"Central_Meridian", 9}}, kWgs84, kDegree, 9.0},
      {"orthographic",
       "Orthographic",
       {{"Longitude_Of_Center", 40}, {"Central_Meridian", 10}},
       kWgs84,
       kDegree,
       40.0},
      {"fuller", "Fuller", {{"Central_Meridian", 10}}, kWgs84, kDegree, -107.4292021502455},
      {"two-point on the ellipsoid",
       "Two_Point_Equidistant",
       {{"Longitude_Of_2nd_Point", 90}},
       kWgs84,
       kDegree,
       45.0},
      {"two-point on the sphere",
       "Two_Point_Equidistant",
       {{"Longitude_Of_2nd_Point", 90}},
       kSphere,
       kDegree,
       45.0},
      {"hotine first point at the pole",
       "Hotine_Oblique_Mercator_Two_Point_Center",
       {{"Latitude_Of_1st_Point", 90},
        {"Longitude_Of_2nd_Point", 40},
        {"Latitude_Of_2nd_Point", 10}},
       kWgs84,
       kDegree,
       40.0},
      {"grads", "Transverse_Mercator", {{"Central_Meridian", 50}}, kWgs84, grad, 50.0},
      {"fuller in grads", "Fuller", {}, kWgs84, grad, -107.4292021502455 / 0.9},
  };
  for (const Centre &c : centres) {
    SCOPED_TRACE(c.label);
    Info info = summary(c.projection, c.parameters, c.spheroid, c.angular);
    ASSERT_NE(info, nullptr);
    EXPECT_NEAR(info->center_longitude, c.expected, 1e-9);
  }
}

// The central line through two points on the equator is the equator, which
// never reaches a centre latitude of 30 degrees; through (0, 10) and (20,
// 10) it reaches 10 degrees at its points' midpoint meridian on a sphere.
TEST(PcsInfo, TwoPointHotineCentre)
{
  EXPECT_EQ(summary("Hotine_Oblique_Mercator_Two_Point_Natural_Origin",
                    {{"Longitude_Of_1st_Point", 0},
                     {"Latitude_Of_1st_Point", 0},
                     {"Longitude_Of_2nd_Point", 20},
                     {"Latitude_Of_2nd_Point", 0.0001},
                     {"Latitude_Of_Center", 30}}),
            nullptr);
  Info info = summary("Hotine_Oblique_Mercator_Two_Point_Natural_Origin",
                      {{"Longitude_Of_1st_Point", 0},
                       {"Latitude_Of_1st_Point", 10},
                       {"Longitude_Of_2nd_Point", 20},
                       {"Latitude_Of_2nd_Point", 10},
                       {"Latitude_Of_Center", 10}},
                      kSphere);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(std::fabs(info->center_longitude) < 1e-6 ||
              std::fabs(info->center_longitude - 20.0) < 1e-6)
      << info->center_longitude;
}

TEST(PcsInfo, AllocationFailureGivesNull)
{
  Projcs pcs = make_projcs(kWgs84, projection_named("Two_Point_Equidistant"),
                           {{"Longitude_Of_2nd_Point", 90}});
  for (int32_t allowed = 0; allowed < 40; ++allowed) {
    kp::fail_allocations_after(allowed);
    KP_PCSINFO *info = kp_pcsinfo_generate(pcs.get());
    kp::fail_allocations_after(-1);
    if (info != nullptr) {
      kp_pcsinfo_del(info);
      return;
    }
  }
  ADD_FAILURE() << "never built";
}

} // namespace

} // namespace pcsinfo_test

// The miscellaneous projected systems: parameters chosen by the projection,
// the telling rows, the sphere and world families, complex UTM and Hanoi
// zones, misses and the values the factory fixes.
#include "catalogue/catalogue_rows.h"
#include "catalogue/projcs_index.h"
#include "catalogue/tests/object_names.h"
#include "catalogue/tests/projcs_expectations.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace misc_systems_test
{

namespace
{

using kp::catalogue_tests::name_of;

// Slots: 0 False_Easting, 1 False_Northing, 2 Central_Meridian or
// Longitude_Of_Origin, 3 Standard_Parallel_1 (or its kin), 4
// Standard_Parallel_2 or Latitude_Of_2nd_Point, 5 Scale_Factor, 6
// Latitude_Of_Origin or Central_Parallel, 7 Azimuth, 8 and 9 the longitudes of
// the two points, 10 Longitude_Of_Center, 11 Latitude_Of_Center, 12 X_Scale,
// 13 Y_Scale, 14 XY_Plane_Rotation, 15 Height or Option.
TEST(MiscSystems, TellingRows)
{
  const kp::catalogue_tests::ProjcsCase cases[] = {
      {21500,
       "Belge_Lambert_1950",
       "Lambert_Conformal_Conic",
       4809,
       9001,
       {{0, 150000},
        {1, 5400000},
        {2, 0},
        {3, 49.833333333333336},
        {4, 51.166666666666664},
        {6, 90}}},
      {27582,
       "NTF_Paris_France_II",
       "Lambert_Conformal_Conic",
       4807,
       9001,
       {{0, 600000}, {1, 2200000}, {2, 0}, {3, 52}, {5, 0.99987742}, {6, 52}}},
      {2992,
       "NAD_1983_Oregon_Statewide_Lambert_Feet_Intl",
       "Lambert_Conformal_Conic",
       4269,
       9002,
       {{0, 1312335.9580052493}, {1, 0}, {2, -120.5}, {3, 43}, {4, 45.5}, {6, 41.75}}},
      {2065,
       "S-JTSK_Ferro_Krovak",
       "Krovak",
       4818,
       9001,
       {{0, 0},
        {1, 0},
        {3, 78.5},
        {5, 0.9999},
        {7, 30.28813975277778},
        {10, 42.5},
        {11, 49.5},
        {12, 1},
        {13, 1},
        {14, 0}}},
      {102066,
       "S-JTSK_Ferro_Krovak_East_North",
       "Krovak",
       4818,
       9001,
       {{0, 0},
        {1, 0},
        {3, 78.5},
        {5, 0.9999},
        {7, 30.28813975277778},
        {10, 42.5},
        {11, 49.5},
        {12, -1},
        {13, 1},
        {14, 90}}},
      {24571,
       "Kertau_RSO_Malaya_Chains",
       "Rectified_Skew_Orthomorphic_Natural_Origin",
       4245,
       9062,
       {{0, 40000},
        {1, 0},
        {5, 0.99984},
        {7, -36.97420943711801},
        {10, 102.25},
        {11, 4},
        {14, -36.86989764584402}}},
      {2056,
       "CH1903+_LV95",
       "Hotine_Oblique_Mercator_Azimuth_Center",
       4150,
       9001,
       {{0, 2600000},
        {1, 1200000},
        {5, 1},
        {7, 90},
        {10, 7.439583333333333},
        {11, 46.95240555555556}}},
      {102120,
       "NAD_1927_Michigan_GeoRef_Feet_US",
       "Hotine_Oblique_Mercator_Azimuth_Natural_Origin",
       4267,
       9003,
       {{0, 8355401.583},
        {1, -14284780.538},
        {5, 0.9996},
        {7, 337.255555555556},
        {10, -86},
        {11, 45.30916666666666}}},
      {27200,
       "GD_1949_New_Zealand_Map_Grid",
       "New_Zealand_Map_Grid",
       4272,
       9001,
       {{0, 2510000}, {1, 6023150}, {2, 173}, {6, -41}}},
      {2985,
       "Petrels_1972_Terre_Adelie_Polar_Stereographic",
       "Stereographic_South_Pole",
       4636,
       9001,
       {{0, 300000}, {1, -2299363.487823496}, {2, 140}, {3, -67}}},
      {102068,
       "EMEP_50_Kilometer_Grid",
       "Stereographic_North_Pole",
       104128,
       109030,
       {{0, 8}, {1, 110}, {2, -32}, {3, 60}}},
      {102038,
       "The_World_From_Space",
       "Orthographic",
       37008,
       9001,
       {{0, 0}, {1, 0}, {10, -72.5333333334}, {11, 42.5333333333}}},
      {53025,
       "Sphere_Hotine",
       "Hotine_Oblique_Mercator_Two_Point_Natural_Origin",
       4035,
       9001,
       {{0, 0}, {1, 0}, {3, 0}, {4, 60}, {5, 1}, {8, 0}, {9, 60}, {11, 40}}},
      {54049,
       "World_Vertical_Perspective",
       "Vertical_Near_Side_Perspective",
       4326,
       9001,
       {{0, 0}, {1, 0}, {10, 0}, {11, 0}, {15, 35800000}}},
      {54051, "World_Cube", "Cube", 4326, 9001, {{0, 0}, {1, 0}, {2, 0}, {15, 1}}},
      {2314,
       "Trinidad_1903_Trinidad_Grid_Feet_Clarke",
       "Cassini",
       4302,
       9005,
       {{0, 283800}, {1, 214500}, {2, -61.333333333333336}, {5, 1}, {6, 10.441666666666666}}},
  };
  for (const kp::catalogue_tests::ProjcsCase &c : cases)
    kp::catalogue_tests::expect_projcs(c);
}

TEST(MiscSystems, RuleFamilies)
{
  const double winkel = std::acos(0.6366197723675814) * 57.29577951308232;
  const kp::catalogue_tests::ProjcsCase cases[] = {
      {53049,
       "Sphere_Vertical_Perspective",
       "Vertical_Near_Side_Perspective",
       4326,
       9001,
       {{0, 0}, {1, 0}, {10, 0}, {11, 0}, {15, 35800000}}},
      {53002,
       "Sphere_Equidistant_Cylindrical",
       "Equidistant_Cylindrical",
       4035,
       9001,
       {{0, 0}, {1, 0}, {2, 0}, {3, 60}}},
      {54018, "World_Winkel_I", "Winkel_I", 4326, 9001, {{0, 0}, {1, 0}, {2, 0}, {3, winkel}}},
      {53019, "Sphere_Winkel_II", "Winkel_II", 4035, 9001, {{0, 0}, {1, 0}, {2, 0}, {3, winkel}}},
      {54042,
       "World_Winkel_Tripel_NGS",
       "Winkel_Tripel",
       4326,
       9001,
       {{0, 0}, {1, 0}, {2, 0}, {3, 50.467}}},
      {54023, "World_Loximuthal", "Loximuthal", 4326, 9001, {{0, 0}, {1, 0}, {2, 0}, {6, 40}}},
      {54050, "World_Fuller", "Fuller", 4326, 9001, {{0, 0}, {1, 0}, {15, 0}}},
      {102575,
       "WGS_1984_Complex_UTM_Zone_25N",
       "Transverse_Mercator_Complex",
       4326,
       9001,
       {{0, 500000}, {1, 0}, {2, -33}, {5, 0.9996}, {6, 0}}},
      {102570,
       "WGS_1984_Complex_UTM_Zone_20N",
       "Transverse_Mercator_Complex",
       4326,
       9001,
       {{0, 500000}, {1, 0}, {2, -63}, {5, 0.9996}, {6, 0}}},
      {2045,
       "Hanoi_1972_GK_Zone_19",
       "Gauss_Kruger",
       4147,
       9001,
       {{0, 19500000}, {1, 0}, {2, 111}, {5, 1}, {6, 0}}},
  };
  EXPECT_NEAR(winkel, 50.4597762521898, 1e-12);
  for (const kp::catalogue_tests::ProjcsCase &c : cases)
    kp::catalogue_tests::expect_projcs(c);
}

TEST(MiscSystems, MissesAndOtherFamilies)
{
  // No rows: projections without a sphere or world system, the two sphere
  // systems the world family alone has, and unsourced rows.
  for (int32_t code :
       {53050, 53051, 53005, 53020, 54033, 53000, 54000, 102569, 102590, 102001, 22700})
    EXPECT_EQ(kp_factory_projcs(code), nullptr) << code;
  // Codes of other families.
  for (int32_t code : {32633, 26929, 2225, 102110})
    EXPECT_EQ(kp_factory_projcs_misc(code), nullptr) << code;
}

TEST(MiscSystems, LambertSlotsFollowTheParallelCount)
{
  // One standard parallel: Scale_Factor in slot 5, slot 4 empty; two: the
  // reverse.
  for (const auto &[code, one] : {std::pair{27582, true}, std::pair{2154, false},
                                  std::pair{102591, true}, std::pair{31370, false}}) {
    KP_PROJCS pcs = kp_factory_projcs_misc(code);
    ASSERT_NE(pcs, nullptr) << code;
    KP_PARAMETER slots[KP_PARAMETER_SLOTS];
    kp_projcs_parameters(pcs, slots);
    EXPECT_EQ(slots[4] == nullptr, one) << code;
    EXPECT_EQ(slots[5] == nullptr, !one) << code;
    for (int32_t slot : {0, 1, 2, 3, 6})
      EXPECT_NE(slots[slot], nullptr) << code << " slot " << slot;
    kp_projcs_del(pcs);
  }
}

// The two standard parallels in the order of the system's definition: the
// EPSG record's (northern first for these), or the catalogue's own where its
// definition gives the southern first.
TEST(MiscSystems, StandardParallelsKeepTheirDefinedOrder)
{
  struct Case {
    int32_t code;
    double first, second; // degrees
  } cases[] = {
      {2154, 49.0, 44.0},
      {31287, 49.0, 46.0},
      {31370, 51.0 + 10.0 / 60.0 + 0.00204 / 3600.0, 49.0 + 50.0 / 60.0 + 0.00204 / 3600.0},
      {32100, 49.0, 45.0},
      {2818, 49.0, 45.0},
      {26941, 40.0, 41.0 + 40.0 / 60.0},
      {26953, 39.0 + 43.0 / 60.0, 40.0 + 47.0 / 60.0},
      {32119, 34.0 + 20.0 / 60.0, 36.0 + 10.0 / 60.0},
      {32141, 26.0 + 10.0 / 60.0, 27.0 + 50.0 / 60.0},
  };
  for (const Case &c : cases) {
    KP_PROJCS pcs = kp_factory_projcs(c.code);
    ASSERT_NE(pcs, nullptr) << c.code;
    KP_PARAMETER slots[KP_PARAMETER_SLOTS];
    kp_projcs_parameters(pcs, slots);
    ASSERT_NE(slots[3], nullptr) << c.code;
    ASSERT_NE(slots[4], nullptr) << c.code;
    EXPECT_NEAR(kp_parameter_value(slots[3]), c.first, 1e-12) << c.code;
    EXPECT_NEAR(kp_parameter_value(slots[4]), c.second, 1e-12) << c.code;
    kp_projcs_del(pcs);
  }
}

TEST(MiscSystems, EveryKrovakAndPerspectiveKeepsItsFixedValue)
{
  for (int32_t code : {2065, 102065, 102066, 102067, 53049, 54049}) {
    KP_PROJCS pcs = kp_factory_projcs(code);
    ASSERT_NE(pcs, nullptr) << code;
    KP_PARAMETER slots[KP_PARAMETER_SLOTS];
    kp_projcs_parameters(pcs, slots);
    if (name_of(kp_projcs_projection(pcs)) == "Krovak") {
      ASSERT_NE(slots[13], nullptr);
      EXPECT_EQ(kp_parameter_value(slots[13]), 1.0) << code;
    } else {
      ASSERT_NE(slots[15], nullptr);
      EXPECT_EQ(kp_parameter_value(slots[15]), 35800000.0) << code;
    }
    kp_projcs_del(pcs);
  }
}

// The same system under another name.
KP_PROJCS renamed(KP_PROJCS pcs, const char *name)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  KP_PARAMETER copies[KP_PARAMETER_SLOTS] = {};
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot)
    if (slots[slot] != nullptr)
      copies[slot] = kp_parameter_clone(slots[slot]);
  return kp_projcs_new(name, kp_geogcs_clone(kp_projcs_geogcs(pcs)),
                       kp_projection_clone(kp_projcs_projection(pcs)), copies,
                       kp_unit_clone(kp_projcs_unit(pcs)));
}

TEST(MiscSystems, ReverseLookup)
{
  for (int32_t code : {2154, 53049, 54051, 102575, 2045, 27200, 29873}) {
    KP_PROJCS pcs = kp_factory_projcs(code);
    ASSERT_NE(pcs, nullptr) << code;
    EXPECT_EQ(kp_factory_code(pcs), code);
    // Names compare without case; another name is another system.
    std::string lower = name_of(pcs);
    for (char &c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    KP_PROJCS same = renamed(pcs, lower.c_str());
    EXPECT_EQ(kp_factory_code(same), code) << lower;
    KP_PROJCS other = renamed(pcs, "Own_System");
    EXPECT_EQ(kp_factory_code(other), 0) << code;
    kp_projcs_del(other);
    kp_projcs_del(same);
    kp_projcs_del(pcs);
  }
  // A retired code's system gives its current code.
  KP_PROJCS lambert = kp_factory_projcs(102110);
  EXPECT_EQ(kp_factory_code(lambert), 2154);
  kp_projcs_del(lambert);
  KP_PROJCS retired = kp_factory_projcs(102190);
  EXPECT_EQ(kp_factory_code(retired), 3005);
  kp_projcs_del(retired);
}

TEST(MiscSystems, TheIndexKnowsTheNameOfEveryBuiltSystem)
{
  // The reverse lookup builds only the codes its index gives the name of an
  // object: each family's row must name the system exactly as the build does.
  int32_t count = 0;
  int32_t *codes = kp_factory_projcs_codelist(&count);
  ASSERT_NE(codes, nullptr);
  std::vector<int32_t> all(codes, codes + count);
  kp_factory_codelist_del(codes);
  for (const kp::catalogue::RetiredCode &row : kp::catalogue::projcs_retired_codes)
    all.push_back(row.code);
  int32_t built = 0;
  for (int32_t code : all) {
    KP_PROJCS pcs = kp_factory_projcs(code);
    if (pcs == nullptr)
      continue;
    ++built;
    std::vector<int32_t> candidates;
    ASSERT_TRUE(kp::catalogue::projcs_candidates(name_of(pcs).c_str(), candidates));
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), code), candidates.end()) << code;
    kp_projcs_del(pcs);
  }
  EXPECT_GT(built, 2500);
}

} // namespace

} // namespace misc_systems_test

// The state plane families: every value of telling rows, bit for bit; the
// parameter slots of each projection; the foot and HARN systems that share a
// NAD 1983 zone; misses; symbolic names; and points projected through the
// systems against an independent computation.
#include "catalogue/catalogue_rows.h"
#include "catalogue/tests/object_names.h"
#include "kp_catalogue.h"
#include "kp_projections.h"

#include <gtest/gtest.h>

#include <map>

namespace state_plane_factories_test
{

namespace
{

using kp::catalogue_tests::name_of;

struct StatePlaneCase {
  int32_t code;
  const char *name;
  int32_t projection;
  int32_t geogcs;
  int32_t unit;
  std::map<int32_t, double> slots; // every filled slot and its value
};

constexpr int32_t FE = 0, FN = 1, CM = 2, SP1 = 3, SP2 = 4, SF = 5, LAO = 6, AZ = 7, LC = 10,
                  LAC = 11;

KP_PROJCS(*const kFamilies[])
(int32_t) = {kp_factory_projcs_spcs27, kp_factory_projcs_spcs83, kp_factory_projcs_spcs83_feet,
             kp_factory_projcs_spcs83_harn};

void expect_system(const StatePlaneCase &c)
{
  // Exactly one family builds the code, with status 1.
  KP_PROJCS pcs = nullptr;
  for (KP_PROJCS (*family)(int32_t) : kFamilies) {
    if (KP_PROJCS built = family(c.code)) {
      ASSERT_EQ(pcs, nullptr) << c.code << " is in two families";
      pcs = built;
    }
  }
  ASSERT_NE(pcs, nullptr) << c.code;
  EXPECT_EQ(kp_projcs_status(pcs), KP_STATUS_BUILT);
  EXPECT_EQ(name_of(pcs), c.name);
  EXPECT_EQ(kp_factory_code(kp_projcs_projection(pcs)), c.projection) << c.code;
  EXPECT_EQ(kp_factory_code(kp_projcs_geogcs(pcs)), c.geogcs) << c.code;
  EXPECT_EQ(kp_factory_code(kp_projcs_unit(pcs)), c.unit) << c.code;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot) {
    const auto expected = c.slots.find(slot);
    ASSERT_EQ(slots[slot] != nullptr, expected != c.slots.end()) << c.code << " slot " << slot;
    if (slots[slot] != nullptr) {
      EXPECT_EQ(kp_parameter_value(slots[slot]), expected->second) << c.code << " slot " << slot;
    }
  }
  kp_projcs_del(pcs);
}

TEST(StatePlaneFamilies, TellingRows)
{
  const double hotine_azimuth = -36.86989764583333;
  const StatePlaneCase cases[] = {
      {26729,
       "NAD_1927_StatePlane_Alabama_East_FIPS_0101",
       43006,
       4267,
       9003,
       {{FE, 500000}, {FN, 0}, {CM, -85.83333333333333}, {SF, 0.99996}, {LAO, 30.5}}},
      {26741,
       "NAD_1927_StatePlane_California_I_FIPS_0401",
       43020,
       4267,
       9003,
       {{FE, 2000000},
        {FN, 0},
        {CM, -122},
        {SP1, 40},
        {SP2, 41.666666666666664},
        {LAO, 39.333333333333336}}},
      {26747,
       "NAD_1927_StatePlane_California_VII_FIPS_0407",
       43020,
       4267,
       9003,
       {{FE, 4186692.58},
        {FN, 4160926.74},
        {CM, -118.33333333333333},
        {SP1, 33.86666666666667},
        {SP2, 34.416666666666664},
        {LAO, 34.13333333333333}}},
      {26731,
       "NAD_1927_StatePlane_Alaska_1_FIPS_5001",
       43036,
       4267,
       9003,
       {{FE, 16404166.666667},
        {FN, -16404166.666667},
        {SF, 0.9999},
        {AZ, hotine_azimuth},
        {LC, -133.66666666666666},
        {LAC, 57}}},
      {65061,
       "NAD_1927_StatePlane_Guam_FIPS_5400",
       43021,
       4267,
       9003,
       {{FE, 164041.66666666666},
        {FN, 164041.66666666666},
        {CM, 144.74875070555555},
        {LAO, 13.472466352777777}}},
      {65062,
       "American_Samoa_1962_StatePlane_American_Samoa_FIPS_5300",
       43020,
       37252,
       9003,
       {{FE, 500000},
        {FN, 312234.65},
        {CM, -170},
        {SP1, -14.266666666666667},
        {SF, 1},
        {LAO, -14.266666666666667}}},
      {26801,
       "NAD_Michigan_StatePlane_Michigan_East_Old_FIPS_2101",
       43006,
       4268,
       9003,
       {{FE, 500000}, {FN, 0}, {CM, -83.66666666666667}, {SF, 0.9999428571}, {LAO, 41.5}}},
      {32045,
       "NAD_1927_StatePlane_Vermont_FIPS_3400",
       43006,
       4267,
       9003,
       {{FE, 500000}, {FN, 0}, {CM, -72.5}, {SF, 0.9999642857142857}, {LAO, 42.5}}},
      {26737,
       "NAD_1927_StatePlane_Alaska_7_FIPS_5007",
       43006,
       4267,
       9003,
       {{FE, 700000}, {FN, 0}, {CM, -162}, {SF, 0.9999}, {LAO, 54}}},
      {3561,
       "Old_Hawaiian_StatePlane_Hawaii_1_FIPS_5101",
       43006,
       4135,
       9003,
       {{FE, 500000}, {FN, 0}, {CM, -155.5}, {SF, 0.9999666666666667}, {LAO, 18.833333333333332}}},
      {102629,
       "NAD_1983_StatePlane_Alabama_East_FIPS_0101_Feet",
       43006,
       4269,
       9003,
       {{FE, 656166.6666666665}, {FN, 0}, {CM, -85.83333333333333}, {SF, 0.99996}, {LAO, 30.5}}},
      {2222,
       "NAD_1983_StatePlane_Arizona_East_FIPS_0201_Feet_Intl",
       43006,
       4269,
       9002,
       {{FE, 699999.9999999999}, {FN, 0}, {CM, -110.16666666666667}, {SF, 0.9999}, {LAO, 31}}},
      {102648,
       "NAD_1983_StatePlane_Arizona_East_FIPS_0201_Feet",
       43006,
       4269,
       9003,
       {{FE, 699998.5999999999}, {FN, 0}, {CM, -110.16666666666667}, {SF, 0.9999}, {LAO, 31}}},
      {2231,
       "NAD_1983_StatePlane_Colorado_North_FIPS_0501_Feet",
       43020,
       4269,
       9003,
       {{FE, 3000000.000316083},
        {FN, 999999.999996},
        {CM, -105.5},
        {SP1, 39.71666666666667},
        {SP2, 40.78333333333333},
        {LAO, 39.333333333333336}}},
      {102631,
       "NAD_1983_StatePlane_Alaska_1_FIPS_5001_Feet",
       43036,
       4269,
       9003,
       {{FE, 16404166.666666664},
        {FN, -16404166.666666664},
        {SF, 0.9999},
        {AZ, hotine_azimuth},
        {LC, -133.66666666666666},
        {LAC, 57}}},
      {102766,
       "NAD_1983_StatePlane_Guam_FIPS_5400_Feet",
       43021,
       4269,
       9003,
       {{FE, 164041.66666666663},
        {FN, 164041.66666666663},
        {CM, 144.74875070555555},
        {LAO, 13.472466352777777}}},
      {2759,
       "NAD_1983_HARN_StatePlane_Alabama_East_FIPS_0101",
       43006,
       4152,
       9001,
       {{FE, 200000}, {FN, 0}, {CM, -85.83333333333333}, {SF, 0.99996}, {LAO, 30.5}}},
      {2870,
       "NAD_1983_HARN_StatePlane_California_I_FIPS_0401_Feet",
       43020,
       4152,
       9003,
       {{FE, 6561666.666666666},
        {FN, 1640416.6666666665},
        {CM, -122},
        {SP1, 40},
        {SP2, 41.666666666666664},
        {LAO, 39.333333333333336}}},
      {2867,
       "NAD_1983_HARN_StatePlane_Arizona_East_FIPS_0201_Feet_Intl",
       43006,
       4152,
       9002,
       {{FE, 699999.9999999999}, {FN, 0}, {CM, -110.16666666666667}, {SF, 0.9999}, {LAO, 31}}},
      {102363,
       "NAD_1983_HARN_StatePlane_Kentucky_FIPS_1600",
       43020,
       4152,
       9001,
       {{FE, 1500000},
        {FN, 1000000},
        {CM, -85.75},
        {SP1, 37.083333333333336},
        {SP2, 38.666666666666664},
        {LAO, 36.333333333333336}}},
      {26929,
       "NAD_1983_StatePlane_Alabama_East_FIPS_0101",
       43006,
       4269,
       9001,
       {{FE, 200000}, {FN, 0}, {CM, -85.83333333333333}, {SF, 0.99996}, {LAO, 30.5}}},
      {26930,
       "NAD_1983_StatePlane_Alabama_West_FIPS_0102",
       43006,
       4269,
       9001,
       {{FE, 600000}, {FN, 0}, {CM, -87.5}, {SF, 0.9999333333333333}, {LAO, 30}}},
      {26958,
       "NAD_1983_StatePlane_Florida_East_FIPS_0901",
       43006,
       4269,
       9001,
       {{FE, 200000}, {FN, 0}, {CM, -81}, {SF, 0.9999411764705882}, {LAO, 24.333333333333332}}},
      {32107,
       "NAD_1983_StatePlane_Nevada_East_FIPS_2701",
       43006,
       4269,
       9001,
       {{FE, 200000}, {FN, 8000000}, {CM, -115.58333333333333}, {SF, 0.9999}, {LAO, 34.75}}},
      {26965,
       "NAD_1983_StatePlane_Hawaii_5_FIPS_5105",
       43006,
       4269,
       9001,
       {{FE, 500000}, {FN, 0}, {CM, -160.16666666666666}, {SF, 1}, {LAO, 21.666666666666668}}},
      {26953,
       "NAD_1983_StatePlane_Colorado_North_FIPS_0501",
       43020,
       4269,
       9001,
       {{FE, 914401.8289},
        {FN, 304800.6096},
        {CM, -105.5},
        {SP1, 39.71666666666667},
        {SP2, 40.78333333333333},
        {LAO, 39.333333333333336}}},
      {32119,
       "NAD_1983_StatePlane_North_Carolina_FIPS_3200",
       43020,
       4269,
       9001,
       {{FE, 609601.22},
        {FN, 0},
        {CM, -79},
        {SP1, 34.333333333333336},
        {SP2, 36.166666666666664},
        {LAO, 33.75}}},
      {32141,
       "NAD_1983_StatePlane_Texas_South_FIPS_4205",
       43020,
       4269,
       9001,
       {{FE, 300000},
        {FN, 5000000},
        {CM, -98.5},
        {SP1, 26.166666666666668},
        {SP2, 27.833333333333332},
        {LAO, 25.666666666666668}}},
      {65163,
       "NAD_1983_StatePlane_Kentucky_FIPS_1600",
       43020,
       4269,
       9001,
       {{FE, 1500000},
        {FN, 1000000},
        {CM, -85.75},
        {SP1, 37.083333333333336},
        {SP2, 38.666666666666664},
        {LAO, 36.333333333333336}}},
      {26931,
       "NAD_1983_StatePlane_Alaska_1_FIPS_5001",
       43036,
       4269,
       9001,
       {{FE, 5000000},
        {FN, -5000000},
        {SF, 0.9999},
        {AZ, hotine_azimuth},
        {LC, -133.66666666666666},
        {LAC, 57}}},
      {65161,
       "NAD_1983_StatePlane_Guam_FIPS_5400",
       43021,
       4269,
       9001,
       {{FE, 50000}, {FN, 50000}, {CM, 144.74875070555555}, {LAO, 13.472466352777777}}},
  };
  for (const StatePlaneCase &c : cases)
    expect_system(c);
}

// The systems of each family, and the NAD 1927 zones by projection.
TEST(StatePlaneFamilies, TableShape)
{
  using namespace kp::catalogue;
  EXPECT_EQ(spcs27_zones.size(), 143u);
  EXPECT_EQ(spcs83_zones.size(), 124u);
  EXPECT_EQ(spcs83_feet_codes.size(), 124u + 15u);
  EXPECT_EQ(spcs83_harn_codes.size(), 109u + 55u + 14u);
  std::map<StatePlaneProjection, int32_t> projections;
  for (const StatePlaneZone &zone : spcs27_zones)
    ++projections[zone.projection];
  EXPECT_EQ(projections[StatePlaneProjection::tm], 62);
  EXPECT_EQ(projections[StatePlaneProjection::lcc] + projections[StatePlaneProjection::lcc1], 79);
  EXPECT_EQ(projections[StatePlaneProjection::hom], 1);
  EXPECT_EQ(projections[StatePlaneProjection::poly], 1);
}

// Codes inside the families' ranges that have no row give null, also from
// every family (102641 and 102642 are retired codes, which only the whole
// chain maps).
TEST(StatePlaneFamilies, MissesGiveNull)
{
  for (int32_t code :
       {26947, 32101, 32102, 32103, 32105, 32106,  32131,  32132,  32159, 32160, 32004,
        32032, 2244,  2245,  2889,  2890,  102641, 102642, 102762, 26728, 65160, 0}) {
    for (KP_PROJCS (*family)(int32_t) : kFamilies)
      EXPECT_EQ(family(code), nullptr) << code;
    EXPECT_EQ(kp_factory_projcs_normal(code), nullptr) << code;
  }
}

TEST(StatePlaneFamilies, PredefinedThroughTheProjectedFactory)
{
  for (int32_t code : {26729, 26929, 2222, 2759, 102461}) {
    KP_PROJCS pcs = kp_factory_projcs(code);
    ASSERT_NE(pcs, nullptr) << code;
    EXPECT_EQ(kp_projcs_status(pcs), KP_STATUS_PREDEFINED);
    EXPECT_EQ(kp_factory_code(pcs), code);
    kp_projcs_del(pcs);
  }
}

TEST(StatePlaneFamilies, SymbolicNames)
{
  const std::pair<const char *, int32_t> cases[] = {
      {"KP_PCS_NAD_1927_AL_E", 26729},        {"KP_PCS_NAD_1983_HARN_AL_E", 2759},
      {"KP_PCS_NAD_1983_AZ_E_FT_INTL", 2222}, {"KP_PCS_OLD_HAWAIIAN_HI_1", 3561},
      {"KP_PCS_NAD_1983_AK_1", 26931},        {"KP_PCS_NAD_1983_GU", 65161},
      {"KP_PCS_NAD_MICH_MI_E_OLD", 26801},    {"KP_PCS_SAMOA_1962_AS", 65062},
      {"KP_PCS_NAD_1983_TX_NC_FT", 2276},
  };
  for (const auto &[name, code] : cases)
    EXPECT_EQ(kp_defstring_to_int(name), code) << name;
}

// One point per family and projection, projected through the catalogue
// system and by PROJ 9.1.1's cs2cs from the EPSG definition of the same code
// on the same geographic system, for example
//   echo "40.5 -122.5" | cs2cs -f %.6f EPSG:4267 EPSG:26741
// (northing first for the systems whose EPSG axes are so ordered: 28404,
// 30163; swapped here). 26731 keeps the catalogue's false origin and
// azimuth, which EPSG rounds (16404166.67 ft, 323 07 48.3685): its point
// comes from cs2cs with +proj=omerc +no_uoff +lat_0=57
// +lonc=-133.66666666666666 +alpha=-36.86989764583333
// +gamma=-36.86989764583333 +k=0.9999 +x_0=5000000.0000001015
// +y_0=-5000000.0000001015 +datum=NAD27 +units=us-ft.
TEST(StatePlaneFamilies, ProjectLikeTheirEpsgSystems)
{
  struct Point {
    int32_t code;
    double lon, lat, x, y;
  };
  const Point points[] = {
      {26741, -122.5, 40.5, 1860954.891097, 425400.057466},
      {26731, -134.5, 57.5, 2521737.228534, 2070868.835039},
      {32045, -72.8, 44.0, 421057.582261, 546856.921012},
      {26929, -85.5, 31.2, 231766.931986, 77651.592575},
      {26931, -134.5, 57.5, 768720.082156, 631079.664849},
      {2222, -110.5, 33.0, 597808.305357, 727693.209204},
      {2231, -105.0, 40.2, 3139665.252996, 1316096.217118},
      {2870, -122.2, 40.8, 6506299.295666, 2174778.139681},
      {2759, -85.5, 31.2, 231766.931986, 77651.592575},
      {28404, 21.5, 50.0, 4535848.395202, 5541064.292239},
      {27700, -1.5, 52.0, 434321.869053, 233671.743101},
      {2136, -1.5, 6.0, 718421.276276, 483694.385176},
      {30163, 132.5, 36.5, 29857.193836, 55522.033885},
  };
  for (const Point &p : points) {
    KP_PROJCS pcs = kp_factory_projcs(p.code);
    ASSERT_NE(pcs, nullptr) << p.code;
    // 1 mm in the system's unit.
    const double tolerance = 0.001 / kp_unit_factor(kp_projcs_unit(pcs));
    double point[2] = {p.lon, p.lat};
    ASSERT_EQ(kp_geog_to_proj(pcs, 1, point), 1) << p.code;
    EXPECT_NEAR(point[0], p.x, tolerance) << p.code;
    EXPECT_NEAR(point[1], p.y, tolerance) << p.code;
    kp_projcs_del(pcs);
  }
}

} // namespace

} // namespace state_plane_factories_test

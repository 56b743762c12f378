#include "kp_catalogue.h"

#include "catalogue/tests/object_names.h"
#include "core/tests/projcs_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace predefined_systems_test
{

using kp::catalogue_tests::name_of;

namespace
{

std::string projection_of(KP_PROJCS pcs)
{
  char name[KP_NAME_SIZE];
  kp_projection_name(kp_projcs_projection(pcs), name);
  return name;
}

TEST(PredefinedSystems, TellingRows)
{
  struct Case {
    int32_t code;
    const char *name;
    const char *geogcs;
    double unit;
    double fe, fn, slot2, slot5;
  };
  constexpr double kUsFoot = 0.30480060960121924;
  const Case cases[] = {
      {26729, "NAD_1927_StatePlane_Alabama_East_FIPS_0101", "GCS_North_American_1927", kUsFoot,
       500000, 0, -85.83333333333333, 0.99996},
      {26931, "NAD_1983_StatePlane_Alaska_1_FIPS_5001", "GCS_North_American_1983", 1, 5000000,
       -5000000, NAN, 0.9999},
      {102631, "NAD_1983_StatePlane_Alaska_1_FIPS_5001_Feet", "GCS_North_American_1983", kUsFoot,
       16404166.666666664, -16404166.666666664, NAN, 0.9999},
      {26958, "NAD_1983_StatePlane_Florida_East_FIPS_0901", "GCS_North_American_1983", 1, 200000, 0,
       -81, 0.9999411764705882},
      {2222, "NAD_1983_StatePlane_Arizona_East_FIPS_0201_Feet_Intl", "GCS_North_American_1983",
       0.3048, 699999.9999999999, 0, -110.16666666666667, 0.9999},
      {102648, "NAD_1983_StatePlane_Arizona_East_FIPS_0201_Feet", "GCS_North_American_1983",
       kUsFoot, 699998.5999999999, 0, -110.16666666666667, 0.9999},
      {2231, "NAD_1983_StatePlane_Colorado_North_FIPS_0501_Feet", "GCS_North_American_1983",
       kUsFoot, 3000000.000316083, 999999.999996, -105.5, NAN},
      {2870, "NAD_1983_HARN_StatePlane_California_I_FIPS_0401_Feet", "GCS_North_American_1983_HARN",
       kUsFoot, 6561666.666666666, 1640416.6666666665, -122, NAN},
      {102363, "NAD_1983_HARN_StatePlane_Kentucky_FIPS_1600", "GCS_North_American_1983_HARN", 1,
       1500000, 1000000, -85.75, NAN},
      {65161, "NAD_1983_StatePlane_Guam_FIPS_5400", "GCS_North_American_1983", 1, 50000, 50000,
       144.74875070555555, NAN},
      {26747, "NAD_1927_StatePlane_California_VII_FIPS_0407", "GCS_North_American_1927", kUsFoot,
       4186692.58, 4160926.74, -118.33333333333333, NAN},
      {26801, "NAD_Michigan_StatePlane_Michigan_East_Old_FIPS_2101", "GCS_North_American_Michigan",
       kUsFoot, 500000, 0, -83.66666666666667, 0.9999428571},
      {65062, "American_Samoa_1962_StatePlane_American_Samoa_FIPS_5300", "GCS_American_Samoa_1962",
       kUsFoot, 500000, 312234.65, -170, 1},
      {27700, "British_National_Grid", "GCS_OSGB_1936", 1, 400000, -100000, -2, 0.999601272},
      {27200, "GD_1949_New_Zealand_Map_Grid", "GCS_New_Zealand_1949", 1, 2510000, 6023150, 173,
       NAN},
      {29873, "Timbalai_1948_RSO_Borneo_Meters", "GCS_Timbalai_1948", 1, 0, 0, NAN, 0.99984},
  };
  for (const Case &c : cases) {
    KP_PROJCS pcs = kp_factory_projcs(c.code);
    ASSERT_NE(pcs, nullptr) << c.code;
    EXPECT_EQ(name_of(pcs), c.name);
    EXPECT_EQ(kp_projcs_status(pcs), KP_STATUS_PREDEFINED);
    char gcs[KP_NAME_SIZE];
    kp_geogcs_name(kp_projcs_geogcs(pcs), gcs);
    EXPECT_STREQ(gcs, c.geogcs) << c.code;
    EXPECT_DOUBLE_EQ(kp_unit_factor(kp_projcs_unit(pcs)), c.unit) << c.code;
    EXPECT_DOUBLE_EQ(slot(pcs, 0), c.fe) << c.code;
    EXPECT_DOUBLE_EQ(slot(pcs, 1), c.fn) << c.code;
    if (std::isnan(c.slot2))
      EXPECT_TRUE(std::isnan(slot(pcs, 2))) << c.code;
    else
      EXPECT_DOUBLE_EQ(slot(pcs, 2), c.slot2) << c.code;
    if (std::isnan(c.slot5))
      EXPECT_TRUE(std::isnan(slot(pcs, 5))) << c.code;
    else
      EXPECT_DOUBLE_EQ(slot(pcs, 5), c.slot5) << c.code;
    kp_projcs_del(pcs);
  }
}

// How many codes of a range build a system, by projection.
struct Counts {
  int tm = 0, lcc = 0, other = 0;
};

Counts count(std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
  Counts counts;
  for (const auto &[first, last] : ranges)
    for (int32_t code = first; code <= last; ++code) {
      KP_PROJCS pcs = kp_factory_projcs(code);
      if (pcs == nullptr)
        continue;
      // Retired codes of the ranges give a system of another code.
      if (kp_projcs_status(pcs) == KP_STATUS_DEPRECATED) {
        kp_projcs_del(pcs);
        continue;
      }
      const std::string projection = projection_of(pcs);
      if (projection == "Transverse_Mercator")
        ++counts.tm;
      else if (projection == "Lambert_Conformal_Conic")
        ++counts.lcc;
      else
        ++counts.other;
      kp_projcs_del(pcs);
    }
  return counts;
}

TEST(PredefinedSystems, StatePlaneFamilies)
{
  struct Case {
    Counts counts;
    int tm, lcc, other;
  };
  const Case cases[] = {
      // NAD 1927 and its neighbours
      {count({{3561, 3565}, {3991, 3992}, {26729, 26813}, {32001, 32060}, {65061, 65062}}), 62, 79,
       2},
      // NAD 1983 in metres
      {count({{26929, 26998}, {32100, 32161}, {65161, 65163}}), 54, 68, 2},
      // NAD 1983 in feet
      {count({{2222, 2289}, {2965, 2966}, {102629, 102766}}), 57, 80, 2},
      // NAD 1983 HARN
      {count({{2759, 2930}, {2967, 2968}, {102363, 102363}, {102461, 102465}}), 72, 106, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.counts.tm, c.tm);
    EXPECT_EQ(c.counts.lcc, c.lcc);
    EXPECT_EQ(c.counts.other, c.other);
  }
  EXPECT_EQ(kp_factory_projcs(26947), nullptr);
  EXPECT_EQ(kp_factory_projcs(2889), nullptr);
  EXPECT_EQ(kp_factory_projcs(0), nullptr);
}

} // namespace

} // namespace predefined_systems_test

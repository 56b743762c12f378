// Systems that the legacy projection file names whole: state plane zones,
// national grids and rectified skew orthomorphic systems, read and written.
#include "kp_catalogue.h"
#include "kp_prjfile.h"
#include "kpproj.h"

#include "catalogue/tests/object_names.h"
#include "core/tests/projcs_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace prj_named_systems_test
{

using kp::catalogue_tests::name_of;

namespace
{

KP_PROJCS read(const std::string &text, int32_t *status)
{
  *status = 99;
  KP_COORDSYS cs = kp_coordsys_from_prjstring(text.c_str(), status);
  EXPECT_TRUE(cs == nullptr || kp_projcs_p(cs)) << text;
  EXPECT_EQ(cs == nullptr, *status != KP_PRJ_OK) << text;
  return static_cast<KP_PROJCS>(cs);
}

std::string write(KP_COORDSYS cs)
{
  char buffer[4096] = "";
  int32_t status = 99;
  kp_coordsys_to_prjstring(cs, nullptr, buffer, sizeof buffer, &status);
  EXPECT_EQ(status, KP_PRJ_OK);
  return buffer;
}

std::string state_plane(const std::string &keys)
{
  return "PROJECTION STATEPLANE\n" + keys;
}

TEST(PrjStatePlane, ZonesDatumsAndUnits)
{
  constexpr double kUsFoot = 0.30480060960121924;
  struct Case {
    std::string keys;
    const char *name;
    double unit;
    double false_easting;
  };
  const Case cases[] = {
      {"ZONE 3101\nDATUM NAD83\nUNITS METERS\n", "NAD_1983_StatePlane_Alabama_East_FIPS_0101", 1.0,
       200000},
      {"FIPSZONE 0101\nDATUM NAD83\nUNITS METERS\n", "NAD_1983_StatePlane_Alabama_East_FIPS_0101",
       1.0, 200000},
      {"ZONE 0\nFIPSZONE 101\nDATUM NAD83\nUNITS METERS\n",
       "NAD_1983_StatePlane_Alabama_East_FIPS_0101", 1.0, 200000},
      {"ZONE 3101\nDATUM NAD27\nUNITS FEET /* never closed\n",
       "NAD_1927_StatePlane_Alabama_East_FIPS_0101", kUsFoot, 500000},
      {"ZONE 3101\nDATUM NAD27\nUNITS METERS\n",
       "NAD_1927_StatePlane_Alabama_East_FIPS_0101_Meters", 1.0, 500000 * 0.3048006096012192},
      {"FIPSZONE 101\nDATUM NAD83\nUNITS FEET\n", "NAD_1983_StatePlane_Alabama_East_FIPS_0101_Feet",
       kUsFoot, 656166.6666666665},
      {"FIPSZONE 201\nDATUM NAD83\nUNITS 3.280839895013123\n",
       "NAD_1983_StatePlane_Arizona_East_FIPS_0201_Feet_Intl", 0.3048, 213360 / 0.3048},
      {"FIPSZONE 101\nDATUM HPGN\nUNITS METERS\n",
       "NAD_1983_HARN_StatePlane_Alabama_East_FIPS_0101", 1.0, 200000},
      {"FIPSZONE 101\nDATUM NAD83\nUNITS 2\n",
       "NAD_1983_StatePlane_Alabama_East_FIPS_0101_AltUnits", 0.5, 400000},
      {"FIPSZONE 101\nDATUM NAD83\nUNITS METERS\nXSHIFT 1000\n",
       "NAD_1983_StatePlane_Alabama_East_FIPS_0101_Shifted", 1.0, 201000},
      {"FIPSZONE 5300\nDATUM NAD27\nUNITS FEET\n",
       "American_Samoa_1962_StatePlane_American_Samoa_FIPS_5300", kUsFoot, 500000},
  };
  for (const Case &c : cases) {
    int32_t status;
    KP_PROJCS pcs = read(state_plane(c.keys), &status);
    ASSERT_EQ(status, KP_PRJ_OK) << c.keys;
    EXPECT_EQ(name_of(pcs), c.name);
    EXPECT_DOUBLE_EQ(kp_unit_factor(kp_projcs_unit(pcs)), c.unit) << c.keys;
    EXPECT_DOUBLE_EQ(slot(pcs, 0), c.false_easting) << c.keys;
    kp_projcs_del(pcs);
  }
}

TEST(PrjStatePlane, Failures)
{
  struct Case {
    std::string keys;
    int32_t status;
  };
  const Case cases[] = {
      {"FIPSZONE 0301\nDATUM HPGN\nUNITS METERS\n", KP_PRJ_BAD_DATUM},
      {"FIPSZONE 0407\nDATUM NAD83\nUNITS METERS\n", KP_PRJ_BAD_DATUM},
      {"FIPSZONE 0407\nDATUM HPGN\nUNITS FEET\n", KP_PRJ_BAD_DATUM},
      {"FIPSZONE 101\nDATUM WGS84\nUNITS METERS\n", KP_PRJ_BAD_DATUM},
      {"FIPSZONE 9999\nDATUM WGS84\nUNITS METERS\n", KP_PRJ_BAD_DATUM},
      {"FIPSZONE 101\nDATUM NAD83\n", KP_PRJ_BAD_UNITS},
      {"FIPSZONE 101\nDATUM NAD83\nUNITS -1\n", KP_PRJ_BAD_UNITS},
      {"DATUM NAD83\nUNITS METERS\n", KP_PRJ_BAD_ZONE},
      {"FIPSZONE 2101\nDATUM NAD27\nUNITS FEET\n", KP_PRJ_BAD_ZONE},
      {"ZONE 3102\nDATUM NAD27\nUNITS FEET\n", KP_PRJ_BAD_ZONE},
  };
  for (const Case &c : cases) {
    int32_t status;
    EXPECT_EQ(read(state_plane(c.keys), &status), nullptr);
    EXPECT_EQ(status, c.status) << c.keys;
  }
}

TEST(PrjStatePlane, WrittenWithItsFipsZone)
{
  struct Case {
    int32_t code;
    const char *text;
  };
  const Case cases[] = {
      {26929,
       "Projection    STATEPLANE\nFipszone      101\nDatum         NAD83\nSpheroid      GRS80\n"
       "Units         METERS\nZunits        NO\nXshift        0.0\nYshift        0.0\n"
       "Parameters    \n"},
      {102629,
       "Projection    STATEPLANE\nFipszone      101\nDatum         NAD83\nSpheroid      GRS80\n"
       "Units         FEET\nZunits        NO\nXshift        0.0\nYshift        0.0\n"
       "Parameters    \n"},
      {2867,
       "Projection    STATEPLANE\nFipszone      201\nDatum         HPGN\nSpheroid      GRS80\n"
       "Units         3.280839895013123\nZunits        NO\nXshift        0.0\n"
       "Yshift        0.0\nParameters    \n"},
      {26731, "Projection    STATEPLANE\nFipszone      5001\nDatum         NAD27\n"
              "Spheroid      CLARKE1866\nUnits         FEET\nZunits        NO\nXshift        0.0\n"
              "Yshift        0.0\nParameters    \n"},
      {26811,
       "Projection    STATEPLANE\nFipszone      2111\nDatum         NAD27\nUnits         FEET\n"
       "Zunits        NO\nXshift        0.0\nYshift        0.0\n"
       "Parameters    6378450.047  6356826.620026\n"},
  };
  for (const Case &c : cases) {
    KP_PROJCS pcs = kp_factory_projcs(c.code);
    ASSERT_NE(pcs, nullptr) << c.code;
    EXPECT_EQ(write(pcs), c.text) << c.code;
    kp_projcs_del(pcs);
  }
}

TEST(PrjStatePlane, WrittenZonesReadBackEqual)
{
  for (const int32_t code : {26929, 102648, 2759, 26747, 32161, 26931, 26761}) {
    KP_PROJCS pcs = kp_factory_projcs(code);
    int32_t status;
    KP_PROJCS back = read(write(pcs), &status);
    EXPECT_EQ(status, KP_PRJ_OK) << code;
    EXPECT_TRUE(kp_projcs_eq(pcs, back)) << code;
    kp_projcs_del(back);
    kp_projcs_del(pcs);
  }
  // A shifted zone is no catalogue system: it is written with its projection.
  int32_t status;
  KP_PROJCS shifted =
      read(state_plane("ZONE 3101\nDATUM NAD83\nUNITS METERS\nYSHIFT 5\n"), &status);
  EXPECT_EQ(write(shifted).rfind("Projection    TRANSVERSE\n", 0), 0u);
  kp_projcs_del(shifted);
}

TEST(PrjFixedSystems, ReadAndWritten)
{
  struct Case {
    const char *file;
    int32_t code;
    const char *text;
  };
  const Case cases[] = {
      {"PROJECTION GREATBRITAIN_GRID\nDATUM XYZ\n", 27700,
       "Projection    GREATBRITAIN_GRID\nDatum         OGB\nSpheroid      AIRY\n"
       "Units         METERS\nZunits        NO\nXshift        0.0\nYshift        0.0\n"
       "Parameters    \n"},
      {"PROJECTION NEWZEALAND_GRID\nUNITS METERS\n", 27200,
       "Projection    NEWZEALAND_GRID\nDatum         GEO\nSpheroid      INT1909\n"
       "Units         METERS\nZunits        NO\nXshift        0.0\nYshift        0.0\n"
       "Parameters    \n"},
      {"PROJECTION RSO\nUNITS METERS\nPARAMETERS\n1\n", 29873,
       "Projection    RSO\nUnits         METERS\nZunits        NO\nParameters    \n"
       " 1 Enter: Brunei (1) or Malaysia(2)\n"},
  };
  for (const Case &c : cases) {
    KP_PROJCS fixed = kp_factory_projcs(c.code);
    int32_t status;
    KP_PROJCS pcs = read(c.file, &status);
    EXPECT_EQ(status, KP_PRJ_OK) << c.file;
    EXPECT_TRUE(kp_projcs_eq(pcs, fixed)) << c.file;
    EXPECT_EQ(write(pcs), c.text);
    kp_projcs_del(pcs);
    kp_projcs_del(fixed);
  }
}

TEST(PrjFixedSystems, RectifiedSkewOrthomorphicUnits)
{
  struct Case {
    const char *file;
    const char *name;
    double unit;
    double false_easting;
    double longitude;
  };
  const Case cases[] = {
      {"PROJECTION RSO\nUNITS FEET\nPARAMETERS\n1\n", "Timbalai_1948_RSO_Borneo_US_Feet",
       0.30480060960121924, 0, 115},
      {"PROJECTION RSO\nUNITS 2\nPARAMETERS\n1\n", "Timbalai_1948_RSO_Borneo_AltUnits", 0.5, 0,
       115},
      {"PROJECTION RSO\nUNITS METERS\nPARAMETERS\n2\n", "Everest_Modified_1969_RSO_Malaya_Meters",
       1, 804670.24, 102.25},
      {"PROJECTION RSO\nUNITS FEET\nPARAMETERS\n2\n", "Everest_Modified_1969_RSO_Malaya_US_Feet",
       0.30480060960121924, 2639988.945733333, 102.25},
      {"PROJECTION RSO\nUNITS 2\nPARAMETERS\n2\n", "Everest_Modified_1969_RSO_Malaya_AltUnits", 0.5,
       1609340.48, 102.25},
  };
  for (const Case &c : cases) {
    int32_t status;
    KP_PROJCS pcs = read(c.file, &status);
    ASSERT_EQ(status, KP_PRJ_OK) << c.file;
    EXPECT_EQ(name_of(pcs), c.name);
    EXPECT_DOUBLE_EQ(kp_unit_factor(kp_projcs_unit(pcs)), c.unit) << c.file;
    EXPECT_DOUBLE_EQ(slot(pcs, 0), c.false_easting) << c.file;
    EXPECT_DOUBLE_EQ(slot(pcs, 10), c.longitude) << c.file;
    kp_projcs_del(pcs);
  }
  int32_t status;
  EXPECT_EQ(read("PROJECTION RSO\nUNITS METERS\nPARAMETERS\n3\n", &status), nullptr);
  EXPECT_EQ(status, KP_PRJ_BAD_RSO_TYPE);
  EXPECT_EQ(read("PROJECTION RSO\nPARAMETERS\n1\n", &status), nullptr);
  EXPECT_EQ(status, KP_PRJ_BAD_UNITS);
}

TEST(PrjFixedSystems, AssumedGeographicWritesNoDatumWord)
{
  KP_GEOGCS assumed = kp_factory_geogcs(104000);
  EXPECT_EQ(write(assumed), "Projection    GEOGRAPHIC\nSpheroid      CLARKE1866\nUnits         DD\n"
                            "Zunits        NO\nParameters    \n");
  KP_GEOGCS nad27 = kp_factory_geogcs(4267);
  EXPECT_NE(write(nad27).find("Datum         NAD27\nSpheroid      CLARKE1866\n"),
            std::string::npos);
  kp_geogcs_del(assumed);
  kp_geogcs_del(nad27);
}

} // namespace

} // namespace prj_named_systems_test

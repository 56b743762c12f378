// The UTM systems of the transverse Mercator family: zone families by rule,
// single rows, misses, the shared clean-up, lists and a projected point.
#include "catalogue/catalogue_rows.h"
#include "catalogue/projcs_build.h"
#include "catalogue/tests/object_names.h"
#include "kp_catalogue.h"
#include "kp_projections.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include "vlm_build_paths.h"

namespace utm_factory_test
{

namespace
{

using kp::catalogue_tests::name_of;

struct UtmCase {
  int32_t code;
  const char *name;
  int32_t geogcs;
  double central_meridian;
  double false_easting;
  double false_northing;
  int32_t unit;
};

// The five filled slots, every other slot empty, and the components built
// through their factories.
void expect_system(KP_PROJCS pcs, const UtmCase &c)
{
  ASSERT_NE(pcs, nullptr) << c.code;
  EXPECT_EQ(name_of(pcs), c.name);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  const double expected[KP_PARAMETER_SLOTS] = {
      c.false_easting, c.false_northing, c.central_meridian, 0, 0, 0.9996, 0.0};
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot) {
    const bool filled = slot <= 2 || slot == 5 || slot == 6;
    ASSERT_EQ(slots[slot] != nullptr, filled) << c.code << " slot " << slot;
    if (filled) {
      EXPECT_EQ(kp_parameter_value(slots[slot]), expected[slot]) << c.code << " slot " << slot;
    }
  }
  char projection[KP_NAME_SIZE];
  kp_projection_name(kp_projcs_projection(pcs), projection);
  EXPECT_STREQ(projection, "Transverse_Mercator");
  KP_GEOGCS gcs = kp_factory_geogcs(c.geogcs);
  EXPECT_TRUE(kp_geogcs_eq(kp_projcs_geogcs(pcs), gcs)) << c.code;
  kp_geogcs_del(gcs);
  EXPECT_EQ(kp_factory_code(kp_projcs_unit(pcs)), c.unit) << c.code;
}

TEST(UtmSystems, TellingRows)
{
  const UtmCase cases[] = {
      {32601, "WGS_1984_UTM_Zone_1N", 4326, -177, 500000, 0, 9001},
      {32605, "WGS_1984_UTM_Zone_5N", 4326, -153, 500000, 0, 9001},
      {32630, "WGS_1984_UTM_Zone_30N", 4326, -3, 500000, 0, 9001},
      {32631, "WGS_1984_UTM_Zone_31N", 4326, 3, 500000, 0, 9001},
      {32660, "WGS_1984_UTM_Zone_60N", 4326, 177, 500000, 0, 9001},
      {32760, "WGS_1984_UTM_Zone_60S", 4326, 177, 500000, 10000000, 9001},
      {26903, "NAD_1983_UTM_Zone_3N", 4269, -165, 500000, 0, 9001},
      {102124, "NAD_1927_UTM_Zone_1N", 4267, -177, 500000, 0, 9001},
      {102127, "NAD_1927_UTM_Zone_60N", 4267, 177, 500000, 0, 9001},
      {28355, "GDA_1994_MGA_Zone_55", 4283, 147, 500000, 10000000, 9001},
      {2201, "REGVEN_UTM_Zone_18", 4189, -75, 500000, 0, 9001},
      {2148, "NAD_1983_CSRS98_UTM_Zone_21N", 4140, -57, 500000, 0, 9001},
      {2149, "NAD_1983_CSRS98_UTM_Zone_18N", 4140, -75, 500000, 0, 9001},
      {2150, "NAD_1983_CSRS98_UTM_Zone_17N", 4140, -81, 500000, 0, 9001},
      {2151, "NAD_1983_CSRS98_UTM_Zone_13N", 4140, -105, 500000, 0, 9001},
      {2152, "NAD_1983_CSRS98_UTM_Zone_12N", 4140, -111, 500000, 0, 9001},
      {2153, "NAD_1983_CSRS98_UTM_Zone_11N", 4140, -117, 500000, 0, 9001},
      {32074, "NAD_1927_BLM_Zone_14N", 4267, -99, 1640416.6666666667, 0, 9003},
      {2084, "Hito_XVIII_1963_UTM_19S", 4254, -69, 500000, 10000000, 9001},
      {3006, "SWEREF99_TM", 4619, 15, 500000, 0, 9001},
      {22332, "Carthage_UTM_Zone_32N", 37223, 9, 500000, 0, 9001},
      {102139, "EUREF_FIN_TM35FIN", 104129, 27, 500000, 0, 9001},
  };
  for (const UtmCase &c : cases) {
    KP_PROJCS built = kp_factory_projcs_utm(c.code);
    expect_system(built, c);
    EXPECT_EQ(kp_projcs_status(built), KP_STATUS_BUILT);
    kp_projcs_del(built);
    KP_PROJCS predefined = kp_factory_projcs(c.code);
    EXPECT_EQ(kp_projcs_status(predefined), KP_STATUS_PREDEFINED);
    kp_projcs_del(predefined);
  }
}

TEST(UtmSystems, MissesGiveNull)
{
  // Zone 0 and 61, and the neighbours of runs.
  for (int32_t code : {32600, 32700, 26702, 26723, 26902, 26924, 32199, 31490, 103539, 0, -1}) {
    EXPECT_EQ(kp_factory_projcs_utm(code), nullptr) << code;
    EXPECT_EQ(kp_factory_projcs(code), nullptr) << code;
  }
  // Neighbours that other steps of the chain build: miscellaneous systems
  // (the polar zones, a Michigan system) and a retired code (now 2326).
  for (int32_t code : {2036, 32661, 32761, 102123, 102140})
    EXPECT_EQ(kp_factory_projcs_utm(code), nullptr) << code;
}

TEST(UtmSystems, TableShape)
{
  // UTM zones, then the other rules' zones; single rows without the five
  // unsourced ones.
  int32_t utm_rows = 0;
  int32_t zone_rows = 0;
  for (const kp::catalogue::TmZoneRun &run : kp::catalogue::tm_zone_runs) {
    const int32_t rows = run.last_code - run.first_code + 1;
    zone_rows += rows;
    if (run.rule == kp::catalogue::ZoneRule::utm)
      utm_rows += rows;
  }
  EXPECT_EQ(utm_rows, 563);
  EXPECT_EQ(zone_rows, 563 + 680);
  EXPECT_EQ(kp::catalogue::tm_rows.size(), 79u + 13u + 204u - 5u);

  // Every projected family: this one, the 267 miscellaneous systems (41
  // unsourced), the 584 state plane systems and the 332 county systems (of
  // which 14 have values and parts that build).
  int32_t count = 0;
  int32_t *codes = kp_factory_projcs_codelist(&count);
  EXPECT_EQ(count, 267 + 1539 + 17 + 584 + 332); // the Indonesian 1974 zones have two names
  kp_factory_codelist_del(codes);

  KP_TABLE_ENTRY *table = kp_predefined_projcs(&count);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(count, 267 - 41 + 1539 - 5 + 584 + 14);
  for (int32_t i = 1; i < count; ++i)
    EXPECT_LE(kp_strcmp_ci(table[i - 1].name, table[i].name), 0) << table[i].name;
  kp_table_del(table);
}

TEST(UtmSystems, ReverseLookup)
{
  for (int32_t code : {32633, 2151, 32074, 102126, 3006}) {
    KP_PROJCS pcs = kp_factory_projcs(code);
    EXPECT_EQ(kp_factory_code(pcs), code);
    kp_projcs_del(pcs);
  }
}

TEST(UtmSystems, DiscardFreesTheSystemOrItsParts)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  slots[0] = kp_factory_parameter(100001);
  slots[15] = kp_factory_parameter(100047);
  kp::catalogue::kp_factory_projcs_discard(kp_factory_projection(43006), kp_factory_geogcs(4326),
                                           kp_factory_unit(9001), nullptr, slots);

  // With a system only the system goes; the unit passed beside it stays.
  KP_UNIT unit = kp_factory_unit(9001);
  kp::catalogue::kp_factory_projcs_discard(nullptr, nullptr, unit, kp_factory_projcs(32633), slots);
  EXPECT_EQ(kp_unit_factor(unit), 1.0);
  kp_unit_del(unit);
  // Leak and double-free checks of the sanitizers decide the rest.
}

// WGS 84 UTM zone 33N against the exact transverse Mercator values of the
// projection tests' fixture (central meridian 15, scale 0.9996, no false
// origin), within the zone and 3 degrees beyond.
TEST(UtmSystems, ProjectsLikeTheExactProjection)
{
  std::ifstream in(std::string(vlm_build::source_dir) +
                   "/projection/projections/tests/data/tm_reference.txt");
  std::string line;
  bool wgs84 = false;
  int32_t checked = 0;
  KP_PROJCS pcs = kp_factory_projcs(32633);
  ASSERT_NE(pcs, nullptr);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    if (tag == "system") {
      std::string name;
      fields >> name;
      wgs84 = name == "wgs84";
      continue;
    }
    double lat = 0, lon = 0, x = 0, y = 0;
    if (tag != "point" || !wgs84 || !(fields >> lat >> lon >> x >> y))
      continue;
    double point[2] = {lon, lat};
    ASSERT_EQ(kp_geog_to_proj(pcs, 1, point), 1);
    EXPECT_NEAR(point[0], x + 500000.0, 1e-3) << lat << " " << lon;
    EXPECT_NEAR(point[1], y, 1e-3) << lat << " " << lon;
    ++checked;
  }
  kp_projcs_del(pcs);
  EXPECT_EQ(checked, 122);
}

} // namespace

} // namespace utm_factory_test

// Symbolic code names, their tables and the code lists drawn from them.
#include "catalogue/catalogue_rows.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace symbolic_names_test
{

namespace
{

TEST(SymbolicNames, Lookup)
{
  struct Case {
    const char *name;
    int32_t code;
  };
  const Case cases[] = {
      {"KP_D_WGS_1984", 6326},
      {"KP_U_METER", 9001},
      {"KP_PRJ_ROBINSON_KV", 43057},
      {"KP_S_XT_MARS_2000", 107905},
      {"KP_S_XT_VENUS_1985", 107901},
      {"KP_S_GRS_1980_ADJ_MN_ANOKA", 107700},
      {"KP_S_EVEREST_MOD", 7018},
      {"KP_S_SPHERE_KV", 107008},
      {"KP_D_DABOLA", 6155},
      {"KP_D_DABOLA_1981", 6155},
      {"KP_D_XT_JANUS_2000", 107934},
      {"KP_D_NAD_1927", 6267},
      {"KP_D_CH1903_PLUS", 6150},
      {"KP_D_NAD_1983_HARN_ADJ_MN_ST_LOUIS_C", 106768},
      {"KP_D_NAD_1983_HARN_ADJ_WI_KW_MT_SG", 106858},
      {"KP_PM_REFERENCE", 108900},
      {"KP_U_KM150", 109031},
      {"KP_PAR_NAME_DATASET", 100047},
      {"KP_MTH_BURSA_WOLF", 109607},
      {"KP_MTH_NTV2", 9615},
      {"KP_GCS_WGS_1984", 4326},
      {"KP_GCS_NAD_1983_HARN_ADJ_WI_CL", 104807},
      {"KP_GCS_NAD_1983_HARN_ADJ_WI_WK", 104867},
      {"KP_GCS_XT_DEIMOS_2000", 104906},
      {"KP_GCS_XT_JANUS_2000", 104934},
      {"KP_GCS_DABOLA", 4155},
      {"KP_GCS_DABOLA_1981", 4155},
      {"KP_PCS_WGS_1984_UTM_1N", 32601},
      {"KP_PCS_GDA_1994_MGA_48", 28348},
      {"KP_PCS_ID_1974_UTM_46N", 23846},
      {"KP_PCS_INDONESIAN_1974_UTM_46N", 23846},
      {"KP_PCS_REGVEN_UTM_18N", 2201},
      {"KP_PCS_NAD_1983_CSRS98_UTM_18N", 2149},
      {"KP_PCS_DATUM_73_UTM_ZONE_29N", 27429},
      // Not names of the tables.
      {"kp_d_wgs_1984", 0},
      {"KP_D_WGS_1984 ", 0},
      {"KP_D_", 0},
      {"KP_D_NORTH_AMERICAN_1927", 0},
      {"KP_X_WGS_1984", 0},
      {"", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(kp_defstring_to_int(c.name), c.code) << c.name;
  EXPECT_EQ(kp_defstring_to_int(nullptr), 0);
}

TEST(SymbolicNames, EveryTableIsSortedByBytesWithoutRepeats)
{
  const std::set<std::string> expected_prefixes = {"KP_PCS_", "KP_S_",  "KP_PAR_", "KP_GCS_",
                                                   "KP_GT_",  "KP_D_",  "KP_PM_",  "KP_U_",
                                                   "KP_MTH_", "KP_PRJ_"};
  std::set<std::string> prefixes;
  for (const kp::catalogue::SymbolicTable &table : kp::catalogue::symbolic_tables) {
    prefixes.insert(table.prefix);
    for (size_t i = 0; i < table.rows.size(); ++i) {
      EXPECT_EQ(std::strncmp(table.rows[i].name, table.prefix, std::strlen(table.prefix)), 0)
          << table.rows[i].name;
      if (i > 0) {
        EXPECT_LT(std::strcmp(table.rows[i - 1].name, table.rows[i].name), 0) << table.rows[i].name;
      }
    }
  }
  EXPECT_EQ(prefixes, expected_prefixes);
}

TEST(CodeLists, CountsAndOrder)
{
  struct Case {
    int32_t *(*list)(int32_t *);
    int32_t count;
    int32_t first;
  };
  const Case cases[] = {
      {kp_factory_datum_codelist, 588, 6143},        // KP_D_ABIDJAN_1987
      {kp_factory_geogcs_codelist, 628, 4143},       // KP_GCS_ABIDJAN_1987
      {kp_factory_projcs_codelist, 2739, 2165},      // KP_PCS_ABIDJAN_1987_TM_5_NW
      {kp_factory_spheroid_codelist, 269, 7001},     // KP_S_AIRY_1830
      {kp_factory_primem_codelist, 14, 8912},        // KP_PM_ATHENS
      {kp_factory_projection_codelist, 58, 43043},   // KP_PRJ_AITOFF
      {kp_factory_parameter_codelist, 33, 100004},   // KP_PAR_AZIMUTH
      {kp_factory_method_codelist, 11, 109607},      // KP_MTH_BURSA_WOLF
      {kp_factory_angular_unit_codelist, 10, 9102},  // KP_U_DEGREE
      {kp_factory_linear_unit_codelist, 44, 109003}, // KP_U_CHAIN
  };
  for (const Case &c : cases) {
    int32_t count = -1;
    int32_t *codes = c.list(&count);
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(codes[0], c.first);
    kp_factory_codelist_del(codes);
  }
  EXPECT_EQ(kp_factory_datum_codelist(nullptr), nullptr);
  kp_factory_codelist_del(nullptr);
}

TEST(CodeLists, UnitListsSplitTheUnitTableByRange)
{
  int32_t angular_count = 0;
  int32_t linear_count = 0;
  int32_t *angular = kp_factory_angular_unit_codelist(&angular_count);
  int32_t *linear = kp_factory_linear_unit_codelist(&linear_count);
  for (int32_t i = 0; i < angular_count; ++i)
    EXPECT_TRUE(angular[i] >= 9100 && angular[i] <= 9199) << angular[i];
  for (int32_t i = 0; i < linear_count; ++i)
    EXPECT_TRUE((linear[i] >= 9000 && linear[i] <= 9099) ||
                (linear[i] >= 109000 && linear[i] <= 109099))
        << linear[i];
  kp_factory_codelist_del(angular);
  kp_factory_codelist_del(linear);
}

} // namespace

} // namespace symbolic_names_test

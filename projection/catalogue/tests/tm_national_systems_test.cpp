// The Gauss-Kruger, MTM and national zone families and the single national
// grids of the transverse Mercator family: every value of telling rows, the
// rules' wrap and gaps, names, units and symbolic names.
#include "catalogue/tests/object_names.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tm_national_systems_test
{

namespace
{

using kp::catalogue_tests::name_of;

struct TmCase {
  int32_t code;
  const char *name;
  int32_t geogcs;
  int32_t projection;
  int32_t unit;
  double central_meridian;
  double latitude_of_origin;
  double scale_factor;
  double false_easting;
  double false_northing;
};

// Angles given to ten decimals compare within 1e-9 degrees; lengths exactly.
void expect_tm(const TmCase &c)
{
  KP_PROJCS pcs = kp_factory_projcs(c.code);
  ASSERT_NE(pcs, nullptr) << c.code;
  EXPECT_EQ(name_of(pcs), c.name);
  EXPECT_EQ(kp_factory_code(kp_projcs_projection(pcs)), c.projection) << c.code;
  EXPECT_EQ(kp_factory_code(kp_projcs_geogcs(pcs)), c.geogcs) << c.code;
  EXPECT_EQ(kp_factory_code(kp_projcs_unit(pcs)), c.unit) << c.code;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot) {
    const bool filled = slot <= 2 || slot == 5 || slot == 6;
    ASSERT_EQ(slots[slot] != nullptr, filled) << c.code << " slot " << slot;
  }
  EXPECT_EQ(kp_parameter_value(slots[0]), c.false_easting) << c.code;
  EXPECT_EQ(kp_parameter_value(slots[1]), c.false_northing) << c.code;
  EXPECT_NEAR(kp_parameter_value(slots[2]), c.central_meridian, 1e-9) << c.code;
  EXPECT_EQ(kp_parameter_value(slots[5]), c.scale_factor) << c.code;
  EXPECT_NEAR(kp_parameter_value(slots[6]), c.latitude_of_origin, 1e-9) << c.code;
  kp_projcs_del(pcs);
}

TEST(TmNationalSystems, ZoneFamilies)
{
  const TmCase cases[] = {
      {28404, "Pulkovo_1942_GK_Zone_4", 4284, 43005, 9001, 21, 0, 1, 4500000, 0},
      {28464, "Pulkovo_1942_GK_Zone_4N", 4284, 43005, 9001, 21, 0, 1, 500000, 0},
      {28431, "Pulkovo_1942_GK_Zone_31", 4284, 43005, 9001, -177, 0, 1, 31500000, 0},
      {28430, "Pulkovo_1942_GK_Zone_30", 4284, 43005, 9001, 177, 0, 1, 30500000, 0},
      {28432, "Pulkovo_1942_GK_Zone_32", 4284, 43005, 9001, -171, 0, 1, 32500000, 0},
      {2694, "Pulkovo_1995_3_Degree_GK_Zone_60", 4200, 43005, 9001, 180, 0, 1, 60500000, 0},
      {2577, "Pulkovo_1942_3_Degree_GK_Zone_60", 4284, 43005, 9001, 180, 0, 1, 60500000, 0},
      {2578, "Pulkovo_1942_3_Degree_GK_Zone_61", 4284, 43005, 9001, -177, 0, 1, 61500000, 0},
      {2581, "Pulkovo_1942_3_Degree_GK_Zone_64", 4284, 43005, 9001, -168, 0, 1, 64500000, 0},
      {2551, "Pulkovo_1942_3_Degree_GK_Zone_34", 4284, 43005, 9001, 102, 0, 1, 34500000, 0},
      {2754, "Pulkovo_1995_3_Degree_GK_CM_180E", 4200, 43005, 9001, 180, 0, 1, 500000, 0},
      {2738, "Pulkovo_1995_3_Degree_GK_CM_132E", 4200, 43005, 9001, 132, 0, 1, 500000, 0},
      {2601, "Pulkovo_1942_3_Degree_GK_CM_75E", 4284, 43005, 9001, 75, 0, 1, 500000, 0},
      {2636, "Pulkovo_1942_3_Degree_GK_CM_180E", 4284, 43005, 9001, 180, 0, 1, 500000, 0},
      {2637, "Pulkovo_1942_3_Degree_GK_CM_177W", 4284, 43005, 9001, -177, 0, 1, 500000, 0},
      {2640, "Pulkovo_1942_3_Degree_GK_CM_168W", 4284, 43005, 9001, -168, 0, 1, 500000, 0},
      {2348, "Xian_1980_GK_CM_135E", 4610, 43005, 9001, 135, 0, 1, 500000, 0},
      {32191, "NAD_1983_MTM_11", 4269, 43006, 9001, -82.5, 0, 0.9999, 304800, 0},
      {32192, "NAD_1983_MTM_12", 4269, 43006, 9001, -81, 0, 0.9999, 304800, 0},
      {2147, "NAD_1983_CRS98_MTM_10", 4140, 43006, 9001, -79.5, 0, 0.9999, 304800, 0},
      {2068, "ELD_1979_Libya_5", 4159, 43006, 9001, 9, 0, 0.9999, 200000, 0},
      {2391, "Finland_Zone_1", 4123, 43005, 9001, 21, 0, 1, 1500000, 0},
      {22191, "Argentina_Zone_1", 4221, 43006, 9001, -72, -90, 1, 1500000, 0},
      {22197, "Argentina_Zone_7", 4221, 43006, 9001, -54, -90, 1, 7500000, 0},
      {30163, "Japan_Zone_3", 4301, 43006, 9001, 132.1666666667, 36, 0.9999, 0, 0},
      {2461, "JGD_2000_Japan_Zone_19", 4612, 43006, 9001, 154, 26, 0.9999, 0, 0},
      {27391, "NGO_1948_Oslo_Norway_Zone_1", 4817, 43006, 9001, -4.6666666667, 58, 1, 0, 0},
      {102101, "NGO_1948_Norway_Zone_1", 4273, 43006, 9001, 6.05625, 58, 1, 0, 0},
      {102107, "NGO_1948_Norway_Zone_7", 4273, 43006, 9001, 24.8895833333, 58, 1, 0, 0},
      {102072, "AGD_1966_ISG_54_2", 4202, 43006, 9001, 141, 0, 0.99994, 300000, 5000000},
      {102079, "AGD_1966_ISG_56_3", 4202, 43006, 9001, 155, 0, 0.99994, 300000, 5000000},
      {25393, "Philippines_Zone_III", 4253, 43006, 9001, 121, 0, 0.99995, 500000, 0},
      {25395, "Philippines_Zone_V", 4253, 43006, 9001, 125, 0, 0.99995, 500000, 0},
      {31284, "MGI_M28", 4312, 43006, 9001, 10.3333333333, 0, 1, 150000, 0},
      {31286, "MGI_M34", 4312, 43006, 9001, 16.3333333333, 0, 1, 750000, 0},
      {102180, "NAD_1927_3TM_111", 4267, 43006, 9001, -111, 0, 0.9999, 0, 0},
      {102189, "NAD_1983_3TM_120", 4269, 43006, 9001, -120, 0, 0.9999, 0, 0},
      {2176, "ETRS_1989_Poland_CS2000_Zone_5", 4258, 43006, 9001, 15, 0, 0.999923, 5500000, 0},
      {102198, "UWPP_2000_PAS_8", 104258, 43005, 9001, 24, 0, 0.999923, 8500000, 0},
      {2009, "NAD_1927_CGQ77_MTM_3_SCoPQ", 4609, 43006, 9001, -58.5, 0, 0.9999, 304800, 0},
  };
  for (const TmCase &c : cases)
    expect_tm(c);
}

TEST(TmNationalSystems, SingleRows)
{
  const TmCase cases[] = {
      {2139, "NAD_1983_CSRS98_MTM_2_SCoPQ", 4140, 43006, 9001, -55.5, 0, 0.9999, 304800, 0},
      {32081, "NAD_1927_MTM_1", 4267, 43006, 9001, -53, 0, 0.9999, 304800, 0},
      {2294, "ATS_1977_MTM_4_Nova_Scotia", 4122, 43006, 9001, -61.5, 0, 0.9999, 4500000, 0},
      {31461, "DHDN_3_Degree_Gauss_Zone_1", 4314, 43005, 9001, 3, 0, 1, 1500000, 0},
      {2462, "Albanian_1987_GK_Zone_4", 4191, 43005, 9001, 21, 0, 1, 4500000, 0},
      {102104, "NGO_1948_Norway_Zone_4", 4273, 43006, 9001, 13.2229166667, 58, 1, 0, 0},
      {102108, "NGO_1948_Norway_Zone_8", 4273, 43006, 9001, 29.05625, 58, 1, 0, 0},
      {27700, "British_National_Grid", 4277, 43006, 9001, -2, 49, 0.999601272, 400000, -100000},
      {2193, "NZGD_2000_New_Zealand_Transverse_Mercator", 4167, 43006, 9001, 173, 0, 0.9996,
       1600000, 10000000},
      {2157, "IRENET95_Irish_Transverse_Mercator", 4173, 43006, 9001, -8, 53.5, 0.99982, 600000,
       750000},
      {2136, "Accra_Ghana_Grid", 4168, 43006, 9094, -1, 4.666666666666667, 0.99975, 900000, 0},
      {27291, "New_Zealand_North_Island", 4272, 43006, 9040, 175.5, -39, 1, 300000, 400000},
      {102064, "Kandawala_Ceylon_Belt_Indian_Yards_1937", 4244, 43006, 9085, 80.77171111111112,
       7.000480277777778, 1, 176000, 176000},
      {102063, "Kandawala_Ceylon_Belt_Meters", 4244, 43006, 9001, 80.77171111111112,
       7.000480277777778, 1, 160933.56048000001, 160933.56048000001},
      {2105, "NZGD_2000_Mount_Eden_Circuit", 4167, 43006, 9001, 174.76416666666665,
       -36.87972222222222, 0.9999, 400000, 800000},
      {27232, "NZGD_1949_Bluff_Circuit", 4272, 43006, 9001, 168.342872, -46.60000961111111, 1,
       300002.66, 699999.58},
      {20790, "Portuguese_National_Grid", 4803, 43006, 9001, 1, 39.666666666666664, 1, 200000,
       300000},
      {30800, "Swedish_National_Grid", 4814, 43006, 9001, -2.25, 0, 1, 1500000, 0},
      {102161, "Datum_73_Hayford_Gauss_IPCC", 4274, 43006, 9001, -8.131906111111112,
       39.666666666666664, 1, 180.598, -86.99},
      {3058, "Helle_1954_Jan_Mayen_Grid", 4660, 43006, 9001, -8.5, 0, 1, 50000, -7800000},
      {24891, "Peru_West_Zone", 4248, 43006, 9001, -80.5, -6, 0.99983008, 222000, 1426834.743},
      {102605, "NAD_1983_Idaho_TM", 4269, 43006, 9001, -114, 42, 0.9996, 2000000, 3000000},
      {2039, "Israel_TM_Grid", 4141, 43006, 9001, 35.20451694444445, 31.734393611111113, 1.0000067,
       219529.584, 626907.39},
      {2004, "Montserrat_1958_British_West_Indies_Grid", 4404, 43006, 9001, -62, 0, 0.9995, 400000,
       0},
      {2311, "WGS_1984_TM_6_NE", 4326, 43006, 9001, 6, 0, 0.9996, 500000, 10000000},
      {22091, "Camacupa_TM_11_30_SE", 4220, 43006, 9001, 11.5, 0, 0.9996, 500000, 10000000},
      {2093, "Hanoi_1972_GK_106_NE", 4147, 43005, 9001, 106, 0, 1, 500000, 0},
      {3012, "SWEREF99_14_15", 4619, 43006, 9001, 14.25, 0, 1, 150000, 0},
      {3019, "RT90_75_gon_V", 4124, 43006, 9001, 11.308277777777779, 0, 1, 1500000, 0},
      {2400, "RT90_25_gon_W", 4124, 43006, 9001, 15.808277777777779, 0, 1, 1500000, 0},
      {3021, "RT90_25_gon_V", 4124, 43006, 9001, 15.808277777777779, 0, 1, 1500000, 0},
      {21893, "Colombia_East_Central_Zone", 4218, 43006, 9001, -71.08091666666667,
       4.599047222222222, 1, 1000000, 1000000},
      {102173, "ETRS_1989_UWPP_1992", 4258, 43005, 9001, 19, 0, 0.9993, 500000, -5300000},
      {102608, "NAD_1983_Maine_2000_West_Zone", 4269, 43006, 9001, -70.375, 42.833333333333336,
       0.99998, 300000, 0},
      {102158, "Jordan_JTM", 104130, 43006, 9001, 37, 0, 0.9998, 500000, -3000000},
      {2600, "Lietuvos_Koordinaciu_Sistema", 4669, 43006, 9001, 24, 0, 0.9998, 500000, 0},
  };
  for (const TmCase &c : cases)
    expect_tm(c);
}

// Codes inside the runs that belong to other rows, and codes beside the
// single rows that have none.
TEST(TmNationalSystems, GapsAndMisses)
{
  KP_PROJCS samboja = kp_factory_projcs(2550);
  ASSERT_NE(samboja, nullptr);
  EXPECT_EQ(name_of(samboja), "Samboja_UTM_Zone_50S");
  kp_projcs_del(samboja);
  KP_PROJCS tete = kp_factory_projcs(2736);
  ASSERT_NE(tete, nullptr);
  EXPECT_EQ(name_of(tete), "Tete_UTM_Zone_36S");
  kp_projcs_del(tete);
  for (int32_t code : {102100, 102109, 31490, 31496, 102080, 102199, 32199})
    EXPECT_EQ(kp_factory_projcs(code), nullptr) << code;
}

TEST(TmNationalSystems, UnsourcedRowsKeepTheirNamesAndGiveNull)
{
  int32_t count = 0;
  int32_t *codes = kp_factory_projcs_codelist(&count);
  for (int32_t code : {102136, 102159, 102160}) {
    EXPECT_EQ(kp_factory_projcs(code), nullptr) << code;
    EXPECT_NE(std::find(codes, codes + count, code), codes + count) << code;
  }
  kp_factory_codelist_del(codes);
}

TEST(TmNationalSystems, SymbolicNames)
{
  EXPECT_EQ(kp_defstring_to_int("KP_PCS_PULKOVO_1942_3_DEG_GK_66E"), 2597);
  EXPECT_EQ(kp_defstring_to_int("KP_PCS_PULKOVO_1942_GK_4"), 28404);
  EXPECT_EQ(kp_defstring_to_int("KP_PCS_NAD_1983_MTM_12"), 32192);
  EXPECT_EQ(kp_defstring_to_int("KP_PCS_OSGB_1936_BRITISH_GRID"), 27700);
  EXPECT_EQ(kp_defstring_to_int("KP_PCS_BRITISH_NATIONAL_GRID"), 0);
  EXPECT_EQ(kp_defstring_to_int("KP_PCS_NAD_1983_CSRS98_MTM_10"), 2147);
  EXPECT_EQ(kp_defstring_to_int("KP_PCS_LUZON_PHILIPPINES_III"), 25393);
  EXPECT_EQ(kp_defstring_to_int("KP_PCS_NGO_1948_BAERUM_KOMMUNE"), 102136);
}

} // namespace

} // namespace tm_national_systems_test

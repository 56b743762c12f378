// Values of the predefined spheroids, prime meridians and units, to the bit.
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace spheroid_values_test
{

namespace
{

std::string spheroid_name(KP_SPHEROID spheroid)
{
  char name[KP_NAME_SIZE] = "";
  kp_spheroid_name(spheroid, name);
  return name;
}

TEST(PredefinedSpheroids, TellingRows)
{
  struct Case {
    int32_t code;
    const char *name;
    double axis;
    double flattening;
  };
  const Case cases[] = {
      {7001, "Airy_1830", 6377563.396, 0.0033408506414970775},
      {7019, "GRS_1980", 6378137.0, 0.003352810681182319},
      {7030, "WGS_1984", 6378137.0, 0.0033528106647474805},
      {7022, "International_1924", 6378388.0, 0.003367003367003367},
      {7035, "Sphere", 6371000.0, 0},
      {7048, "Sphere_GRS_1980_Authalic", 6371007.0, 0},
      {107008, "Sphere_KEL_VANE", 6370997.0, 0},
      {107036, "GRS_1967_Truncated", 6378160.0, 0.003352891869237217},
      {107700, "S_GRS_1980_Adj_MN_Anoka", 6378418.941, 0.0033528106811836376},
      {107785, "S_GRS_1980_Adj_MN_Yellow_Medicine", 6378530.193, 0.0033528106811836376},
      {107800, "GRS_1980_Adj_WI_AL", 6378471.92, 0.00335263463223018},
      {107803, "GRS_1980_Adj_WI_BR", 6378137.0, 0.0033528106811910306},
      {107856, "GRS_1980_Adj_WI_CL_FL_OG_WN", 6378345.09, 0.0033527012975868545},
      {107900, "Mercury_2000_IAU_IAG", 2439700.0, 0},
      {107905, "Mars_2000_IAU_IAG", 3396190.0, 0.005886007555525457},
      {107908, "Jupiter_2000_IAU_IAG", 71492000.0, 0.0648743915403122},
      {107931, "Helene_2000_IAU_IAG", 17500.0, 0.96},
      // Filled from public definitions.
      {7023, "International_1967", 6378160.0, 1 / 298.247167427},
      {7026, "NWL_10D", 6378135.0, 1 / 298.26},
      {107001, "WGS_1966", 6378145.0, 1 / 298.25},
      {107004, "Fischer_Modified", 6378155.0, 1 / 298.3},
      {107009, "Sphere_EMEP", 6370000.0, 0},
      {107934, "Janus_2000_IAU_IAG", 88800.0, 0},
      {107916, "Ganymede_2000_IAU_IAG", 2632345.0, 0},
      {107921, "Metis_2000_IAU_IAG", 30000.0, (30000.0 - 17000.0) / 30000.0},
      // Given in feet by their definitions.
      {7007, "Clarke_1858", 20926348.0 * 0.3047972654, (20926348.0 - 20855233.0) / 20926348.0},
      {7042, "Everest_1830", 20922931.8 * 0.304799510248147,
       (20922931.8 - 20853374.58) / 20922931.8},
  };
  for (const Case &c : cases) {
    KP_SPHEROID spheroid = kp_factory_spheroid(c.code);
    ASSERT_NE(spheroid, nullptr) << c.code;
    EXPECT_EQ(spheroid_name(spheroid), c.name);
    EXPECT_EQ(kp_spheroid_axis(spheroid), c.axis) << c.code;
    EXPECT_EQ(kp_spheroid_flattening(spheroid), c.flattening) << c.code;
    EXPECT_EQ(kp_spheroid_status(spheroid), KP_STATUS_PREDEFINED);
    kp_spheroid_del(spheroid);
  }
}

TEST(PredefinedSpheroids, CodesWithoutValuesGiveNull)
{
  // Gaps of the table, and rows whose values no registry at hand holds.
  for (int32_t code : {7017, 7037, 7038, 7039, 7040, 7046, 7047, 7050, 107010, 107971, 0, -1,
                       107007, 107701, 107784, 107801, 107858, 107901, 107904})
    EXPECT_EQ(kp_factory_spheroid(code), nullptr) << code;
}

TEST(PredefinedPrimeMeridiansAndUnits, Values)
{
  struct Case {
    int32_t code;
    const char *name;
    double value;
  };
  const Case meridians[] = {{8901, "Greenwich", 0.0},
                            {8903, "Paris", 2.337229166666667},
                            {8905, "Madrid", -3.687375},
                            {8913, "Oslo", 10.722916666666666},
                            {108900, "Reference_Meridian", 0.0}};
  char name[KP_NAME_SIZE];
  for (const Case &c : meridians) {
    KP_PRIMEM primem = kp_factory_primem(c.code);
    ASSERT_NE(primem, nullptr) << c.code;
    kp_primem_name(primem, name);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(kp_primem_longitude(primem), c.value);
    EXPECT_EQ(kp_primem_status(primem), KP_STATUS_PREDEFINED);
    kp_primem_del(primem);
  }
  for (int32_t code : {8900, 8914, 108901})
    EXPECT_EQ(kp_factory_primem(code), nullptr) << code;

  const Case units[] = {{9001, "Meter", 1.0},
                        {9003, "Foot_US", 0.30480060960121924},
                        {9031, "Meter_German", 1.0000135965},
                        {9102, "Degree", 0.017453292519943295},
                        {9104, "Second", 0.00000484813681109536},
                        {109031, "150_Kilometers", 150000.0}};
  for (const Case &c : units) {
    KP_UNIT unit = kp_factory_unit(c.code);
    ASSERT_NE(unit, nullptr) << c.code;
    kp_unit_name(unit, name);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(kp_unit_factor(unit), c.value);
    kp_unit_del(unit);
  }
  for (int32_t code : {9004, 9100, 109005})
    EXPECT_EQ(kp_factory_unit(code), nullptr) << code;
}

} // namespace

} // namespace spheroid_values_test

#include "kpproj.h"

#include <gtest/gtest.h>

#include <string>

namespace catalogue_factories_test
{

namespace
{

TEST(CatalogueFactories, UnitsPrimeMeridiansSpheroidsAndDatums)
{
  char name[KP_NAME_SIZE];
  KP_UNIT foot = kp_factory_unit(9003);
  kp_unit_name(foot, name);
  EXPECT_STREQ(name, "Foot_US");
  EXPECT_EQ(kp_unit_factor(foot), 0.30480060960121924);
  EXPECT_EQ(kp_unit_status(foot), KP_STATUS_PREDEFINED);
  kp_unit_del(foot);
  EXPECT_EQ(kp_factory_unit(9004), nullptr);

  KP_PRIMEM paris = kp_factory_primem(8903);
  EXPECT_EQ(kp_primem_longitude(paris), 2.337229166666667);
  kp_primem_del(paris);
  EXPECT_EQ(kp_factory_primem(8914), nullptr);

  KP_SPHEROID wgs84 = kp_factory_spheroid(7030);
  EXPECT_EQ(kp_spheroid_axis(wgs84), 6378137.0);
  EXPECT_EQ(kp_spheroid_flattening(wgs84), 0.0033528106647474805);
  kp_spheroid_del(wgs84);
  KP_SPHEROID grs80 = kp_factory_spheroid(7019);
  EXPECT_EQ(kp_spheroid_flattening(grs80), 0.003352810681182319);
  kp_spheroid_del(grs80);
  for (int32_t missing : {7017, 7037, 7046, 7050})
    EXPECT_EQ(kp_factory_spheroid(missing), nullptr) << missing;

  KP_DATUM nad27 = kp_factory_datum(6267);
  kp_datum_name(nad27, name);
  EXPECT_STREQ(name, "D_North_American_1927");
  kp_spheroid_name(kp_datum_spheroid(nad27), name);
  EXPECT_STREQ(name, "Clarke_1866");
  EXPECT_EQ(kp_datum_status(nad27), KP_STATUS_PREDEFINED);
  kp_datum_del(nad27);

  KP_DATUM retired = kp_factory_datum(106268);
  kp_datum_name(retired, name);
  EXPECT_STREQ(name, "D_JGD_2000");
  EXPECT_EQ(kp_datum_status(retired), KP_STATUS_DEPRECATED);
  kp_datum_del(retired);
  for (int32_t missing : {6017, 206000, 0, -1})
    EXPECT_EQ(kp_factory_datum(missing), nullptr) << missing;
}

TEST(CatalogueFactories, EveryDatumOfTheTableHasItsSpheroid)
{
  int32_t built = 0;
  for (int32_t code = 6000; code <= 6999; ++code) {
    KP_DATUM datum = kp_factory_datum(code);
    if (datum == nullptr)
      continue;
    EXPECT_NE(kp_datum_spheroid(datum), nullptr) << code;
    ++built;
    kp_datum_del(datum);
  }
  EXPECT_EQ(built, 302);
}

} // namespace

} // namespace catalogue_factories_test

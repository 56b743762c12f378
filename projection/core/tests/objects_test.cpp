#include "kpproj.h"
#include "sample_objects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(Units, EqualityUsesCaseAndTolerance)
{
  KP_UNIT a = kp_unit_new("Degree", 0.0174532925199433);
  KP_UNIT b = kp_unit_new("DEGREE", 0.017453292519943295);
  KP_UNIT c = kp_unit_new("Degree", 0.0174532925);
  EXPECT_TRUE(kp_unit_eq(a, b));
  EXPECT_FALSE(kp_unit_eq(a, c));
  EXPECT_FALSE(kp_unit_eq(a, nullptr));
  kp_unit_del(a);
  kp_unit_del(b);
  kp_unit_del(c);
}

TEST(Constructors, RefuseValuesOutsideTheirRange)
{
  struct Case {
    const char *what;
    void *object;
  };
  const Case refused[] = {
      {"unit factor 0", kp_unit_new("U", 0.0)},
      {"unit factor -1", kp_unit_new("U", -1.0)},
      {"unit factor NaN", kp_unit_new("U", NAN)},
      {"unit without name", kp_unit_new(nullptr, 1.0)},
      {"spheroid flattening 1", kp_spheroid_new("S", 6378137.0, 1.0)},
      {"spheroid flattening -0.1", kp_spheroid_new("S", 6378137.0, -0.1)},
      {"spheroid axis 0", kp_spheroid_new("S", 0.0, 0.0)},
      {"prime meridian 180.0000001", kp_primem_new("P", 180.0000001)},
      {"prime meridian NaN", kp_primem_new("P", NAN)},
      {"datum without spheroid", kp_datum_new("D", nullptr)},
      {"geographic system without unit", kp_geogcs_new("G", nullptr, nullptr, nullptr)},
      {"parameter without name", kp_parameter_new(nullptr, 1.0)},
  };
  for (const Case &c : refused)
    EXPECT_EQ(c.object, nullptr) << c.what;

  KP_PRIMEM primem = kp_primem_new("P", 180.0);
  KP_SPHEROID sphere = kp_spheroid_new("Sphere", 6371000.0, 0.0);
  EXPECT_NE(primem, nullptr);
  EXPECT_NE(sphere, nullptr);
  kp_primem_del(primem);
  kp_spheroid_del(sphere);
}

TEST(Accessors, NullObjectsGiveNeutralValues)
{
  EXPECT_EQ(kp_unit_factor(nullptr), 1.0);
  EXPECT_EQ(kp_spheroid_axis(nullptr), 1.0);
  EXPECT_EQ(kp_spheroid_flattening(nullptr), 0.0);
  EXPECT_EQ(kp_primem_longitude(nullptr), 0.0);
  EXPECT_EQ(kp_datum_spheroid(nullptr), nullptr);
  EXPECT_EQ(kp_parameter_value(nullptr), 0.0);
}

TEST(Datums, SpheroidsThatDifferBeyondTheToleranceMakeDatumsDiffer)
{
  KP_DATUM a = kp_datum_new("D", kp_spheroid_new("S", 6378137.0, 1 / 298.257223563));
  KP_DATUM b = kp_datum_new("d", kp_spheroid_new("s", 6378137.0, 1 / 298.257223563));
  KP_DATUM c = kp_datum_new("D", kp_spheroid_new("S", 6378137.0, 1 / 298.257222101));
  EXPECT_TRUE(kp_datum_eq(a, b));
  EXPECT_FALSE(kp_datum_eq(a, c));
  kp_datum_del(a);
  kp_datum_del(b);
  kp_datum_del(c);
}

TEST(GeographicSystems, PrimeMeridianTakesPartInEquality)
{
  KP_GEOGCS greenwich = sample_geogcs("GCS_X", 0.0);
  KP_GEOGCS paris = sample_geogcs("GCS_X", 2.337229166666667);
  KP_GEOGCS lower = sample_geogcs("gcs_x", 0.0);
  EXPECT_FALSE(kp_geogcs_eq(greenwich, paris));
  EXPECT_TRUE(kp_coordsys_eq(greenwich, lower));
  kp_geogcs_del(greenwich);
  kp_geogcs_del(paris);
  kp_geogcs_del(lower);
}

TEST(GeographicSystems, CloneIsIndependentAndEqual)
{
  KP_GEOGCS gcs = sample_geogcs();
  KP_GEOGCS copy = kp_geogcs_clone(gcs);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(kp_geogcs_datum(copy), kp_geogcs_datum(gcs));
  EXPECT_EQ(kp_geogcs_status(copy), KP_STATUS_BUILT);
  kp_geogcs_status_set(gcs, KP_STATUS_PREDEFINED);
  EXPECT_TRUE(kp_geogcs_eq(gcs, copy));
  kp_geogcs_del(gcs);
  EXPECT_EQ(kp_spheroid_axis(kp_datum_spheroid(kp_geogcs_datum(copy))), 6378137.0);
  kp_geogcs_del(copy);
}

TEST(GeocentricSystems, BuildCompareCloneDelete)
{
  KP_GEOXYZCS xyz = kp_geoxyzcs_new("GEOC", sample_geogcs(), kp_unit_new("Meter", 1.0));
  ASSERT_NE(xyz, nullptr);
  KP_GEOXYZCS copy = kp_geoxyzcs_clone(xyz);
  EXPECT_TRUE(kp_geoxyzcs_eq(xyz, copy));
  EXPECT_FALSE(kp_coordsys_p(xyz));
  kp_geoxyzcs_del(xyz);
  kp_geoxyzcs_del(copy);
}

TEST(CoordinateSystemHandle, DispatchesOnKindAndLeavesOtherKindsAlone)
{
  KP_GEOGCS gcs = sample_geogcs();
  KP_PROJCS pcs = sample_projcs();
  KP_UNIT unit = kp_unit_new("Meter", 1.0);

  EXPECT_TRUE(kp_coordsys_p(gcs));
  EXPECT_TRUE(kp_coordsys_p(pcs));
  EXPECT_FALSE(kp_coordsys_p(unit));
  EXPECT_FALSE(kp_coordsys_eq(gcs, pcs));
  EXPECT_FALSE(kp_coordsys_eq(kp_projcs_geogcs(pcs), pcs));
  EXPECT_EQ(kp_coordsys_clone(unit), nullptr);
  EXPECT_EQ(kp_coordsys_clone(nullptr), nullptr);

  KP_COORDSYS copy = kp_coordsys_clone(pcs);
  EXPECT_TRUE(kp_projcs_p(copy));
  EXPECT_TRUE(kp_coordsys_eq(copy, pcs));

  kp_coordsys_del(unit); // not a coordinate system: left alone
  EXPECT_EQ(kp_unit_factor(unit), 1.0);
  kp_unit_del(unit);
  kp_coordsys_del(copy);
  kp_coordsys_del(gcs);
  kp_coordsys_del(pcs);
  kp_coordsys_del(nullptr);
}

TEST(Deletion, DeleteOfAnotherKindDoesNothing)
{
  // Each delete given a record of another kind must neither free it nor
  // touch its members (the sanitizer reports a double free otherwise).
  KP_DATUM datum = kp_datum_new("D", kp_spheroid_new("S", 6378137.0, 0.0));
  kp_geogcs_del(reinterpret_cast<KP_GEOGCS>(datum));
  kp_geoxyzcs_del(reinterpret_cast<KP_GEOXYZCS>(datum));
  kp_projcs_del(reinterpret_cast<KP_PROJCS>(datum));
  kp_geogtran_del(reinterpret_cast<KP_GEOGTRAN>(datum));
  kp_unit_del(reinterpret_cast<KP_UNIT>(datum));
  kp_gtconstants_del(reinterpret_cast<KP_GTCONSTANTS>(datum));
  EXPECT_TRUE(kp_datum_p(datum));
  EXPECT_TRUE(kp_spheroid_p(kp_datum_spheroid(datum)));
  kp_datum_del(datum);
}

TEST(Constants, ContainersStartEmptyAndFreeTheirArrays)
{
  KP_GTCONSTANTS gt = kp_gtconstants_new();
  ASSERT_NE(gt, nullptr);
  EXPECT_TRUE(kp_gtconstants_p(gt));
  EXPECT_EQ(kp_gtconstants_ivals(gt), nullptr);
  gt->dvals = static_cast<double *>(kp_allocate(4 * sizeof(double)));
  EXPECT_EQ(kp_gtconstants_dvals(gt), gt->dvals);
  kp_gtconstants_del(gt);

  KP_PCSCONSTANTS pcs = kp_pcsconstants_new();
  EXPECT_TRUE(kp_pcsconstants_p(pcs));
  EXPECT_FALSE(kp_gtconstants_p(pcs));
  EXPECT_EQ(kp_gtconstants_dvals(reinterpret_cast<KP_GTCONSTANTS>(pcs)), nullptr);
  kp_pcsconstants_del(pcs);
}

} // namespace

#include <gtest/gtest.h>

#include <memory>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_transform.h"
#include "kp_datumshift.h"
#include "shape/gks_units.h"
#include "shape_fixture.h"

namespace {

constexpr double kParis = 2.337229166666667;
constexpr double kDegreeUnit = 0.0174532925199433;

struct CoordRefFree {
  void operator()(VL_COORDREF *c) const { GkCoordRefFree(c); }
};
using RefPtr = std::unique_ptr<VL_COORDREF, CoordRefFree>;

KP_GEOGCS wgs84(double meridian) {
  return kp_geogcs_new("GCS", kp_datum_new("D_WGS_1984", kp_spheroid_new("S", 6378137.0, 1.0 / 298.257223563)),
                       kp_primem_new("PM", meridian), kp_unit_new("U", kDegreeUnit));
}

RefPtr reference(double falseXY, double units, KP_GEOGCS gcs = nullptr) {
  VL_COORDREF *cr = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&cr), GK_SUCCESS);
  EXPECT_EQ(GkCoordRefSetXY(cr, falseXY, falseXY, units), GK_SUCCESS);
  if (gcs != nullptr) {
    EXPECT_EQ(GkCoordRefSetCoordSys(cr, gcs), GK_SUCCESS);
    kp_geogcs_del(gcs);
  }
  return RefPtr(cr);
}

TEST(ChangeCoordRef, UnitsRoadRescales) {
  RefPtr from = reference(0, 1), to = reference(0, 10);
  ShapePtr source = new_shape(from.get());
  const VL_POINT p{5, 7};
  ASSERT_EQ(GkShapeGeneratePoint(1, &p, nullptr, nullptr, source.get()), GK_SUCCESS);
  ShapePtr result = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(source.get(), to.get(), nullptr, result.get()), GK_SUCCESS);
  EXPECT_EQ(result->points[0], (GkSysPoint{50, 70}));
  EXPECT_EQ(result->coordRef->xyUnits, 10);
  ShapePtr nil = new_shape(from.get());
  ASSERT_EQ(GkShapeChangeCoordRef(nil.get(), to.get(), nullptr, result.get()), GK_SUCCESS);
  EXPECT_EQ(result->kind, GK_SHAPE_NIL);
}

TEST(ChangeCoordRef, DatumRoadShiftsFromParisToGreenwich) {
  RefPtr paris = reference(-400, 1e7, wgs84(kParis)), greenwich = reference(-400, 1e7, wgs84(0));
  KP_PARAMETER slots[16] = {};
  KP_GEOGTRAN gt = kp_geogtran_new("GT", wgs84(kParis), wgs84(0),
                                   kp_method_new("Longitude_Rotation", kp_longitude_rotation_ccw,
                                                 kp_longitude_rotation_ccw),
                                   slots);
  ASSERT_NE(gt, nullptr);
  ShapePtr source = new_shape(paris.get());
  const VL_POINT pts[2] = {{10, 45}, {20, 46}};
  ASSERT_EQ(GkShapeGenerateLine(2, 1, nullptr, pts, nullptr, nullptr, source.get()), GK_SUCCESS);
  ShapePtr result = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(source.get(), greenwich.get(), gt, result.get()), GK_SUCCESS);
  VL_POINT out[2];
  ASSERT_EQ(result->numPoints, 2);
  ASSERT_EQ(GksSimplePointsToPlane(result->coordRef, 2, 0, result->points, nullptr, nullptr, out, nullptr, nullptr),
            GK_SUCCESS);
  EXPECT_NEAR(out[0].x, 10 + kParis, 1e-7);
  EXPECT_NEAR(out[1].y, 46, 1e-7);
  // The reverse direction is found from the transformation's pair.
  ShapePtr back = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(result.get(), paris.get(), gt, back.get()), GK_SUCCESS);
  EXPECT_EQ(entries(back.get()), entries(source.get()));
  // Without a transformation two geographic systems do not meet.
  EXPECT_EQ(GkShapeChangeCoordRef(source.get(), greenwich.get(), nullptr, back.get()), GK_INCOMPATIBLE_COORDREFS);
  kp_geogtran_del(gt);
}

TEST(ChangeCoordRef, OneSideWithoutSystemLeavesResultUntouched) {
  RefPtr paris = reference(-400, 1e7, wgs84(kParis)), plain = reference(0, 1);
  ShapePtr source = new_shape(paris.get());
  const VL_POINT p{10, 45};
  ASSERT_EQ(GkShapeGeneratePoint(1, &p, nullptr, nullptr, source.get()), GK_SUCCESS);
  ShapePtr result = make_shape(GK_SHAPE_POINT, {{3, 4}});
  EXPECT_EQ(GkShapeChangeCoordRef(source.get(), plain.get(), nullptr, result.get()), GK_INCOMPATIBLE_COORDREFS);
  EXPECT_EQ(entries(result.get()), (std::vector<GkSysPoint>{{3, 4}}));
  EXPECT_EQ(GkShapeChangeCoordRef(source.get(), nullptr, nullptr, result.get()), GK_INVALID_COORDREF);
}

}  // namespace

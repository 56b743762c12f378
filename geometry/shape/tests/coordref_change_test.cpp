#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_transform.h"
#include "kp_datumshift.h"
#include "kp_projections.h"
#include "shape/gks_parts.h"
#include "shape/gks_units.h"
#include "shape_fixture.h"

namespace coordref_change_test
{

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

namespace {

// ---- The projection road ----

KP_GEOGCS sphere() {
  return kp_geogcs_new("GCS_Sphere", kp_datum_new("D_Sphere", kp_spheroid_new("Sphere", 6371000.0, 0.0)),
                       kp_primem_new("PM", 0), kp_unit_new("U", kDegreeUnit));
}

KP_PROJCS transverse_mercator(double meridian, double scale = 0.9996, double easting = 500000.0,
                              KP_PROJECTION projection = kp_factory_projection(43006),
                              KP_GEOGCS gcs = wgs84(0)) {
  KP_PARAMETER slots[16] = {};
  slots[0] = kp_parameter_new("False_Easting", easting);
  slots[2] = kp_parameter_new("Central_Meridian", meridian);
  slots[5] = kp_parameter_new("Scale_Factor", scale);
  return kp_projcs_new("PCS", gcs, projection, slots, kp_unit_new("Meter", 1.0));
}

// A plane reference with centimetre steps holding every projected point.
RefPtr projected_reference(KP_PROJCS pcs) {
  RefPtr ref = reference(-2e7, 100);
  EXPECT_EQ(GkCoordRefSetCoordSys(ref.get(), pcs), GK_SUCCESS);
  kp_projcs_del(pcs);
  return ref;
}

// Degrees over two turns, 1e-7 degree steps.
RefPtr geographic_reference(KP_GEOGCS gcs = wgs84(0)) { return reference(-800, 1e7, gcs); }

std::vector<VL_POINT> plane_points(const GkShape *shape) {
  std::vector<VL_POINT> out(static_cast<size_t>(shape->numPoints));
  EXPECT_EQ(GksSimplePointsToPlane(shape->coordRef, shape->numPoints, 0, shape->points, nullptr,
                                   nullptr, out.data(), nullptr, nullptr),
            GK_SUCCESS);
  return out;
}

// The world reference steps by 722 degrees over 2^31 - 3: 3.7 cm of latitude.
constexpr double kWorldResolution = 0.04;

// Reference values: TransverseMercatorProj (Debian geographiclib-tools 2.1.2,
// exact algorithm) on WGS 84, k0 0.9996, false easting 500000 added by hand:
//   echo "45 16" | TransverseMercatorProj -l 15        -> 78815.3029 4983436.7683
//   printf "47 12\n47.2 12.5\n46.8 11.5\n" | TransverseMercatorProj -l 15   (zone 33)
//   printf "47 12\n47.2 12.5\n46.8 11.5\n" | TransverseMercatorProj -l 9    (zone 32)
TEST(ChangeCoordRef, ProjectionRoadProjectsAndUnprojectsAPoint) {
  RefPtr geographic = geographic_reference();
  RefPtr utm = projected_reference(transverse_mercator(15));
  ShapePtr source = new_shape(geographic.get());
  const VL_POINT p{16, 45};
  const LFLOAT z = 12, m = 3;
  ASSERT_EQ(GkShapeGeneratePoint(1, &p, &z, &m, source.get()), GK_SUCCESS);
  ShapePtr projected = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(source.get(), utm.get(), nullptr, projected.get()), GK_SUCCESS);
  ASSERT_EQ(projected->kind, GK_SHAPE_POINT);
  EXPECT_TRUE(GkCoordRefIsEqual(projected->coordRef, utm.get()));
  VL_POINT xy;
  LFLOAT outZ, outM;
  ASSERT_EQ(GksSimplePointsToPlane(projected->coordRef, 1, 0, projected->points, projected->zValues,
                                   projected->mValues, &xy, &outZ, &outM),
            GK_SUCCESS);
  EXPECT_NEAR(xy.x, 578815.3029, kWorldResolution);
  EXPECT_NEAR(xy.y, 4983436.7683, kWorldResolution);
  EXPECT_EQ(outZ, 12);
  EXPECT_EQ(outM, 3);

  ShapePtr back = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(projected.get(), geographic.get(), nullptr, back.get()), GK_SUCCESS);
  const VL_POINT q = plane_points(back.get())[0];
  EXPECT_NEAR(q.x, 16, 1e-6);
  EXPECT_NEAR(q.y, 45, 1e-6);

  // A result that held z values and measures takes none from a source without them.
  ShapePtr plain = new_shape(geographic.get());
  ASSERT_EQ(GkShapeGeneratePoint(1, &p, nullptr, nullptr, plain.get()), GK_SUCCESS);
  ASSERT_EQ(GkShapeChangeCoordRef(plain.get(), utm.get(), nullptr, projected.get()), GK_SUCCESS);
  EXPECT_EQ(projected->zValues, nullptr);
  EXPECT_EQ(projected->mValues, nullptr);
}

TEST(ChangeCoordRef, ProjectionRoadMovesALineBetweenTwoZones) {
  RefPtr zone33 = projected_reference(transverse_mercator(15));
  RefPtr zone32 = projected_reference(transverse_mercator(9));
  ShapePtr source = new_shape(zone33.get());
  const VL_POINT pts[3] = {{271930.4349, 5209532.8481}, {310651.0049, 5230421.7092}, {232929.4679, 5188889.1756}};
  ASSERT_EQ(GkShapeGenerateLine(3, 1, nullptr, pts, nullptr, nullptr, source.get()), GK_SUCCESS);
  ShapePtr result = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(source.get(), zone32.get(), nullptr, result.get()), GK_SUCCESS);
  ASSERT_EQ(result->kind, GK_SHAPE_LINE);
  const std::vector<VL_POINT> out = plane_points(result.get());
  const VL_POINT expected[3] = {{728069.5651, 5209532.8481}, {765082.4421, 5233333.9793}, {690768.2801, 5185974.0711}};
  ASSERT_EQ(out.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(out[i].x, expected[i].x, kWorldResolution) << i;
    EXPECT_NEAR(out[i].y, expected[i].y, kWorldResolution) << i;
  }
}

TEST(ChangeCoordRef, ProjectionRoadNeedsTheTransformationOfThePair) {
  RefPtr geographic = geographic_reference();
  RefPtr utm = projected_reference(transverse_mercator(15));
  ShapePtr source = new_shape(geographic.get());
  const VL_POINT p{16, 45};
  ASSERT_EQ(GkShapeGeneratePoint(1, &p, nullptr, nullptr, source.get()), GK_SUCCESS);
  KP_PARAMETER slots[16] = {};
  KP_GEOGTRAN other = kp_geogtran_new(
      "GT", wgs84(kParis), wgs84(0),
      kp_method_new("Longitude_Rotation", kp_longitude_rotation_ccw, kp_longitude_rotation_ccw), slots);
  ASSERT_NE(other, nullptr);
  // The two geographic systems are equal, but the transformation is of another pair.
  ShapePtr result = make_shape(GK_SHAPE_POINT, {{3, 4}});
  EXPECT_EQ(GkShapeChangeCoordRef(source.get(), utm.get(), other, result.get()), GK_INCOMPATIBLE_COORDREFS);
  EXPECT_EQ(result->kind, GK_SHAPE_NIL);
  EXPECT_EQ(result->numPoints, 0);
  EXPECT_TRUE(GkCoordRefIsEqual(result->coordRef, utm.get()));
  // Without a transformation the geographic systems must be equal.
  RefPtr paris = geographic_reference(wgs84(kParis));
  ShapePtr parisPoint = new_shape(paris.get());
  ASSERT_EQ(GkShapeGeneratePoint(1, &p, nullptr, nullptr, parisPoint.get()), GK_SUCCESS);
  EXPECT_EQ(GkShapeChangeCoordRef(parisPoint.get(), utm.get(), nullptr, result.get()), GK_INCOMPATIBLE_COORDREFS);
  // With it, in its own direction, the Paris longitudes are shifted first.
  ASSERT_EQ(GkShapeChangeCoordRef(parisPoint.get(), utm.get(), other, result.get()), GK_SUCCESS);
  ShapePtr back = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(result.get(), geographic.get(), nullptr, back.get()), GK_SUCCESS);
  EXPECT_NEAR(plane_points(back.get())[0].x, 16 + kParis, 1e-6);
  kp_geogtran_del(other);
}

TEST(ChangeCoordRef, ProjectionRoadRefusesPointsBeyondTheWorld) {
  RefPtr geographic = geographic_reference();
  RefPtr utm = projected_reference(transverse_mercator(15));
  ShapePtr result = new_shape();
  // The world: 6.300638599699529 rad (361 degrees) of longitude either side
  // of zero, 91 degrees of latitude.
  for (const VL_POINT p : {VL_POINT{361.01, 45}, VL_POINT{-361.01, 45}, VL_POINT{16, 91.01}, VL_POINT{16, -91.01}}) {
    ShapePtr source = new_shape(geographic.get());
    ASSERT_EQ(GkShapeGeneratePoint(1, &p, nullptr, nullptr, source.get()), GK_SUCCESS);
    EXPECT_EQ(GkShapeChangeCoordRef(source.get(), utm.get(), nullptr, result.get()), GK_COORD_OUT_OF_RANGE)
        << p.x << " " << p.y;
    EXPECT_EQ(result->kind, GK_SHAPE_NIL);
  }
  // Within the world but outside every horizon rectangle nothing is left:
  // the empty result fails verification.
  ShapePtr beyondPole = new_shape(geographic.get());
  const VL_POINT high{16, 90.5};
  ASSERT_EQ(GkShapeGeneratePoint(1, &high, nullptr, nullptr, beyondPole.get()), GK_SUCCESS);
  EXPECT_EQ(GkShapeChangeCoordRef(beyondPole.get(), utm.get(), nullptr, result.get()), GK_TOO_FEW_POINTS);
  EXPECT_EQ(result->kind, GK_SHAPE_NIL);
  // One turn west of the zone still projects, through the horizon's shifted copy.
  ShapePtr source = new_shape(geographic.get());
  const VL_POINT p{16 - 360.0, 45};
  ASSERT_EQ(GkShapeGeneratePoint(1, &p, nullptr, nullptr, source.get()), GK_SUCCESS);
  ASSERT_EQ(GkShapeChangeCoordRef(source.get(), utm.get(), nullptr, result.get()), GK_SUCCESS);
  EXPECT_NEAR(plane_points(result.get())[0].x, 578815.3029, kWorldResolution);
}

// A projection that gives one point less than asked for: its last point has
// no image.
int32_t one_short(const double *spheroid, const double *parameters, int32_t n, double *points,
                  const int32_t *ivals, const double *dvals) {
  if (n < 1) return 0;
  kp_gauss_kruger_fwd(spheroid, parameters, n, points, ivals, dvals);
  kp_double_nan(&points[2 * n - 2]);
  kp_double_nan(&points[2 * n - 1]);
  return n - 1;
}

TEST(ChangeCoordRef, ProjectionRoadFailsWhenPointsAreNotConverted) {
  RefPtr geographic = geographic_reference();
  KP_PROJECTION shortProjection = kp_projection_new("Short", one_short, one_short, nullptr);
  RefPtr shortRef = projected_reference(transverse_mercator(15, 0.9996, 500000, shortProjection));
  ShapePtr source = new_shape(geographic.get());
  const VL_POINT pts[2] = {{16, 45}, {17, 46}};
  ASSERT_EQ(GkShapeGenerateLine(2, 1, nullptr, pts, nullptr, nullptr, source.get()), GK_SUCCESS);
  ShapePtr result = new_shape();
  // Forward into the system, and inverse out of it.
  EXPECT_EQ(GkShapeChangeCoordRef(source.get(), shortRef.get(), nullptr, result.get()), GK_PROJECTION_FAILED);
  EXPECT_EQ(result->kind, GK_SHAPE_NIL);
  EXPECT_EQ(result->numPoints, 0);
  EXPECT_TRUE(GkCoordRefIsEqual(result->coordRef, shortRef.get()));
  ShapePtr projected = new_shape(shortRef.get());
  const VL_POINT xy[2] = {{500000, 5000000}, {510000, 5010000}};
  ASSERT_EQ(GkShapeGenerateLine(2, 1, nullptr, xy, nullptr, nullptr, projected.get()), GK_SUCCESS);
  EXPECT_EQ(GkShapeChangeCoordRef(projected.get(), geographic.get(), nullptr, result.get()), GK_PROJECTION_FAILED);
  EXPECT_TRUE(GkCoordRefIsEqual(result->coordRef, geographic.get()));
}

TEST(ChangeCoordRef, ProjectionRoadCutsShapesAtTheHorizon) {
  // The default horizon of central meridian 0 ends short of 180 degrees, and
  // repeats one turn east and west. The sphere keeps the far side finite.
  RefPtr geographic = geographic_reference(sphere());
  KP_PROJECTION banded = kp_projection_new_withconstfunc("Banded", kp_gauss_kruger_fwd, kp_gauss_kruger_inv,
                                                         nullptr, kp_gauss_kruger_const);
  RefPtr tm = projected_reference(transverse_mercator(0, 1.0, 0, banded, sphere()));
  ShapePtr line = new_shape(geographic.get());
  const VL_POINT pts[2] = {{170, 10}, {190, 10}};
  ASSERT_EQ(GkShapeGenerateLine(2, 1, nullptr, pts, nullptr, nullptr, line.get()), GK_SUCCESS);
  ShapePtr result = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(line.get(), tm.get(), nullptr, result.get()), GK_SUCCESS);
  EXPECT_EQ(result->kind, GK_SHAPE_MULTILINE);
  EXPECT_EQ(GksShapeGetPartCount(result.get()), 2);
  EXPECT_EQ(result->numPoints, 5);

  // A triangle across the cut: a quadrilateral west of it, with more points
  // than the whole source, and a triangle east of it.
  ShapePtr triangle = new_shape(geographic.get());
  const VL_POINT ring[4] = {{170, 10}, {190, 12}, {175, 20}, {170, 10}};
  ASSERT_EQ(GkShapeGeneratePolygon(4, 1, nullptr, ring, nullptr, nullptr, triangle.get()), GK_SUCCESS);
  ASSERT_EQ(GkShapeChangeCoordRef(triangle.get(), tm.get(), nullptr, result.get()), GK_SUCCESS);
  EXPECT_EQ(result->kind, GK_SHAPE_MULTIAREA);
  EXPECT_EQ(GksShapeGetPartCount(result.get()), 2);
  EXPECT_EQ(result->numPoints, 10);

  // A multipoint on both sides of the cut stays a multipoint.
  ShapePtr points = new_shape(geographic.get());
  ASSERT_EQ(GkShapeGeneratePoint(2, pts, nullptr, nullptr, points.get()), GK_SUCCESS);
  ASSERT_EQ(GkShapeChangeCoordRef(points.get(), tm.get(), nullptr, result.get()), GK_SUCCESS);
  EXPECT_EQ(result->kind, GK_SHAPE_MULTIPOINT);
  EXPECT_EQ(result->numPoints, 2);
}

// The transverse Mercator horizon on a spheroid is the central meridian's
// +-45 degree box: a line along the equator is cut at its edge.
TEST(ChangeCoordRef, ProjectionRoadClipsToTheTransverseMercatorBox) {
  RefPtr geographic = geographic_reference();
  RefPtr tm = projected_reference(transverse_mercator(0, 0.9996, 0));
  ShapePtr line = new_shape(geographic.get());
  const VL_POINT pts[2] = {{0, 0}, {100, 0}};
  ASSERT_EQ(GkShapeGenerateLine(2, 1, nullptr, pts, nullptr, nullptr, line.get()), GK_SUCCESS);
  ShapePtr result = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(line.get(), tm.get(), nullptr, result.get()), GK_SUCCESS);
  EXPECT_EQ(result->kind, GK_SHAPE_LINE);
  const std::vector<VL_POINT> out = plane_points(result.get());
  ASSERT_EQ(out.size(), 2u);
  double edge[2] = {45, 0};
  ASSERT_EQ(kp_geog_to_proj(static_cast<KP_PROJCS>(tm->coordSys), 1, edge), 1);
  EXPECT_NEAR(out[0].x, 0, kWorldResolution);
  EXPECT_NEAR(out[1].x, edge[0], kWorldResolution);
  EXPECT_NEAR(out[1].y, 0, kWorldResolution);
}

// A horizon given as a ring: the road cannot use it and clips nothing.
KP_HORIZON *ring_horizon(const double *, double *) {
  auto *horizon = static_cast<KP_HORIZON *>(kp_allocate(sizeof(KP_HORIZON)));
  auto *vertices = static_cast<double *>(kp_allocate(8 * sizeof(double)));
  const double square[8] = {-1, -1, 1, -1, 1, 1, -1, -1};
  std::copy(square, square + 8, vertices);
  *horizon = KP_HORIZON{1, 1, 1, 0, 4, vertices};
  return horizon;
}

TEST(ChangeCoordRef, ProjectionRoadWithoutUsableHorizonProjectsEachPartOnce) {
  RefPtr geographic = geographic_reference(sphere());
  KP_PROJECTION ringed = kp_projection_new_withconstfunc("Ringed", kp_gauss_kruger_fwd, kp_gauss_kruger_inv,
                                                         ring_horizon, kp_gauss_kruger_const);
  RefPtr tm = projected_reference(transverse_mercator(0, 1.0, 0, ringed, sphere()));
  ShapePtr line = new_shape(geographic.get());
  const VL_POINT pts[5] = {{170, 10}, {190, 10}, {-1, -1}, {1, 1}, {2, 3}};
  const int32_t offsets[2] = {0, 2};
  ASSERT_EQ(GkShapeGenerateLine(5, 2, offsets, pts, nullptr, nullptr, line.get()), GK_SUCCESS);
  ShapePtr result = new_shape();
  ASSERT_EQ(GkShapeChangeCoordRef(line.get(), tm.get(), nullptr, result.get()), GK_SUCCESS);
  EXPECT_EQ(result->kind, GK_SHAPE_MULTILINE);
  EXPECT_EQ(result->numPoints, 6);  // five points and one separator: nothing cut
  double expected[2] = {2, 3};
  ASSERT_EQ(kp_geog_to_proj(static_cast<KP_PROJCS>(tm->coordSys), 1, expected), 1);
  const VL_POINT last = plane_points(result.get())[5];
  EXPECT_NEAR(last.x, expected[0], kWorldResolution);
  EXPECT_NEAR(last.y, expected[1], kWorldResolution);
}

}  // namespace

} // namespace coordref_change_test

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "gk_coordref.h"
#include "shape/gks_coordref.h"

namespace coordref_test
{

namespace {

constexpr const char *kWgs84 =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
    "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
constexpr const char *kClarke =
    "GEOGCS[\"GCS_North_American_1927\",DATUM[\"D_North_American_1927\",SPHEROID["
    "\"Clarke_1866\",6378206.4,294.9786982]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\","
    "0.0174532925199433]]";

struct CoordRefDeleter {
  void operator()(VL_COORDREF *cr) const { GkCoordRefFree(cr); }
};
using CoordRefPtr = std::unique_ptr<VL_COORDREF, CoordRefDeleter>;

CoordRefPtr make_ref() {
  VL_COORDREF *cr = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&cr), GK_SUCCESS);
  return CoordRefPtr(cr);
}

TEST(CoordRef, DefaultsAreBasicPrecisionUnitOne) {
  auto cr = make_ref();
  int32_t precision = -1, srid = -1;
  double fx = 9, fy = 9, u = 9;
  EXPECT_EQ(GkCoordRefGetPrecision(cr.get(), &precision), GK_SUCCESS);
  EXPECT_EQ(precision, 0);
  EXPECT_EQ(GkCoordRefGetXY(cr.get(), &fx, &fy, &u), GK_SUCCESS);
  EXPECT_EQ(fx, 0.0);
  EXPECT_EQ(fy, 0.0);
  EXPECT_EQ(u, 1.0);
  EXPECT_EQ(GkCoordRefGetSrId(cr.get(), &srid), GK_SUCCESS);
  EXPECT_EQ(srid, 0);
  EXPECT_EQ(cr->xyHalf, 0.5);
  char text[GK_DESCRIPTION_SIZE];
  EXPECT_EQ(GkCoordRefGetDescription(cr.get(), text), GK_SUCCESS);
  EXPECT_STREQ(text, "UNKNOWN");
}

TEST(CoordRef, ArgumentFailures) {
  auto cr = make_ref();
  VL_COORDREF dead{};
  double v;
  EXPECT_EQ(GkCoordRefCreate(nullptr), GK_NULL_ARGUMENT);
  EXPECT_EQ(GkCoordRefGetZ(nullptr, &v, &v), GK_INVALID_COORDREF);
  EXPECT_EQ(GkCoordRefSetXY(&dead, 0, 0, 10), GK_INVALID_COORDREF);
  EXPECT_EQ(GkCoordRefGetM(cr.get(), &v, nullptr), GK_NULL_ARGUMENT);
  EXPECT_EQ(GkCoordRefSetXY(cr.get(), 0, 0, 0.5), GK_INVALID_VALUE);
  EXPECT_EQ(GkCoordRefSetZ(cr.get(), 0, 0.99), GK_INVALID_VALUE);
  EXPECT_EQ(GkCoordRefSetSrId(cr.get(), -1), GK_INVALID_VALUE);
  EXPECT_EQ(GkCoordRefSetPrecision(cr.get(), -1), GK_INVALID_VALUE);
  EXPECT_EQ(GkCoordRefSetMByRange(cr.get(), 5, 5), GK_INVALID_VALUE);
  const VL_ENVELOPE flat{0, 0, 10, 0};
  EXPECT_EQ(GkCoordRefSetXYByEnvelope(cr.get(), nullptr), GK_NULL_ARGUMENT);
  EXPECT_EQ(GkCoordRefSetXYByEnvelope(cr.get(), &flat), GK_INVALID_ENVELOPE);
  const VL_ENVELOPE nan{0, 0, NAN, 10};
  EXPECT_EQ(GkCoordRefSetXYByEnvelope(cr.get(), &nan), GK_INVALID_ENVELOPE);
  EXPECT_FALSE(GkCoordRefIsEqual(cr.get(), &dead));
}

TEST(CoordRef, UnitsFromEnvelopePutTheMinimumOnOne) {
  auto cr = make_ref();
  const VL_ENVELOPE env{0, 0, 1000, 500};
  ASSERT_EQ(GkCoordRefSetXYByEnvelope(cr.get(), &env), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(cr->xyUnits, 2147483.645);
  EXPECT_DOUBLE_EQ(cr->falseX, -1 / 2147483.645);
  EXPECT_DOUBLE_EQ(cr->falseY, -1 / 2147483.645);
  EXPECT_EQ(cr->rangeFlags, uint32_t{GK_RANGE_XY});

  VL_ENVELOPE whole{};
  ASSERT_EQ(GkCoordRefGetXYEnvelope(cr.get(), &whole), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(whole.maxx, cr->falseX + 1000.0);

  auto cr64 = make_ref();
  ASSERT_EQ(GkCoordRefSetPrecision(cr64.get(), 64), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetXYByEnvelope(cr64.get(), &env), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(cr64->xyUnits, 9007199254740.99);
}

TEST(CoordRef, PrecisionChangeRescalesOnlyDerivedUnits) {
  auto cr = make_ref();
  const VL_ENVELOPE env{0, 0, 1000, 500};
  ASSERT_EQ(GkCoordRefSetXYByEnvelope(cr.get(), &env), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetZ(cr.get(), 0, 100), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetMByRange(cr.get(), 0, 2147483645.0 / 10), GK_SUCCESS);
  const double xy = cr->xyUnits, m = cr->mUnits;

  ASSERT_EQ(GkCoordRefSetPrecision(cr.get(), 64), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(cr->xyUnits, xy * 4194304.005859374);
  EXPECT_DOUBLE_EQ(cr->mUnits, m * 4194304.005859374);
  EXPECT_EQ(cr->zUnits, 100.0);
  ASSERT_EQ(GkCoordRefSetPrecision(cr.get(), 64), GK_SUCCESS);  // no change
  EXPECT_DOUBLE_EQ(cr->xyUnits, xy * 4194304.005859374);

  int32_t precision = 0;
  ASSERT_EQ(GkCoordRefSetPrecision(cr.get(), 32), GK_SUCCESS);
  EXPECT_EQ(GkCoordRefGetPrecision(cr.get(), &precision), GK_SUCCESS);
  EXPECT_EQ(precision, 32);
  EXPECT_NEAR(cr->xyUnits, xy, xy * 1e-12);
  EXPECT_EQ(cr->zUnits, 100.0);

  ASSERT_EQ(GkCoordRefSetPrecision(cr.get(), 17), GK_SUCCESS);  // ignored
  EXPECT_EQ(GkCoordRefGetPrecision(cr.get(), &precision), GK_SUCCESS);
  EXPECT_EQ(precision, 32);
}

TEST(CoordRef, ExplicitUnitsAreNotRescaledAfterADerivedOne) {
  auto cr = make_ref();
  ASSERT_EQ(GkCoordRefSetZByRange(cr.get(), 0, 1000), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetZ(cr.get(), 0, 10), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetPrecision(cr.get(), 64), GK_SUCCESS);
  EXPECT_EQ(cr->zUnits, 10.0);
}

TEST(CoordRef, SettersDeriveStepsAndClearTheId) {
  auto cr = make_ref();
  ASSERT_EQ(GkCoordRefSetSrId(cr.get(), 7), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetXY(cr.get(), 1, 2, 1000), GK_SUCCESS);
  EXPECT_EQ(cr->srid, 0);
  EXPECT_DOUBLE_EQ(cr->xyRound, 0.001);
  EXPECT_DOUBLE_EQ(cr->xyHalf, 0.0005);
  ASSERT_EQ(GkCoordRefSetMByRange(cr.get(), 10, 20), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(cr->mUnits, 214748364.5);
  EXPECT_DOUBLE_EQ(cr->falseM, 10 - 1 / 214748364.5);
  double lo = 0, hi = 0;
  ASSERT_EQ(GkCoordRefGetMRange(cr.get(), &lo, &hi), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(hi, cr->falseM + 10);
}

TEST(CoordRef, EqualityByIdUnitsAndOrigins) {
  auto a = make_ref();
  auto b = make_ref();
  ASSERT_EQ(GkCoordRefSetXY(a.get(), 0, 0, 1000), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetXY(b.get(), 0.0004, 0, 1000), GK_SUCCESS);
  EXPECT_TRUE(GkCoordRefIsEqual(a.get(), b.get()));
  ASSERT_EQ(GkCoordRefSetXY(b.get(), 0.0006, 0, 1000), GK_SUCCESS);
  EXPECT_FALSE(GkCoordRefIsEqual(a.get(), b.get()));

  ASSERT_EQ(GkCoordRefSetXY(b.get(), 0, 0, 2000), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetSrId(a.get(), 5), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetSrId(b.get(), 5), GK_SUCCESS);
  EXPECT_TRUE(GkCoordRefIsEqual(a.get(), b.get()));
  ASSERT_EQ(GkCoordRefSetXY(b.get(), 0, 0, 1000), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetSrId(b.get(), 6), GK_SUCCESS);
  EXPECT_FALSE(GkCoordRefIsEqual(a.get(), b.get()));
}

TEST(CoordRef, EqualityOfPrecisions) {
  const struct {
    int32_t a, b;
    bool equal;
  } cases[] = {{0, 64, true}, {0, 32, true}, {32, 64, false}, {64, 64, true}};
  for (const auto &c : cases) {
    auto a = make_ref();
    auto b = make_ref();
    ASSERT_EQ(GkCoordRefSetPrecision(a.get(), c.a), GK_SUCCESS);
    ASSERT_EQ(GkCoordRefSetPrecision(b.get(), c.b), GK_SUCCESS);
    EXPECT_EQ(GkCoordRefIsEqual(a.get(), b.get()) != 0, c.equal) << c.a << " " << c.b;
  }
}

TEST(CoordRef, DescriptionReadsAndWritesTheCoordinateSystem) {
  auto cr = make_ref();
  EXPECT_EQ(GkCoordRefSetByDescription(cr.get(), nullptr), GK_NULL_ARGUMENT);
  EXPECT_EQ(GkCoordRefSetByDescription(cr.get(), ""), GK_INVALID_VALUE);
  ASSERT_EQ(GkCoordRefSetByDescription(cr.get(), kWgs84), GK_SUCCESS);
  ASSERT_NE(cr->coordSys, nullptr);

  char text[GK_DESCRIPTION_SIZE];
  ASSERT_EQ(GkCoordRefGetDescription(cr.get(), text), GK_SUCCESS);
  EXPECT_NE(std::string(text).find("GCS_WGS_1984"), std::string::npos);

  ASSERT_EQ(GkCoordRefSetSrId(cr.get(), 3), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetByDescription(cr.get(), "unspecified"), GK_SUCCESS);
  EXPECT_EQ(cr->coordSys, nullptr);
  EXPECT_EQ(cr->srid, 0);

  EXPECT_EQ(GkCoordRefSetByDescription(cr.get(), "GEOGCS[nonsense"), GK_INVALID_COORDSYS_TEXT);
  EXPECT_EQ(cr->coordSys, nullptr);
}

TEST(CoordRef, CatalogueCodesSetAndReportTheSystem) {
  auto cr = make_ref();
  int32_t id = -1;
  ASSERT_EQ(GkCoordRefGetId(cr.get(), &id), GK_SUCCESS);
  EXPECT_EQ(id, 0);

  struct Case {
    int32_t code;
    const char *name;
  };
  const Case cases[] = {{4326, "GCS_WGS_1984"},
                        {32633, "WGS_1984_UTM_Zone_33N"},
                        {2154, "RGF_1993_Lambert_93"},
                        {53049, "Sphere_Vertical_Perspective"}};
  char text[GK_DESCRIPTION_SIZE];
  for (const Case &c : cases) {
    ASSERT_EQ(GkCoordRefSetSrId(cr.get(), 7), GK_SUCCESS);
    ASSERT_EQ(GkCoordRefSetById(cr.get(), c.code), GK_SUCCESS) << c.code;
    EXPECT_EQ(cr->srid, 0);
    ASSERT_EQ(GkCoordRefGetDescription(cr.get(), text), GK_SUCCESS);
    EXPECT_NE(std::string(text).find(std::string("\"") + c.name + "\""), std::string::npos)
        << text;
    ASSERT_EQ(GkCoordRefGetId(cr.get(), &id), GK_SUCCESS);
    EXPECT_EQ(id, c.code);
  }
  // A retired code stores the current system, which reports its own code.
  for (const auto &[retired, current] : {std::pair{4126, 4669}, std::pair{102110, 2154}}) {
    ASSERT_EQ(GkCoordRefSetById(cr.get(), retired), GK_SUCCESS);
    ASSERT_EQ(GkCoordRefGetId(cr.get(), &id), GK_SUCCESS);
    EXPECT_EQ(id, current) << retired;
  }

  // No object, or one that is not a coordinate system: the old system is
  // gone and none takes its place.
  for (int32_t code : {0, -1, 4604, 9001, 7030, 6326, 43006, 1100}) {
    ASSERT_EQ(GkCoordRefSetById(cr.get(), 4326), GK_SUCCESS);
    EXPECT_EQ(GkCoordRefSetById(cr.get(), code), GK_INVALID_COORDSYS_ID) << code;
    EXPECT_EQ(cr->coordSys, nullptr) << code;
    ASSERT_EQ(GkCoordRefGetId(cr.get(), &id), GK_SUCCESS);
    EXPECT_EQ(id, 0);
  }

  // A system read from text reports the code of the equal catalogue system.
  ASSERT_EQ(GkCoordRefSetByDescription(cr.get(), kWgs84), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefGetId(cr.get(), &id), GK_SUCCESS);
  EXPECT_EQ(id, 4326);

  EXPECT_EQ(GkCoordRefGetId(cr.get(), nullptr), GK_NULL_ARGUMENT);
  VL_COORDREF dead{};
  EXPECT_EQ(GkCoordRefGetId(&dead, &id), GK_INVALID_COORDREF);
  EXPECT_EQ(GkCoordRefSetById(&dead, 4326), GK_INVALID_COORDREF);
  EXPECT_EQ(GkCoordRefSetById(nullptr, 4326), GK_INVALID_COORDREF);
}

TEST(CoordRef, CoordinateSystemTakesPartInEqualityAndIsCloned) {
  auto a = make_ref();
  auto b = make_ref();
  ASSERT_EQ(GkCoordRefSetByDescription(a.get(), kWgs84), GK_SUCCESS);
  EXPECT_FALSE(GkCoordRefIsEqual(a.get(), b.get()));
  ASSERT_EQ(GkCoordRefDuplicate(a.get(), b.get()), GK_SUCCESS);
  EXPECT_TRUE(GkCoordRefIsEqual(a.get(), b.get()));
  EXPECT_NE(a->coordSys, b->coordSys);

  ASSERT_EQ(GkCoordRefSetByDescription(b.get(), kClarke), GK_SUCCESS);
  EXPECT_FALSE(GkCoordRefIsEqual(a.get(), b.get()));

  KP_COORDSYS clone = nullptr;
  ASSERT_EQ(GkCoordRefGetCoordSys(b.get(), &clone), GK_SUCCESS);
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(GkCoordRefSetCoordSys(a.get(), clone), GK_SUCCESS);
  kp_coordsys_del(clone);
  EXPECT_TRUE(GkCoordRefIsEqual(a.get(), b.get()));
  ASSERT_EQ(GkCoordRefSetCoordSys(a.get(), nullptr), GK_SUCCESS);
  EXPECT_EQ(a->coordSys, nullptr);
}

TEST(CoordRef, DuplicateSkipsReferencesWithTheSameId) {
  auto a = make_ref();
  auto b = make_ref();
  ASSERT_EQ(GkCoordRefSetXY(a.get(), 5, 5, 10), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetSrId(a.get(), 9), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetSrId(b.get(), 9), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefDuplicate(a.get(), b.get()), GK_SUCCESS);
  EXPECT_EQ(b->xyUnits, 1.0);
  ASSERT_EQ(GkCoordRefSetSrId(b.get(), 0), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefDuplicate(a.get(), b.get()), GK_SUCCESS);
  EXPECT_EQ(b->xyUnits, 10.0);
  EXPECT_EQ(b->srid, 9);
}

TEST(CoordRef, CopyTakesEveryValueOfReferencesTakenForEqual) {
  auto a = make_ref();
  auto b = make_ref();
  ASSERT_EQ(GkCoordRefSetPrecision(a.get(), 64), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetSrId(b.get(), 9), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetById(a.get(), 4326), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetSrId(a.get(), 9), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefCopy(a.get(), b.get()), GK_SUCCESS);
  int32_t precision = 0, id = 0;
  ASSERT_EQ(GkCoordRefGetPrecision(b.get(), &precision), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefGetId(b.get(), &id), GK_SUCCESS);
  EXPECT_EQ(precision, 64);
  EXPECT_EQ(id, 4326);
  EXPECT_EQ(b->srid, 9);
  EXPECT_NE(b->coordSys, a->coordSys);
  EXPECT_EQ(GkCoordRefCopy(nullptr, b.get()), GK_INVALID_COORDREF);
}

TEST(CoordRef, SnapStopsAtTheFirstPointOutOfRange) {
  auto cr = make_ref();
  ASSERT_EQ(GkCoordRefSetXY(cr.get(), 0, 0, 10), GK_SUCCESS);
  VL_POINT pts[3] = {{1.04, 2.06}, {-5, 1}, {3.33, 3.33}};
  double m[3] = {NAN, 1, 1};
  EXPECT_EQ(GkCoordRefSnapPointArray(cr.get(), nullptr, nullptr, nullptr, 3), GK_NULL_ARGUMENT);
  EXPECT_EQ(GkCoordRefSnapPointArray(cr.get(), pts, nullptr, m, 3), GK_COORD_OUT_OF_RANGE);
  EXPECT_DOUBLE_EQ(pts[0].x, 1.0);
  EXPECT_DOUBLE_EQ(pts[0].y, 2.1);
  EXPECT_TRUE(std::isnan(m[0]));
  EXPECT_EQ(pts[2].x, 3.33);
}

}  // namespace

} // namespace coordref_test

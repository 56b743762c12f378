// Coordinate references for client programs: the defaults, the derived
// envelope and ranges, the statuses the geometry library's codes become,
// a coordinate system that survives a text or code that cannot be read,
// and copies between references of one srid.
#include "gk_coordref.h"
#include "vlm_connection.h"
#include "vlm_coordref_api.h"

#include <gtest/gtest.h>

#include <cstring>

namespace coordref_test
{
namespace
{

class CoordrefWithConnection : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_EQ(VL_coordref_create(&coordref_), 0);
  }
  void TearDown() override
  {
    VL_coordref_free(coordref_);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
  }
  std::string description() const
  {
    char text[GK_DESCRIPTION_SIZE] = {};
    EXPECT_EQ(VL_coordref_get_description(coordref_, text), 0);
    return text;
  }
  VL_CONNECTION *connection_ = nullptr;
  VL_COORDREF *coordref_ = nullptr;
};

TEST(Coordref, EveryOperationWaitsForAConnection)
{
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(VL_coordref_create(&coordref), -5);
  EXPECT_EQ(coordref, nullptr);
  int32_t srid = 0;
  EXPECT_EQ(VL_coordref_get_srid(nullptr, &srid), -5);
  EXPECT_EQ(VL_coordref_set_precision(nullptr, 64), -5);
}

TEST_F(CoordrefWithConnection, ANewReferenceHasTheDefaults)
{
  double falsex = -1, falsey = -1, xyunits = 0, falsez = -1, zunits = 0, minm = -1, maxm = 0;
  int32_t precision = -1, srid = -1, id = -1;
  VL_ENVELOPE envelope{};
  ASSERT_EQ(VL_coordref_get_xy(coordref_, &falsex, &falsey, &xyunits), 0);
  ASSERT_EQ(VL_coordref_get_z(coordref_, &falsez, &zunits), 0);
  ASSERT_EQ(VL_coordref_get_m_range(coordref_, &minm, &maxm), 0);
  ASSERT_EQ(VL_coordref_get_precision(coordref_, &precision), 0);
  ASSERT_EQ(VL_coordref_get_srid(coordref_, &srid), 0);
  ASSERT_EQ(VL_coordref_get_id(coordref_, &id), 0);
  ASSERT_EQ(VL_coordref_get_xy_envelope(coordref_, &envelope), 0);
  EXPECT_EQ(falsex, 0);
  EXPECT_EQ(falsey, 0);
  EXPECT_EQ(xyunits, 1);
  EXPECT_EQ(falsez, 0);
  EXPECT_EQ(zunits, 1);
  EXPECT_EQ(minm, 0);
  EXPECT_EQ(maxm, 2147483645.0);
  EXPECT_EQ(precision, 0);
  EXPECT_EQ(srid, 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(description(), "UNKNOWN");
  EXPECT_EQ(envelope.minx, 0);
  EXPECT_EQ(envelope.miny, 0);
  EXPECT_EQ(envelope.maxx, 2147483645.0);
  EXPECT_EQ(envelope.maxy, 2147483645.0);
}

TEST_F(CoordrefWithConnection, PrecisionAndEnvelopesDeriveTheUnits)
{
  ASSERT_EQ(VL_coordref_set_precision(coordref_, 16), 0);
  int32_t precision = -1;
  ASSERT_EQ(VL_coordref_get_precision(coordref_, &precision), 0);
  EXPECT_EQ(precision, 0);
  ASSERT_EQ(VL_coordref_set_precision(coordref_, 64), 0);
  VL_ENVELOPE envelope{};
  ASSERT_EQ(VL_coordref_get_xy_envelope(coordref_, &envelope), 0);
  EXPECT_EQ(envelope.maxx, 9007199254740990.0);

  ASSERT_EQ(VL_coordref_set_precision(coordref_, 0), 0);
  const VL_ENVELOPE extent = {10, 20, 110, 70};
  ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref_, &extent), 0);
  double falsex = 0, falsey = 0, xyunits = 0;
  ASSERT_EQ(VL_coordref_get_xy(coordref_, &falsex, &falsey, &xyunits), 0);
  EXPECT_DOUBLE_EQ(xyunits, 21474836.45);
  EXPECT_DOUBLE_EQ(falsex, 10 - 1 / xyunits);
  EXPECT_DOUBLE_EQ(falsey, 20 - 1 / xyunits);
}

TEST_F(CoordrefWithConnection, GeometryCodesBecomeClientStatuses)
{
  const VL_ENVELOPE flat = {1, 1, 1, 5};
  int32_t srid = 0;
  double value = 0;
  struct Case {
    const char *what;
    VL_ERROR_CODE status;
    VL_ERROR_CODE expected;
  } cases[] = {
      {"bad handle", VL_coordref_get_srid(nullptr, &srid), -141},
      {"null cell", VL_coordref_get_m(coordref_, &value, nullptr), -65},
      {"units below 1", VL_coordref_set_xy(coordref_, 0, 0, 0.5), -66},
      {"empty range", VL_coordref_set_z_by_range(coordref_, 3, 3), -66},
      {"negative precision", VL_coordref_set_precision(coordref_, -1), -66},
      {"inside-out envelope", VL_coordref_set_xy_by_envelope(coordref_, &flat), -58},
      {"unknown code", VL_coordref_set_by_id(coordref_, 999999), -142},
      {"unreadable text", VL_coordref_set_by_description(coordref_, "GEOGCS[nonsense"), -143},
      {"empty text", VL_coordref_set_by_description(coordref_, ""), -66},
      {"copy from a bad handle", VL_coordref_duplicate(nullptr, coordref_), -141},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.status, c.expected) << c.what;
  double falsex = -1, falsey = -1, xyunits = 0;
  ASSERT_EQ(VL_coordref_get_xy(coordref_, &falsex, &falsey, &xyunits), 0);
  EXPECT_EQ(xyunits, 1) << "a refused change keeps the old values";
}

TEST_F(CoordrefWithConnection, AnUnreadableSystemKeepsThePresentOne)
{
  ASSERT_EQ(VL_coordref_set_by_id(coordref_, 4326), 0);
  const std::string wgs84 = description();
  ASSERT_NE(wgs84, "UNKNOWN");
  EXPECT_EQ(VL_coordref_set_by_description(coordref_, "GEOGCS[nonsense"), -143);
  EXPECT_EQ(description(), wgs84);
  EXPECT_EQ(VL_coordref_set_by_id(coordref_, 999999), -142);
  EXPECT_EQ(description(), wgs84);
  int32_t id = 0;
  ASSERT_EQ(VL_coordref_get_id(coordref_, &id), 0);
  EXPECT_EQ(id, 4326);

  ASSERT_EQ(VL_coordref_set_by_description(coordref_, "unknown"), 0);
  EXPECT_EQ(description(), "UNKNOWN");
  ASSERT_EQ(VL_coordref_set_by_description(coordref_, wgs84.c_str()), 0);
  EXPECT_EQ(description(), wgs84);
}

TEST_F(CoordrefWithConnection, ACopyTakesEveryValueOfAReferenceWithTheSameSrid)
{
  VL_COORDREF *source = nullptr;
  ASSERT_EQ(VL_coordref_create(&source), 0);
  ASSERT_EQ(VL_coordref_set_xy(source, 5, 6, 1000), 0);
  ASSERT_EQ(GkCoordRefSetSrId(source, 9), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetSrId(coordref_, 9), GK_SUCCESS);
  ASSERT_EQ(VL_coordref_duplicate(source, coordref_), 0);
  double falsex = 0, falsey = 0, xyunits = 0;
  int32_t srid = 0;
  ASSERT_EQ(VL_coordref_get_xy(coordref_, &falsex, &falsey, &xyunits), 0);
  ASSERT_EQ(VL_coordref_get_srid(coordref_, &srid), 0);
  EXPECT_EQ(falsex, 5);
  EXPECT_EQ(falsey, 6);
  EXPECT_EQ(xyunits, 1000);
  EXPECT_EQ(srid, 9);
  VL_coordref_free(source);
}

} // namespace
} // namespace coordref_test

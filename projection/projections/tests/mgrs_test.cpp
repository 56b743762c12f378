// MGRS strings: references written by GeographicLib's GeoConvert (an
// independent implementation), the band and zone rules, the precisions,
// reading strings back, and strings that are not grid references.
#include "kp_mgrs.h"
#include "kpproj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace mgrs_test
{

namespace
{

struct GcsFree {
  void operator()(KP_GEOGCS gcs) const
  {
    kp_geogcs_del(gcs);
  }
};
using Gcs = std::unique_ptr<KP_GEOGCS_RECORD, GcsFree>;

Gcs wgs84()
{
  return Gcs(kp_factory_geogcs(4326));
}

std::string to_mgrs(KP_GEOGCS gcs, double lon, double lat, int32_t precision = 5,
                    int32_t to_nearest = 0, int32_t style = KP_MGRS_STANDARD,
                    int32_t *count = nullptr)
{
  char buffer[KP_MGRS_BUFFER] = "unchanged";
  char *strings[] = {buffer};
  const double point[] = {lon, lat};
  const int32_t written =
      kp_geog_to_mgrs_extended(gcs, 1, point, precision, to_nearest, style, strings);
  if (count != nullptr)
    *count = written;
  return buffer;
}

// GeoConvert -m -p 0 (precision 5; -p 3 for precision 8), input "lat lon".
TEST(Mgrs, AgreesWithAnIndependentImplementation)
{
  struct Case {
    double lon, lat;
    int32_t precision;
    const char *expected;
  } cases[] = {
      {5.0, 60.0, 5, "32VKM7697958157"},
      {-73.5, 40.5, 5, "18TXK2710384335"},
      {30.0, 86.0, 5, "ZCD2213415252"},
      {-120.0, -85.0, 5, "ATK1895922271"},
      {151.2, -33.9, 5, "56HLH3356847473"},
      {15.0, 78.0, 5, "33XWG0000058369"},
      {5.0, 75.0, 5, "31XED5777024580"},
      {-60.0, -79.9, 5, "21CVM4129228062"},
      {10.0, -80.0, 5, "32CNS1938418247"},
      {-179.9, 1.0, 5, "01NAB7721210672"},
      {179.99, 50.0, 5, "60UYA1426742915"},
      {0.0, -45.0, 5, "31GBL6355312670"},
      // 180 degrees east belongs to zone 60; the Norway exception ends at 64 degrees north.
      {180.0, 0.0, 5, "60NZF3397800000"},
      {5.0, 64.0, 5, "31WEL9781298548"},
      {5.0, 60.0, 8, "32VKM7697992658157202"},
      {151.2, -33.9, 8, "56HLH3356894147473336"},
      {-120.0, -85.0, 8, "ATK1895978822271304"},
      {30.0, 86.0, 8, "ZCD2213421415252254"},
      // Either side of the zone seams of the Norway and Svalbard exceptions
      // and of the polar limits.
      {8.999999, 72.5, 5, "31XGA0107854756"},
      {9.0, 72.5, 5, "33XTA9892154756"},
      {2.999999, 60.0, 5, "31VDG9999951411"},
      {3.0, 60.0, 5, "32VJM6564066593"},
      {20.999, 80.0, 5, "33XXJ1609587577"},
      {21.0, 80.0, 5, "35XLJ8388587579"},
      {32.999999, 80.0, 5, "35XPJ1611487579"},
      {33.0, 80.0, 5, "37XCJ8388587579"},
      {10.0, 84.000001, 5, "ZBA1577643401"},
      {-100.0, -80.000001, 5, "AKL0395706738"},
      {-100.0, -79.999999, 5, "14CMS8061518247"},
  };
  const Gcs gcs = wgs84();
  for (const Case &c : cases) {
    int32_t count = 0;
    EXPECT_EQ(to_mgrs(gcs.get(), c.lon, c.lat, c.precision, 0, KP_MGRS_STANDARD, &count),
              c.expected);
    EXPECT_EQ(count, 1);
    // Read back: the south-west corner of the square, within one grid unit.
    const char *strings[] = {c.expected};
    double point[2];
    ASSERT_EQ(kp_mgrs_to_geog(gcs.get(), 1, strings, point), 1) << c.expected;
    const double unit = std::pow(10.0, 5 - c.precision);
    const double north = (c.lat - point[1]) * 111000.0;
    const double east =
        std::remainder(c.lon - point[0], 360.0) * 111000.0 * std::cos(c.lat * 0.017453292519943295);
    EXPECT_LT(std::hypot(north, east), 1.5 * unit) << c.expected;
  }
}

TEST(Mgrs, BandsZonesAndPrecision)
{
  const Gcs gcs = wgs84();
  EXPECT_EQ(to_mgrs(gcs.get(), 10.0, 84.0, 0).substr(0, 3), "33X");
  EXPECT_EQ(to_mgrs(gcs.get(), 10.0, 84.0001, 0)[0], 'Z');
  EXPECT_EQ(to_mgrs(gcs.get(), 10.0, -80.0, 0).substr(0, 3), "32C");
  EXPECT_EQ(to_mgrs(gcs.get(), 10.0, -80.0001, 0)[0], 'B');
  EXPECT_EQ(to_mgrs(gcs.get(), 5.0, 60.0, 0).substr(0, 2), "32");
  EXPECT_EQ(to_mgrs(gcs.get(), 5.0, 75.0, 0).substr(0, 2), "31");
  // Precision 0 writes the square alone; 9 acts as 8 and -1 as 0.
  EXPECT_EQ(to_mgrs(gcs.get(), 5.0, 60.0, 0), "32VKM");
  EXPECT_EQ(to_mgrs(gcs.get(), 5.0, 60.0, -1), "32VKM");
  EXPECT_EQ(to_mgrs(gcs.get(), 5.0, 60.0, 9), to_mgrs(gcs.get(), 5.0, 60.0, 8));
  // To nearest rounds the digits: 76979.5... and 58157.2... at 1 m.
  EXPECT_EQ(to_mgrs(gcs.get(), 5.0, 60.0, 5, 1), "32VKM7698058157");
}

// A point that is not on the globe gets an empty string and is not counted;
// the others in the same call are written.
TEST(Mgrs, PointsOffTheGlobeGetEmptyStrings)
{
  const Gcs gcs = wgs84();
  const double points[] = {5.0, 60.0, 5.0, 90.5, std::nan(""), 10.0, 10.0, INFINITY};
  char buffers[4][KP_MGRS_BUFFER] = {"x", "x", "x", "x"};
  char *strings[] = {buffers[0], buffers[1], buffers[2], buffers[3]};
  EXPECT_EQ(kp_geog_to_mgrs(gcs.get(), 4, points, 5, 0, strings), 1);
  EXPECT_STREQ(buffers[0], "32VKM7697958157");
  for (int32_t i = 1; i < 4; ++i)
    EXPECT_STREQ(buffers[i], "") << i;
}

TEST(Mgrs, StringsThatReadAndStringsThatFail)
{
  const Gcs gcs = wgs84();
  std::string overlong = "32VKM" + std::string(70, '1');
  struct Case {
    const char *text;
    bool reads;
  } cases[] = {
      {" 04QFJ12345678", true}, // blanks and zeros before the zone digit
      {"04QFJ12345678", true},
      {"4QFJ12345678", true},
      {"32VKM", true}, // the whole square
      {"32VKM7697958157", true},
      {"32VKM769795815", false},          // odd digit count
      {"32VKM769795815712345678", false}, // more than 16 digits
      {"32vKM7697958157", false},         // lower-case band
      {"32", false},                      // no letters
      {"", false},
      {"32V", false}, // cut short after the band
      {"32VK", false},
      {"61VKM", false},   // zone beyond 60
      {"VKM12", false},   // a UTM band without a zone
      {"32ZCD12", false}, // a polar band with a zone
      {"32VIM12", false}, // I is no letter of the grid
      {"32VKM12 34", false},
      {overlong.c_str(), false},
      {nullptr, false},
  };
  for (const Case &c : cases) {
    const char *strings[] = {c.text, "32VKM7697958157"};
    double points[4] = {};
    EXPECT_EQ(kp_mgrs_to_geog(gcs.get(), 2, strings, points), c.reads ? 2 : 1)
        << (c.text ? c.text : "null");
    EXPECT_EQ(std::isnan(points[0]) && std::isnan(points[1]), !c.reads)
        << (c.text ? c.text : "null");
    EXPECT_NEAR(points[2], 5.0, 1e-4);
  }
  // Zone 4 and the same square whatever the padding.
  const char *padded[] = {" 04QFJ12345678", "4QFJ12345678"};
  double points[4];
  ASSERT_EQ(kp_mgrs_to_geog(gcs.get(), 2, padded, points), 2);
  EXPECT_EQ(points[0], points[2]);
  EXPECT_EQ(points[1], points[3]);
  EXPECT_NEAR(points[0], -159.0, 3.0);
}

// The lettering styles: the alternative lettering shifts the row letters by
// 10; the automatic style takes it for Clarke 1866 outside zones 47 to 55.
TEST(Mgrs, LetteringStyles)
{
  const Gcs nad27(kp_factory_geogcs(4267));
  ASSERT_NE(nad27, nullptr);
  const std::string standard = to_mgrs(nad27.get(), -73.5, 40.5, 5, 0, KP_MGRS_STANDARD);
  const std::string alternative = to_mgrs(nad27.get(), -73.5, 40.5, 5, 0, KP_MGRS_ALTERNATIVE);
  const std::string automatic = to_mgrs(nad27.get(), -73.5, 40.5, 5, 0, KP_MGRS_AUTOMATIC);
  EXPECT_NE(standard, alternative);
  EXPECT_EQ(automatic, alternative);
  EXPECT_EQ(standard.substr(0, 4), alternative.substr(0, 4));
  // Zone 50 (117 E) keeps the standard rows under the automatic style.
  EXPECT_EQ(to_mgrs(nad27.get(), 117.0, 30.0, 5, 0, KP_MGRS_AUTOMATIC),
            to_mgrs(nad27.get(), 117.0, 30.0, 5, 0, KP_MGRS_STANDARD));
  // WGS 84 under the automatic style keeps the standard lettering.
  const Gcs gcs = wgs84();
  EXPECT_EQ(to_mgrs(gcs.get(), -73.5, 40.5, 5, 0, KP_MGRS_AUTOMATIC), "18TXK2710384335");
  // Each style reads its own strings back.
  for (const int32_t style : {KP_MGRS_STANDARD, KP_MGRS_ALTERNATIVE}) {
    const std::string text = to_mgrs(nad27.get(), -73.5, 40.5, 5, 0, style);
    const char *strings[] = {text.c_str()};
    double point[2];
    ASSERT_EQ(kp_mgrs_to_geog_extended(nad27.get(), 1, strings, style, point), 1) << style;
    EXPECT_NEAR(point[0], -73.5, 1e-4);
    EXPECT_NEAR(point[1], 40.5, 1e-4);
  }
}

} // namespace

} // namespace mgrs_test

#include "korageo_fixture.h"

#include "korageo_routines.h"
#include "le_property.h"
#include "le_shape.h"
#include "vlm_connection.h"

#include <cmath>
#include <vector>

namespace routines_test
{

TEST(Proximity, ScoresOfTextPairs)
{
  const struct {
    std::string a, b;
    int32_t score;
  } cases[] = {
      {"MAIN", "MAIN", 900},
      {"Main", "MAIN", 900},
      {"", "MAIN", 0},
      {"", "", 900},
      {"ABCDEF", "XBCDEF", 800},
      {"ABCDEFG", "XBCDEFG", 814},
      // Ten characters: one place to the right is in the window, two not.
      {"ABCDEFGHIJ", "XABCDEFGHI", 840},
      {"ABCDEFGHIJ", "XYABCDEFGH", 0},
      // Longer texts are compared on their first 255 characters.
      {std::string(300, 'A'), std::string(300, 'A') + "B", 900},
      {std::string(256, 'A') + "C", std::string(255, 'A') + "B", 900},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.a.substr(0, 12) + " / " + c.b.substr(0, 12));
    EXPECT_EQ(PROX_Compare(c.a.c_str(), c.b.c_str()), c.score);
    EXPECT_EQ(PROX_OCRCompare(c.a.c_str(), c.b.c_str()), c.score);
  }
}

TEST(Proximity, ThresholdFromTheSpellingSensitivity)
{
  const std::pair<int32_t, int32_t> cases[] = {{0, 450},   {50, 675},  {80, 810},
                                               {100, 900}, {150, 900}, {-1, 450}};
  for (const auto &[sensitivity, threshold] : cases)
    EXPECT_EQ(PROX_SetMaxCompareWeight(sensitivity), threshold) << sensitivity;
  EXPECT_EQ(_strprox("ABCDEFG", "XBCDEFG", 810), 0);
  EXPECT_EQ(_strprox("ABCDEF", "XBCDEF", 810), 1);
  PROX_SetMaxCompareWeight(80);
  EXPECT_EQ(strprox("ABCDEF", "XBCDEF"), 1);
  PROX_SetMaxCompareWeight(0);
  EXPECT_EQ(strprox("ABCDEF", "XBCDEF"), 0);
  PROX_SetMaxCompareWeight(100);
}

TEST(Interpolate, AddressNumbersKeepTheParityOfTheRange)
{
  const struct {
    int32_t low, high;
    double fraction;
    int32_t parity, number;
    double out_fraction;
  } cases[] = {
      {101, 199, 0.3, 1, 131, 30.0 / 98},
      {100, 198, 0.3, 1, 130, 30.0 / 98},
      // Ends of different parity: no adjustment.
      {100, 199, 0.3, 1, 129, 29.0 / 99},
      {100, 200, 0.3, 0, 130, 0.3},
      {200, 100, 0.25, 1, 176, 0.24},
      // Equal ends leave the fraction as it was.
      {100, 100, 0.7, 1, 100, -1.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + "-" + std::to_string(c.high));
    double fraction = -1.0;
    EXPECT_EQ(interpolate(c.low, c.high, c.fraction, c.parity, &fraction), c.number);
    EXPECT_DOUBLE_EQ(fraction, c.out_fraction);
  }
}

TEST(PlaneGeometry, SegmentsAndLengths)
{
  GeoPoint nearest{};
  double t = -1.0;
  // Beyond b: b itself, t = 1.
  EXPECT_DOUBLE_EQ(dist_to_seg({13, 4}, {0, 0}, {10, 0}, 0, 1, &nearest, &t, nullptr), 5.0);
  EXPECT_EQ(t, 1.0);
  EXPECT_EQ(nearest.x, 10.0);
  EXPECT_DOUBLE_EQ(dist_to_seg({-3, 4}, {0, 0}, {10, 0}, 0, 1, &nearest, &t, nullptr), 5.0);
  EXPECT_EQ(t, 0.0);
  EXPECT_DOUBLE_EQ(dist_to_seg({4, -2}, {0, 0}, {10, 0}, 0, 1, nullptr, &t, nullptr), 2.0);
  EXPECT_DOUBLE_EQ(t, 0.4);
  EXPECT_GT(cross_product({5, 1}, {0, 0}, {10, 0}), 0.0);
  EXPECT_LT(cross_product({5, -1}, {0, 0}, {10, 0}), 0.0);
  // Two parts: the gap between them is not counted.
  const GeoPoint points[] = {{0, 0}, {3, 4}, {100, 100}, {100, 110}};
  const int32_t starts[] = {0, 2};
  EXPECT_DOUBLE_EQ(arc_get_length(2, starts, 4, points, 1.0), 15.0);
  const double scale = 0.5;
  EXPECT_DOUBLE_EQ(approx_geo_dist({0, 0}, {8, 3}, &scale), 5.0);
  EXPECT_DOUBLE_EQ(approx_geo_dist({0, 60}, {2, 60}, nullptr), std::cos(60 * M_PI / 180) * 2);
}

TEST(Units, NamesAndConversions)
{
  int32_t code = -5;
  EXPECT_EQ(GetUnitsFromString("feet", &code), 0);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(GetUnitsFromString("Furlongs", &code), -1);
  EXPECT_EQ(code, 0);
  double metres = 0;
  double radians = 0;
  ASSERT_EQ(ToStdUnits(1, 11, &metres, &radians), 0);
  EXPECT_EQ(metres, 111194.8742964035);
  EXPECT_NEAR(radians, 0.0174533, 1e-7);
  ASSERT_EQ(ToStdUnits(2, 5, &metres, nullptr), 0);
  EXPECT_NEAR(metres, 3218.69, 0.01);
  ASSERT_EQ(ToStdUnits(7.5, 0, &metres, nullptr), 0);
  EXPECT_EQ(metres, 7.5);
  EXPECT_EQ(ToStdUnits(1, 13, &metres, nullptr), -1);
}

TEST(Names, TokensAndDottedNames)
{
  char line[] = "VAR  STNAME 13 32 s tail words ; comment\r\n";
  char *tokens[5];
  int32_t number = 0;
  ASSERT_EQ(get_tokens(line, 5, " \t", ';', tokens, &number), 0);
  ASSERT_EQ(number, 5);
  EXPECT_STREQ(tokens[0], "VAR");
  EXPECT_STREQ(tokens[3], "32");
  EXPECT_STREQ(tokens[4], "s tail words ");
  char short_line[] = "A B\n";
  ASSERT_EQ(get_tokens(short_line, 5, " ", ';', tokens, &number), 0);
  EXPECT_EQ(number, 2);
  EXPECT_STREQ(tokens[4], "");
  EXPECT_STREQ(find_tok("abc,def", ",;"), ",def");
  char out[64] = "?";
  EXPECT_EQ(remove_dot_column("OWNER.STREETS.NAME", out), 0);
  EXPECT_STREQ(out, "OWNER.STREETS");
  EXPECT_EQ(remove_dot_column("NAME", out), -1);
  EXPECT_STREQ(out, "");
}

class GeocodePath : public EngineTest
{
};

TEST_F(GeocodePath, ThePropertyWithItsVariablesOrTheHomeFolder)
{
  setenv("KORAGEO_TEST_RULES", "/srv/rules", 1);
  LE_PROPERTY *property = nullptr;
  ASSERT_EQ(LE_property_create(instance_, &property), 0);
  LE_property_set_property(property, "GeocodePath");
  LE_property_set_value(property, "${KORAGEO_TEST_RULES}/us");
  char path[128] = "";
  ASSERT_EQ(get_geocode_path_by_property(1, &property, path, sizeof path), 0);
  EXPECT_STREQ(path, "/srv/rules/us");
  // Without the property: the geocode folder of the home folder.
  ASSERT_EQ(get_geocode_path_by_property(0, nullptr, path, sizeof path), 0);
  EXPECT_EQ(std::string(path), home_.path() + "/geocode");
  LE_property_free(property);
  unsetenv("KORAGEO_TEST_RULES");
}

class Polylines : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    // Client shapes need a connection record, not a database.
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_EQ(LE_coordref_create(instance_, &coordref_), 0);
    ASSERT_EQ(LE_coordref_set_xy(coordref_, -1000, -1000, 1000), 0);
    ASSERT_EQ(LE_shape_create(instance_, coordref_, &shape_), 0);
  }
  void TearDown() override
  {
    LE_shape_free(shape_);
    LE_coordref_free(coordref_);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
    EngineTest::TearDown();
  }
  void line(const std::vector<VL_POINT> &points, const std::vector<int32_t> &parts)
  {
    ASSERT_EQ(LE_shape_generate_line(static_cast<int32_t>(points.size()),
                                     static_cast<int32_t>(parts.size()), parts.data(),
                                     points.data(), nullptr, nullptr, shape_),
              0);
  }
  VL_CONNECTION *connection_ = nullptr;
  LE_COORDREF *coordref_ = nullptr;
  LE_SHAPE *shape_ = nullptr;
};

TEST_F(Polylines, PointsAlongTheLine)
{
  line({{0, 0}, {10, 0}, {10, 10}}, {0});
  const struct {
    double fraction, offset;
    GeoPoint point;
  } cases[] = {
      {0.0, 0, {0, 0}},
      {1.0, 0, {10, 10}},
      {2.0, 0, {10, 10}},
      {0.25, 0, {5, 0}},
      {0.75, 0, {10, 5}},
      // A positive offset is to the left of the direction of travel.
      {0.25, 2, {5, 2}},
      {0.75, -2, {12, 5}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.fraction) + " offset " + std::to_string(c.offset));
    GeoPoint point{-1, -1};
    ASSERT_EQ(arc_calc_along(shape_, &point, nullptr, c.offset, c.fraction, 1.0, 0), 0);
    EXPECT_NEAR(point.x, c.point.x, 1e-9);
    EXPECT_NEAR(point.y, c.point.y, 1e-9);
  }
}

TEST_F(Polylines, NearestPlaceFractionAndSide)
{
  line({{0, 0}, {10, 0}, {100, 100}, {100, 110}}, {0, 2});
  MatchPref preferences{};
  double distance = -1;
  GeoPoint nearest{};
  double fraction = -1;
  int32_t side = -1;
  ASSERT_EQ(dist_to_polyline(&preferences, {101, 104}, shape_, &distance, &nearest, &fraction,
                             nullptr, &side),
            0);
  EXPECT_DOUBLE_EQ(distance, 1.0);
  EXPECT_DOUBLE_EQ(nearest.y, 104.0);
  // 10 of the first part and 4 of the second's 10, of 20 in all.
  EXPECT_DOUBLE_EQ(fraction, 0.7);
  EXPECT_EQ(side, 2);
  ASSERT_EQ(
      dist_to_polyline(&preferences, {5, 3}, shape_, &distance, nullptr, &fraction, nullptr, &side),
      0);
  EXPECT_DOUBLE_EQ(distance, 3.0);
  EXPECT_DOUBLE_EQ(fraction, 0.25);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(
      dist_to_polyline(&preferences, {5, 3}, shape_, nullptr, nullptr, nullptr, nullptr, nullptr),
      -65);
}

TEST_F(Polylines, TheDummyGeneratorHandsOutOneCandidateForever)
{
  IACG *dummy = nullptr;
  ASSERT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_DummyACG, &IID_IACG,
                                        reinterpret_cast<void **>(&dummy)),
            0);
  EXPECT_EQ(dummy->vtbl->init(dummy, instance_, 0, nullptr), 0);
  int16_t length = 0;
  ASSERT_EQ(dummy->vtbl->return_candidate_len(dummy, 1, &length), 0);
  EXPECT_EQ(length, 1);
  for (int i = 0; i < 3; ++i) {
    char *candidate = nullptr;
    ASSERT_EQ(dummy->vtbl->get_next_candidate(dummy, &candidate), 0);
    EXPECT_STREQ(candidate, "0");
  }
  int32_t id = 0;
  int32_t at_end = -1;
  ASSERT_EQ(dummy->vtbl->get_candidate_parameters(dummy, "0", shape_, &id, &at_end), 0);
  EXPECT_EQ(LE_shape_is_nil(shape_), 1);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(at_end, 0);
  EXPECT_EQ(dummy->vtbl->get_candidate_parameters(dummy, nullptr, shape_, &id, &at_end), -66);
  EXPECT_EQ(dummy->vtbl->get_candidate_parameters(dummy, "0", shape_, nullptr, &at_end), -65);
  int32_t type = -1;
  int32_t has_z = -1;
  int32_t has_measure = -1;
  ASSERT_EQ(dummy->vtbl->get_shape_parameters(dummy, &type, coordref_, &has_z, &has_measure), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(dummy->vtbl->get_shape_parameters(dummy, &type, nullptr, &has_z, &has_measure), -65);
  EXPECT_EQ(dummy->vtbl->find(dummy, 0, nullptr, nullptr), 0);
  EXPECT_EQ(dummy->vtbl->validate(dummy), 0);
  dummy->vtbl->release(dummy);
}

} // namespace routines_test

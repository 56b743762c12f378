// The translation and rotation rows of the predefined transformations: their
// counts by method and target, values converted from the units and rotation
// convention of their source, rows made of several steps, and the symbolic
// names of every transformation.
#include "catalogue/catalogue_rows.h"
#include "catalogue/tests/object_names.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace geogtran_parameter_rows_test
{

namespace
{

using kp::catalogue::geogtran_rows;
using kp::catalogue::GeogtranRow;

constexpr double kArcSecond = M_PI / 648000;

int32_t value_count(int32_t method)
{
  return method == 9603 ? 3 : 7;
}

bool parameter_method(int32_t method)
{
  return method == 9603 || method == 9606 || method == 9607;
}

TEST(GeogtranParameterRows, CountsByMethodAndTarget)
{
  std::map<int32_t, int32_t> by_method;
  std::map<std::pair<int32_t, int32_t>, int32_t> by_target;
  for (const GeogtranRow &row : geogtran_rows) {
    if (!parameter_method(row.method))
      continue;
    ++by_method[row.method];
    ++by_target[{row.method, row.target}];
  }
  EXPECT_EQ(by_method[9603], 406);
  EXPECT_EQ(by_method[9606], 127);
  EXPECT_EQ(by_method[9607], 90);
  EXPECT_EQ((by_target[{9603, 4326}]), 357);
  EXPECT_EQ((by_target[{9603, 4258}]), 10);
  EXPECT_EQ((by_target[{9606, 4326}]), 79);
  EXPECT_EQ((by_target[{9606, 4258}]), 31);
  EXPECT_EQ((by_target[{9606, 104124}]), 9);
  EXPECT_EQ((by_target[{9607, 4326}]), 54);
  EXPECT_EQ((by_target[{9607, 4258}]), 10);
}

TEST(GeogtranParameterRows, SourcedRowsBuildWithTheirMethodsSlotsOnly)
{
  int32_t sourced = 0;
  for (const GeogtranRow &row : geogtran_rows) {
    if (!parameter_method(row.method))
      continue;
    KP_GEOGTRAN gt = kp_factory_geogtran(row.code);
    if (!row.sourced) {
      EXPECT_EQ(gt, nullptr) << row.code;
      continue;
    }
    ++sourced;
    ASSERT_NE(gt, nullptr) << row.code;
    KP_PARAMETER slots[KP_PARAMETER_SLOTS];
    kp_geogtran_parameters(gt, slots);
    for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot) {
      if (slot < value_count(row.method)) {
        ASSERT_NE(slots[slot], nullptr) << row.code << " slot " << slot;
        EXPECT_EQ(kp_parameter_value(slots[slot]), row.values[slot]) << row.code;
      } else {
        EXPECT_EQ(slots[slot], nullptr) << row.code << " slot " << slot;
      }
    }
    kp_geogtran_del(gt);
  }
  // The rows that neither the dataset nor a transformation it holds for the
  // same systems, method and variant can give.
  EXPECT_EQ(sourced, 623 - 57);
}

struct ValueCase {
  int32_t code;
  const char *name;
  const char *method;
  int32_t source;
  int32_t target;
  std::vector<double> values;
};

TEST(GeogtranParameterRows, ValuesOfTellingRows)
{
  const ValueCase cases[] = {
      // Rotations published in microradians.
      {1112,
       "Amersfoort_To_WGS_1984",
       "Position_Vector",
       4289,
       4326,
       {593.16, 26.15, 478.54, -6.3239e-6 / kArcSecond, -0.5008e-6 / kArcSecond,
        -5.5487e-6 / kArcSecond, 4.0775}},
      {1673,
       "DHDN_To_WGS_1984_1",
       "Coordinate_Frame",
       4314,
       4326,
       {582, 105, 414, -1.04, -0.35, 3.08, 8.3}},
      // Published as a position vector transformation: the rotations change sign.
      {1654,
       "NGO_1948_To_WGS_1984",
       "Coordinate_Frame",
       4273,
       4326,
       {278.3, 93, 474.5, -7.889, -0.05, 6.61, 6.21}},
      // Published with three parameters: the rotations and scale are 0.
      {1150, "GDA_1994_To_WGS_1984", "Position_Vector", 4283, 4326, {0, 0, 0, 0, 0, 0, 0}},
      // A longitude rotation then a translation: the translation.
      {8094, "NTF_Paris_To_WGS_1984", "Geocentric_Translation", 4807, 4326, {-168, -60, 320}},
      // Two translations: their sum.
      {8517,
       "Chos_Malal_1914_To_WGS_1984",
       "Geocentric_Translation",
       4160,
       4326,
       {160 - 154.5, 26 + 150.7, 41 + 100.4}},
      // Not a dataset code: the dataset's transformation of the same variant.
      {108228,
       "KKJ_To_ETRS_1989_2",
       "Coordinate_Frame",
       4123,
       4258,
       {-96.062, -82.428, -121.753, -4.801, -0.345, 1.376, 1.496}},
      {108213,
       "WGS_1984_To_RT90",
       "Coordinate_Frame",
       4326,
       4124,
       {-414.1, -41.3, -603.1, -0.855, 2.141, -7.023, 0}},
  };
  for (const ValueCase &c : cases) {
    KP_GEOGTRAN gt = kp_factory_geogtran(c.code);
    ASSERT_NE(gt, nullptr) << c.code;
    EXPECT_EQ(kp::catalogue_tests::name_with(kp_geogtran_name, gt), c.name);
    EXPECT_EQ(kp::catalogue_tests::name_with(kp_method_name, kp_geogtran_method(gt)), c.method);
    EXPECT_EQ(kp_factory_code(kp_geogtran_geogcs1(gt)), c.source) << c.code;
    EXPECT_EQ(kp_factory_code(kp_geogtran_geogcs2(gt)), c.target) << c.code;
    KP_PARAMETER slots[KP_PARAMETER_SLOTS];
    kp_geogtran_parameters(gt, slots);
    for (size_t slot = 0; slot < c.values.size(); ++slot) {
      ASSERT_NE(slots[slot], nullptr) << c.code;
      EXPECT_NEAR(kp_parameter_value(slots[slot]), c.values[slot],
                  1e-15 * std::max(1.0, std::fabs(c.values[slot])))
          << c.code << " slot " << slot;
    }
    kp_geogtran_del(gt);
  }
}

TEST(GeogtranParameterRows, TranslationThenHelmertStepIsOneHelmert)
{
  // Indian 1960 to WGS 72BE (199, 931, 317) then WGS 72BE to WGS 84 (0, 0,
  // 1.9; rotation 0.814" about z; -0.38 ppm): T2 + (1 + s) R T1.
  KP_GEOGTRAN gt = kp_factory_geogtran(8532);
  ASSERT_NE(gt, nullptr);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_geogtran_parameters(gt, slots);
  const double rz = 0.814 * kArcSecond;
  const double s = 1 - 0.38e-6;
  const double expected[] = {
      s * (199 - rz * 931), s * (rz * 199 + 931), 1.9 + s * 317, 0, 0, 0.814, -0.38};
  for (int32_t slot = 0; slot < 7; ++slot) {
    ASSERT_NE(slots[slot], nullptr);
    EXPECT_NEAR(kp_parameter_value(slots[slot]), expected[slot], 1e-9) << slot;
  }
  kp_geogtran_del(gt);
}

TEST(GeogtranParameterRows, EveryTransformationHasItsSymbolicNames)
{
  int32_t count = -1;
  int32_t *codes = kp_factory_geogtran_codelist(&count);
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(count, 743);
  const std::set<int32_t> distinct(codes, codes + count);
  EXPECT_EQ(distinct.size(), 736u);
  std::set<int32_t> rows;
  for (const GeogtranRow &row : geogtran_rows)
    rows.insert(row.code);
  EXPECT_EQ(distinct, rows);
  EXPECT_EQ(codes[0], 1470); // KP_GT_ABIDJAN_1987_TO_WGS_1984
  kp_factory_codelist_del(codes);

  const std::pair<const char *, int32_t> names[] = {
      {"KP_GT_ADINDAN_TO_WGS_1984_1", 1100},       {"KP_GT_CH1903_PLUS_TO_WGS_1984_1", 1676},
      {"KP_GT_NAD_1983_TO_HARN_AL", 1474},         {"KP_GT_QATAR_TO_WGS_1984", 1561},
      {"KP_GT_NZGD_1949_TO_NZGD_2000_7PAR", 1701}, {"KP_GT_NZGD_1949_TO_NZGD_2000_2", 1701},
      {"KP_GT_WGS_1984_TO_RT90", 108213},          {"KP_GT_DHDN_TO_WGS_1984_3X", 108206},
      {"KP_GT_NAD_1983_TO_HARN_ALABAMA", 0}, // the listed name replaces the rule's
      {"KP_GT_CH1903+_TO_WGS_1984_1", 0},
  };
  for (const auto &[name, code] : names)
    EXPECT_EQ(kp_defstring_to_int(name), code) << name;
}

TEST(GeogtranParameterRows, PredefinedListHoldsEveryRowThatBuilds)
{
  int32_t count = -1;
  KP_TABLE_ENTRY *table = kp_predefined_geogtran(&count);
  ASSERT_NE(table, nullptr);
  int32_t sourced = 0;
  for (const GeogtranRow &row : geogtran_rows)
    sourced += row.sourced ? 1 : 0;
  EXPECT_EQ(count, sourced);
  EXPECT_STREQ(table[0].name, "Abidjan_1987_To_WGS_1984");
  for (int32_t i = 1; i < count; ++i)
    EXPECT_LE(kp_strcmp_ci(table[i - 1].name, table[i].name), 0) << table[i].name;
  kp_table_del(table);
}

} // namespace

} // namespace geogtran_parameter_rows_test

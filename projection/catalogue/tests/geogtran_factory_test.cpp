// Predefined geographic transformations: the chain with its status values,
// the rows of each method, grid dataset names, exact values, retired codes
// and nothing left allocated when a part cannot be built.
#include "catalogue/catalogue_rows.h"
#include "catalogue/tests/object_names.h"
#include "core/allocation_faults.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace geogtran_factory_test
{

namespace
{

using kp::catalogue_tests::name_of;

std::string name_of(KP_GEOGTRAN gt)
{
  return kp::catalogue_tests::name_with(kp_geogtran_name, gt);
}

std::string method_of(KP_GEOGTRAN gt)
{
  return kp::catalogue_tests::name_with(kp_method_name, kp_geogtran_method(gt));
}

struct GeogtranCase {
  int32_t code;
  const char *name;
  const char *method;
  int32_t source;
  int32_t target;
  // Values of slots 0 up; the other slots but 15 are empty.
  std::initializer_list<double> values;
  const char *dataset; // the name of slot 15's parameter, or null: empty
};

void expect_geogtran(const GeogtranCase &c)
{
  KP_GEOGTRAN gt = kp_factory_geogtran(c.code);
  ASSERT_NE(gt, nullptr) << c.code;
  EXPECT_EQ(kp_geogtran_status(gt), KP_STATUS_PREDEFINED);
  EXPECT_EQ(name_of(gt), c.name);
  EXPECT_EQ(method_of(gt), c.method) << c.code;
  EXPECT_EQ(kp_factory_code(kp_geogtran_geogcs1(gt)), c.source) << c.code;
  EXPECT_EQ(kp_factory_code(kp_geogtran_geogcs2(gt)), c.target) << c.code;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_geogtran_parameters(gt, slots);
  int32_t slot = 0;
  for (double value : c.values) {
    ASSERT_NE(slots[slot], nullptr) << c.code << " slot " << slot;
    EXPECT_EQ(kp_parameter_value(slots[slot]), value) << c.code << " slot " << slot;
    ++slot;
  }
  for (; slot < KP_PARAMETER_SLOTS - 1; ++slot)
    EXPECT_EQ(slots[slot], nullptr) << c.code << " slot " << slot;
  if (c.dataset == nullptr) {
    EXPECT_EQ(slots[15], nullptr) << c.code;
  } else {
    ASSERT_NE(slots[15], nullptr) << c.code;
    EXPECT_EQ(name_of(slots[15]), c.dataset);
    EXPECT_EQ(kp_parameter_value(slots[15]), 0.0);
  }
  kp_geogtran_del(gt);
}

TEST(GeogtranFactory, RowsOfEachMethod)
{
  const GeogtranCase cases[] = {
      {1764, "NTF_Paris_To_NTF", "Longitude_Rotation", 4807, 4275, {}, nullptr},
      {1991, "Lisbon_1890_Lisbon_To_Lisbon", "Longitude_Rotation", 4904, 4666, {}, nullptr},
      {1241, "NAD_1927_To_NAD_1983_NADCON", "NADCON", 4267, 4269, {}, "Dataset_conus"},
      {1474, "NAD_1983_To_HARN_Alabama", "HARN", 4269, 4152, {}, "Dataset_alhpgn"},
      {108143, "Guam_1963_To_HARN_Guam", "HARN", 37220, 4152, {}, "Dataset_guhpgn"},
      {1573, "NAD_1927_To_NAD_1983_6", "NTv2", 4267, 4269, {}, "Dataset_canada/QUE27-83"},
      {1313,
       "NAD_1927_To_NAD_1983_NTv2_Canada",
       "NTv2",
       4267,
       4269,
       {},
       "Dataset_canada/Ntv2_0.gsb"},
      {1100,
       "Adindan_To_WGS_1984_1",
       "Geocentric_Translation",
       4201,
       4326,
       {-166, -15, 204},
       nullptr},
      {1149,
       "ETRS_1989_To_WGS_1984",
       "Position_Vector",
       4258,
       4326,
       {0, 0, 0, 0, 0, 0, 0},
       nullptr},
      {1508,
       "CH1903_To_WGS_1984_1",
       "Coordinate_Frame",
       4149,
       4326,
       {660.077, 13.551, 369.344, 0.804816, 0.577692, 0.9522360000000001, 5.66},
       nullptr},
      {108212,
       "SWEREF99_To_RT90",
       "Coordinate_Frame",
       4619,
       4124,
       {-414.0978567149, -41.3381489658, -603.0627177516, -0.8550434314, 2.1413465185,
        -7.0227209516, 0},
       nullptr},
      {1795,
       "MGI_To_WGS_1984_7",
       "Molodensky_Badekas",
       4312,
       4326,
       {408.0895, -288.9616, 791.5498, -4.078662, 0.022669, 9.825424, 94.060626, 4444943.0248,
        1518098.4827, 4302370.0765},
       nullptr},
  };
  for (const GeogtranCase &c : cases)
    expect_geogtran(c);
}

TEST(GeogtranFactory, ChainAndRetiredCodes)
{
  for (int32_t code : {0, -1, 1094, 2000, 208000, 1194})
    EXPECT_EQ(kp_factory_geogtran(code), nullptr) << code;
  KP_GEOGTRAN retired = kp_factory_geogtran(8000);
  ASSERT_NE(retired, nullptr);
  EXPECT_EQ(name_of(retired), "Adindan_To_WGS_1984_1");
  EXPECT_EQ(kp_geogtran_status(retired), KP_STATUS_DEPRECATED);
  KP_GEOGTRAN current = kp_factory_geogtran(1100);
  EXPECT_TRUE(kp_geogtran_eq(retired, current));
  EXPECT_EQ(kp_factory_code(retired), 1100);
  kp_geogtran_del(current);
  kp_geogtran_del(retired);
  // Each step refuses the other's codes.
  EXPECT_EQ(kp_factory_geogtran_normal(8000), nullptr);
  EXPECT_EQ(kp_factory_geogtran_depracated(1100), nullptr);
  KP_GEOGTRAN built = kp_factory_geogtran_normal(1100);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(kp_geogtran_status(built), KP_STATUS_BUILT);
  kp_geogtran_del(built);
}

TEST(GeogtranFactory, RetiredTable)
{
  using kp::catalogue::geogtran_retired_codes;
  ASSERT_EQ(geogtran_retired_codes.size(), 322u);
  // Runs map element by element.
  for (const auto &[old_code, current] :
       {std::pair{8000, 1100}, {8045, 1145}, {8419, 1474}, {8452, 1507}, {108460, 1568}}) {
    const kp::catalogue::RetiredCode *row =
        kp::catalogue::find_row(geogtran_retired_codes, old_code);
    ASSERT_NE(row, nullptr) << old_code;
    EXPECT_EQ(row->current, current) << old_code;
  }
  // Every retired code whose current row has its values gives that row.
  for (const kp::catalogue::RetiredCode &pair : geogtran_retired_codes) {
    KP_GEOGTRAN current = kp_factory_geogtran_normal(pair.current);
    KP_GEOGTRAN retired = kp_factory_geogtran(pair.code);
    EXPECT_EQ(current != nullptr, retired != nullptr) << pair.code;
    if (current != nullptr && retired != nullptr) {
      EXPECT_EQ(name_of(retired), name_of(current)) << pair.code;
    }
    kp_geogtran_del(current);
    kp_geogtran_del(retired);
  }
}

TEST(GeogtranFactory, ShortMemoryLeavesNothing)
{
  // Every allocation count short of a whole build gives null; the sanitizer
  // checks that nothing made on the way stays allocated.
  for (int32_t code : {1795, 1241, 1764}) {
    int32_t failures = 0;
    for (int32_t allowed = 0; allowed < 400; ++allowed) {
      kp::fail_allocations_after(allowed);
      KP_GEOGTRAN gt = kp_factory_geogtran(code);
      kp::fail_allocations_after(-1);
      if (gt != nullptr) {
        kp_geogtran_del(gt);
        break;
      }
      ++failures;
    }
    EXPECT_GT(failures, 0) << code;
    EXPECT_LT(failures, 400) << code;
  }
}

} // namespace

} // namespace geogtran_factory_test

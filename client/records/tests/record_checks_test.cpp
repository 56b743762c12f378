#include "vlm_record_checks.h"
#include "vlm_spatial_index.h"

#include "gk_coordref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace record_checks_test
{

namespace
{

struct CoordRef {
  VL_COORDREF *cr = nullptr;
  explicit CoordRef(double units)
  {
    EXPECT_EQ(GkCoordRefCreate(&cr), GK_SUCCESS);
    EXPECT_EQ(GkCoordRefSetXY(cr, 0, 0, units), GK_SUCCESS);
  }
  ~CoordRef()
  {
    GkCoordRefFree(cr);
  }
};

TEST(SpatialIndex, GridSizesFollowTheirRules)
{
  CoordRef units1(1);
  struct Case {
    double p1, p2, p3;
    int32_t precision;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {1000, 3000, 0, 64, 0},      {1000, 2999, 0, 64, -33}, {1000, 0, 9000, 64, -33},
      {255, 0, 0, 64, -33},        {0, 0, 0, 64, -33},       {256, 768, 2304, 64, 0},
      {3e9, 0, 0, 32, -33},        {3e9, 0, 0, 64, 0},       {-1000, 0, 0, 64, -33},
      {1000, 3000, 8999, 64, -33},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.p1 << "," << c.p2 << "," << c.p3 << "/" << c.precision);
    EXPECT_EQ(VLS_verify_grid_sizes_using_precision(units1.cr, c.p1, c.p2, c.p3, c.precision),
              c.status);
  }
  // Sizes count in system units: 10 units per coordinate unit.
  CoordRef units10(10);
  EXPECT_EQ(VLS_verify_grid_sizes(units10.cr, 25.6, 0, 0), 0);
  EXPECT_EQ(VLS_verify_grid_sizes(units10.cr, 25.5, 0, 0), -33);
}

TEST(SpatialIndex, StoredFormsDecodeToTheirKinds)
{
  struct Case {
    double s0, s1, s2;
    int32_t kind;
    double p1, p2;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {5.5, 16.5, 0, SPIDX_GRID, 5.5, 16.5, 0}, {-3, 7, 0, SPIDX_FIXED, 7, 0, 0},
      {-2.7, 0, 0, SPIDX_RTREE, 0, 0, 0},       {-4, 8, 2, SPIDX_HYBRID, 8, 2, 0},
      {0, 0, 0, SPIDX_DBTUNE, 0, 0, 0},         {-6, 0, 0, SPIDX_UNKNOWN, 0, 0, -318},
      {NAN, 0, 0, SPIDX_UNKNOWN, 0, 0, -318},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.s0);
    int32_t kind = 99;
    double p1 = -1, p2 = -1, p3 = -1;
    EXPECT_EQ(VLS_spatial_index_array_to_params(c.s0, c.s1, c.s2, &kind, &p1, &p2, &p3), c.status);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(p1, c.p1);
    EXPECT_EQ(p2, c.p2);
    if (c.status == 0) { // and back
      double s[3];
      ASSERT_EQ(VLS_spatial_index_params_to_array(kind, p1, p2, p3, &s[0], &s[1], &s[2]), 0);
      int32_t again = 0;
      EXPECT_EQ(VLS_spatial_index_array_get_type(&again, s[0], s[1], s[2]), 0);
      EXPECT_EQ(again, kind);
    }
  }
  double s0 = 1, s1 = 1, s2 = 1;
  EXPECT_EQ(VLS_spatial_index_params_to_array(2, 1, 1, 1, &s0, &s1, &s2), -318);
  EXPECT_EQ(s0, 0);
  EXPECT_EQ(VLS_spatial_index_params_to_array(1, 1, 1, 1, nullptr, &s1, &s2), -65);
}

TEST(SpatialIndex, LayersAreCheckedAndSized)
{
  CoordRef units1(1);
  VL_LAYERINFO layer{};
  layer.coordref = units1.cr;
  layer.grid_sizes[0] = 1000;
  layer.grid_sizes[1] = 2999;
  int32_t kind = 0;
  double p1, p2, p3;
  EXPECT_EQ(VLS_layerinfo_get_spatial_index(&layer, &kind, &p1, &p2, &p3, 0), 0);
  EXPECT_EQ(VLS_layerinfo_get_spatial_index(&layer, &kind, &p1, &p2, &p3, 1), -33);
  layer.grid_sizes[0] = 0;
  layer.grid_sizes[1] = 5;
  EXPECT_EQ(VLS_layerinfo_get_spatial_index(&layer, &kind, &p1, &p2, &p3, 1), -317);
  EXPECT_EQ(VLS_verify_spatial_index_parameters(SPIDX_HYBRID, 1, -1, 0, nullptr), -317);
  EXPECT_EQ(VLS_verify_spatial_index_parameters(SPIDX_GRID, 1000, 0, 0, nullptr), 0);
  VL_COORDREF dead{};
  EXPECT_EQ(VLS_verify_spatial_index_parameters(SPIDX_GRID, 1000, 0, 0, &dead), -141);

  layer.envelope = {0, 0, 64000, 1000};
  ASSERT_EQ(VLS_layerinfo_calculate_grid_sizes(&layer, 256, 64), 0);
  EXPECT_EQ(layer.grid_sizes[0], 1000);
  EXPECT_EQ(layer.grid_sizes[1], 0);
  layer.envelope = {0, 0, 640, 10}; // 10 per cell is below the minimum
  ASSERT_EQ(VLS_layerinfo_calculate_grid_sizes(&layer, 256, 64), 0);
  EXPECT_EQ(layer.grid_sizes[0], 256);
  EXPECT_EQ(VLS_layerinfo_calculate_grid_sizes(&layer, 255, 64), -66);
  EXPECT_EQ(VLS_layerinfo_calculate_grid_sizes(&layer, 256, 1), -66);
}

TEST(RecordChecks, RecordsFailAtTheirFirstBrokenRule)
{
  VL_REGINFO reg{};
  EXPECT_EQ(VLS_verify_registration(&reg), -37);
  std::strcpy(reg.table_name, "ROADS");
  reg.flags = VL_REG_ROWID_REQUIRED;
  EXPECT_EQ(VLS_verify_registration(&reg), -38);
  std::strcpy(reg.rowid_column, "OBJECTID");
  EXPECT_EQ(VLS_verify_registration(&reg), 0);
  EXPECT_EQ(VLS_verify_registration(nullptr), -65);

  VL_VERSIONINFO version{};
  version.state_id = -1;
  EXPECT_EQ(VLS_verify_version(&version), -171);
  std::strcpy(version.name, "DEFAULT");
  EXPECT_EQ(VLS_verify_version(&version), -181);
  version.state_id = 0;
  EXPECT_EQ(VLS_verify_version(&version), 0);

  VL_LOCATORINFO locator{};
  EXPECT_EQ(VLS_verify_locator(&locator), -274);
  std::strcpy(locator.name, "streets");
  EXPECT_EQ(VLS_verify_locator(&locator), -273);
  std::strcpy(locator.category, "Address");
  locator.type = -1; // read unsigned
  EXPECT_EQ(VLS_verify_locator(&locator), -277);
  locator.type = 2;
  char name[] = "Fields";
  char *names[2] = {name, name};
  char *values[2] = {name, nullptr};
  locator.num_properties = 2;
  locator.property_names = names;
  locator.property_values = values;
  EXPECT_EQ(VLS_verify_locator(&locator), -66);
  locator.num_properties = 1;
  EXPECT_EQ(VLS_verify_locator(&locator), 0);
}

TEST(RecordChecks, ColumnDefinitions)
{
  struct Case {
    const char *name;
    int32_t type;
    int32_t size;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {"NAME", 5, 40, 0}, {"NAME", 14, 40, 0},  {"NAME", 9, 0, -53}, {"NAME", 12, 0, -53},
      {"", 5, 40, -56},   {"NAME", 5, -1, -56}, {"NAME", 0, 4, -53},
  };
  for (const auto &c : cases) {
    VL_COLUMN_DEF column{};
    std::strcpy(column.column_name, c.name);
    column.vlm_type = c.type;
    column.size = c.size;
    EXPECT_EQ(VLS_verify_column_def(1, &column), c.status) << c.name << " " << c.type;
  }
  VL_COLUMN_DEF unterminated{};
  std::memset(unterminated.column_name, 'c', sizeof unterminated.column_name);
  unterminated.vlm_type = 1;
  EXPECT_EQ(VLS_verify_column_def(1, &unterminated), -56);
  EXPECT_EQ(VLS_verify_column_def(0, &unterminated), -66);
  EXPECT_EQ(VLS_verify_column_def(1, nullptr), -65);

  VL_COLUMN_DEF two[2] = {};
  std::strcpy(two[1].column_name, "B");
  int32_t count = 0;
  VL_COLUMN_DEF *copy = nullptr;
  ASSERT_EQ(VLS_column_def_duplicate(2, two, &count, &copy), 0);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(copy[1].column_name, "B");
  std::free(copy);
}

TEST(RecordChecks, FloatsCompareWithinTheirSignificantDigits)
{
  struct Case {
    double a, b;
    int32_t result;
  };
  const Case cases[] = {
      {1.0, 1.0 + 1e-15, 0}, {1.0, 1.0 + 1e-12, -1}, {123456.0, 123456.0 + 1e-9, 0},
      {2.0, 1.0, 1},         {0.0, 1e-15, 0},        {-5.0, -5.0, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(VLS_lfloat_compare(c.a, c.b), c.result) << c.a << " " << c.b;
  EXPECT_EQ(VLS_cell_size_equal(0.5, 0.5 + 1e-16, 1000), 1);
  EXPECT_EQ(VLS_cell_size_equal(0.5, 0.5001, 1000), 0);
  EXPECT_EQ(VLS_cell_size_equal(0, 0, 1), 0);
}

TEST(RecordChecks, BlockOffsetsRoundPixelsAndFloorBlocks)
{
  struct Case {
    double dx;
    int64_t pixel, block;
  };
  const Case cases[] = {{-1.0, -1, -1},     {127.4, 127, 0},    {127.5, 128, 1},
                        {-128.0, -128, -1}, {-129.0, -129, -2}, {0.0, 0, 0}};
  for (const auto &c : cases) {
    int64_t px = 0, py = 0, bx = 0, by = 0;
    ASSERT_EQ(VLS_get_block_offset_xy(c.dx, 0, 128, 128, 1, 1, &px, &py, &bx, &by), 0);
    EXPECT_EQ(px, c.pixel) << c.dx;
    EXPECT_EQ(bx, c.block) << c.dx;
  }
  int64_t bx = 0, by = 0;
  EXPECT_EQ(VLS_get_block_offset_xy(1, 1, 0, 128, 1, 1, nullptr, nullptr, &bx, &by), -66);
  EXPECT_EQ(VLS_get_block_offset_xy(1e30, 1, 128, 128, 1, 1, nullptr, nullptr, &bx, &by), -66);

  const VL_ENVELOPE extent = {10, 10, 300, 200};
  int64_t fx, fy, lx, ly;
  ASSERT_EQ(VLS_get_block_extent(&extent, 0, 256, 1, 1, 128, 128, &fx, &fy, &lx, &ly), 0);
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 0); // 256 - 200 = 56
  EXPECT_EQ(lx, 2);
  EXPECT_EQ(ly, 1); // 256 - 10 = 246
}

TEST(RecordChecks, CalendarDays)
{
  struct Case {
    int32_t month, day, year, week_day, year_day;
  };
  const Case cases[] = {
      {1, 1, 2004, 4, 1},  {1, 3, 2004, 6, 3},  {1, 4, 2004, 0, 4},     {1, 1, 2003, 3, 1},
      {3, 1, 2004, 1, 61}, {3, 1, 2003, 6, 60}, {12, 31, 2000, 0, 366}, {2, 29, 2000, 2, 60},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(VLS_get_day_of_week(c.month, c.day, c.year), c.week_day);
    EXPECT_EQ(VLS_get_day_of_year(c.month, c.day, c.year), c.year_day);
  }
  EXPECT_EQ(VLS_get_day_of_week(13, 1, 2004), -1);
  EXPECT_EQ(VLS_get_day_of_year(0, 1, 2004), -1);
}

TEST(RecordChecks, StringArraysAreOneBlock)
{
  char **rows = nullptr;
  ASSERT_EQ(VLS_allocate_string_array(&rows, 3, 10), 0);
  EXPECT_EQ(rows[1] - rows[0], 10);
  EXPECT_EQ(rows[2] - rows[1], 10);
  EXPECT_EQ(reinterpret_cast<char *>(rows + 3), rows[0]);
  std::strcpy(rows[2], "123456789");
  std::free(rows);
  EXPECT_EQ(VLS_allocate_string_array(nullptr, 3, 10), -65);
  EXPECT_EQ(VLS_allocate_string_array(&rows, 0, 10), -66);
}

TEST(RecordChecks, AdministrationDatabaseName)
{
  char result[VLS_ADMIN_DATABASE_SIZE];
  unsetenv("VLM_DATABASE");
  ASSERT_EQ(VLS_GetAdmnDatabase(0, 1, "ORACLE", result), 0);
  EXPECT_STREQ(result, "vlm");
  setenv("VLM_DATABASE", std::string(60, 'd').c_str(), 1);
  ASSERT_EQ(VLS_GetAdmnDatabase(0, 1, "ORACLE", result), 0);
  EXPECT_EQ(std::string(result), std::string(43, 'd'));
  ASSERT_EQ(VLS_GetAdmnDatabase(0, 1, "SQLSERVER", result), 0);
  EXPECT_STREQ(result, "vlm");
  unsetenv("VLM_DATABASE");
  EXPECT_EQ(VLS_GetAdmnDatabase(0, 0, "ORACLE", result), -1);
  EXPECT_EQ(VLS_GetAdmnDatabase(0, 1, nullptr, result), -1);
}

} // namespace

} // namespace record_checks_test

#include "vlm_record_checks.h"

#include "gk_coordref.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace raster_checks_test
{

namespace
{

VL_RASCOLINFO column_named(const char *table, const char *name)
{
  VL_RASCOLINFO column{};
  std::strcpy(column.table_name, table);
  std::strcpy(column.raster_column, name);
  return column;
}

TEST(RasterChecks, RasterColumn)
{
  VL_RASCOLINFO column = column_named("terrain", "dem");
  EXPECT_EQ(VLS_verify_rastercolumn(&column), 0);
  EXPECT_EQ(VLS_verify_rastercolumn(nullptr), -65);
  VL_RASCOLINFO no_table = column_named("", "dem");
  EXPECT_EQ(VLS_verify_rastercolumn(&no_table), -37);
  VL_RASCOLINFO no_name = column_named("terrain", "");
  EXPECT_EQ(VLS_verify_rastercolumn(&no_name), -38);

  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&coordref), GK_SUCCESS);
  column.coordref = coordref;
  EXPECT_EQ(VLS_verify_rastercolumn(&column), 0);
  VL_COORDREF dead{};
  column.coordref = &dead;
  EXPECT_EQ(VLS_verify_rastercolumn(&column), -141);
  GkCoordRefFree(coordref);
}

TEST(RasterChecks, BandAttachmentsMustMatchTheirFlags)
{
  int block = 0;
  auto *statistics = reinterpret_cast<VL_RASSTATS_S *>(&block);
  auto *colormap = reinterpret_cast<VL_RASCOLORMAP_S *>(&block);
  struct Case {
    int32_t rastercolumn_id;
    uint32_t update_mask;
    int32_t flags;
    bool has_statistics, has_colormap;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {1, 0, 0, true, true, 0}, // unchanged attachments are not checked
      {0, 0, 0, false, false, -227},
      {1, VL_RASBAND_CHANGED_STATISTICS, VL_RASBAND_STATISTICS, true, false, 0},
      {1, VL_RASBAND_CHANGED_STATISTICS, VL_RASBAND_STATISTICS, false, false, -243},
      {1, VL_RASBAND_CHANGED_STATISTICS, 0, true, false, -243},
      {1, VL_RASBAND_CHANGED_COLORMAP, VL_RASBAND_COLORMAP, false, true, 0},
      {1, VL_RASBAND_CHANGED_COLORMAP, VL_RASBAND_STATISTICS, true, true, -243},
      {1, VL_RASBAND_CHANGED_COLORMAP, VL_RASBAND_COLORMAP, false, false, -243},
  };
  for (const Case &c : cases) {
    VL_RASBANDINFO band{};
    band.rastercolumn_id = c.rastercolumn_id;
    band.update_mask = c.update_mask;
    band.band_flags = c.flags;
    band.statistics = c.has_statistics ? statistics : nullptr;
    band.colormap = c.has_colormap ? colormap : nullptr;
    EXPECT_EQ(VLS_verify_rasterband(&band), c.status)
        << "mask " << c.update_mask << " flags " << c.flags;
  }
  EXPECT_EQ(VLS_verify_rasterband(nullptr), -65);
}

TEST(RasterChecks, RasterIds)
{
  struct Case {
    int32_t raster_id, rastercolumn_id;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {{1, 1, 0}, {0, 1, -229}, {-4, 0, -229}, {1, 0, -227}};
  for (const Case &c : cases) {
    VL_RASTERINFO raster{};
    raster.raster_id = c.raster_id;
    raster.rastercolumn_id = c.rastercolumn_id;
    EXPECT_EQ(VLS_verify_raster(&raster), c.status) << c.raster_id << "," << c.rastercolumn_id;
  }
  EXPECT_EQ(VLS_verify_raster(nullptr), -65);
}

TEST(RasterChecks, RasterPresentNeedsTypeAndState)
{
  VL_COLUMN_DEF columns[3]{};
  columns[0].vlm_type = 2;
  columns[1].vlm_type = 9;
  columns[2].vlm_type = 9;
  struct Case {
    int16_t count;
    uint16_t states[3];
    int32_t present;
  };
  const Case cases[] = {
      {3, {2, 1, 0}, 0}, // state 2 on a column that is not a raster
      {3, {0, 0, 2}, 1},
      {2, {0, 0, 2}, 0}, // the raster column lies beyond the count
      {0, {2, 2, 2}, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(VLS_raster_present(c.count, columns, c.states), c.present) << c.count;
}

TEST(RasterChecks, ConstraintFreeReleasesTheBandList)
{
  VLS_rasconstraint_free(nullptr);
  auto *constraint = static_cast<VL_RASCONSTRAINT *>(std::calloc(1, sizeof(VL_RASCONSTRAINT)));
  ASSERT_NE(constraint, nullptr);
  constraint->num_bands = 2;
  constraint->band_list = static_cast<int32_t *>(std::calloc(2, sizeof(int32_t)));
  VLS_rasconstraint_free(constraint); // a leak shows under the sanitizer
}

} // namespace

} // namespace raster_checks_test

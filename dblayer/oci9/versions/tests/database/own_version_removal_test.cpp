// The removal of a version a state wrote itself, on a layer's table and on
// a table with a raster column: its shape or raster goes only when no base
// or adds row refers to it any more.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tables/rasters/tests/database/raster_fixture.h"
#include "versions/state_rows/tests/database/state_rows_fixture.h"
#include "vlm_dbrasters.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

// PARCELS as layer 9 (fixture): base rows 10..12 hold shapes 100..102;
// state 1's 13 holds 103, state 2's version of 11 the base's 101, state
// 3's 14 and 15 hold 104 and 105, and state 1 has its own version of 15
// with 105 too.
TEST_F(StateRows, AnOwnVersionsShapeGoesOnlyWhenNoRowRefersToIt)
{
  use_layer();
  for (const char *sql : {"CREATE TABLE f9 (fid INTEGER)", "CREATE TABLE s9 (sp_fid INTEGER)",
                          "INSERT INTO f9 SELECT g FROM generate_series(100, 105) g",
                          "INSERT INTO s9 VALUES (101), (103), (104), (104), (105)",
                          "INSERT INTO a7 VALUES (15, 'f1', 105, 1)"}) {
    ASSERT_EQ(db.sql(sql), 0) << sql;
  }
  struct Case {
    int32_t row_id, state_id, shape_id;
    const char *features, *index_rows;
  };
  const Case cases[] = {
      {11, 2, 101, "100 101 102 103 104 105", "101 103 104 104 105"}, // the base row keeps 101
      {15, 3, 105, "100 101 102 103 104 105", "101 103 104 104 105"}, // state 1's 15 keeps 105
      {14, 3, 104, "100 101 102 103 105", "101 103 105"},             // nothing keeps 104
      {13, 1, -1, "100 101 102 103 105", "101 103 105"},              // no shape named
  };
  for (const Case &c : cases) {
    ASSERT_EQ(DB_registered_table_delete_adds_row(db.get(), nullptr, &parcels, kLayer, c.row_id,
                                                  c.state_id, c.shape_id, nullptr, 0),
              0)
        << c.row_id << ": " << db.log.text();
    EXPECT_EQ(ordered_rows(db.get(), "f9", "fid || ''"), c.features) << c.row_id;
    EXPECT_EQ(ordered_rows(db.get(), "s9", "sp_fid || ''"), c.index_rows) << c.row_id;
  }
  EXPECT_EQ(adds(), "15@1");
  // The base rows are untouched.
  EXPECT_EQ(ordered_rows(db.get(), "parcels", "objectid || ''"), "10 11 12");
}

// PHOTOS (registration 5, row-id column ID) with its raster column IMAGE
// (raster column 7) and the adds table A5.
class OwnRasterVersions : public RasterFixture
{
protected:
  void SetUp() override
  {
    RasterFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    for (const char *sql :
         {"CREATE TABLE a5 (id INTEGER, image INTEGER, vlm_state_id INTEGER)",
          "INSERT INTO photos VALUES (10, 1)",
          "INSERT INTO a5 VALUES (10, 1, 2), (11, 2, 2), (12, 3, 1), (12, 3, 2)"}) {
      ASSERT_EQ(run(sql), 0) << sql;
    }
    for (int32_t id : {1, 2, 3}) {
      VL_RASTERINFO raster{};
      raster.raster_id = id;
      raster.rastercolumn_id = kColumn;
      ASSERT_EQ(DB_raster_def_insert(db.get(), &raster), 0) << log.text();
    }
    photos.reg_id = 5;
    std::strcpy(photos.owner, test_user());
    std::strcpy(photos.table_name, "PHOTOS");
    std::strcpy(photos.rowid_column, "ID");
    photos.flags = VL_REG_ROWID_USER | VL_REG_MULTIVERSION | VL_REG_RASTER;
  }
  std::string rasters()
  {
    return value("SELECT string_agg(raster_id || '', ' ' ORDER BY raster_id) FROM vlm_ras_7");
  }

  VL_REGINFO photos{};
};

TEST_F(OwnRasterVersions, AnOwnVersionsRasterGoesOnlyWhenNoRowRefersToIt)
{
  struct Case {
    int32_t row_id, state_id, raster_id;
    const char *rasters;
  };
  const Case cases[] = {
      {10, 2, 1, "1 2 3"}, // the base row keeps raster 1
      {12, 2, 3, "1 2 3"}, // state 1's version of 12 keeps raster 3
      {11, 2, 2, "1 3"},   // nothing keeps raster 2
      {12, 1, 0, "1 3"},   // no raster named
  };
  for (const Case &c : cases) {
    ASSERT_EQ(DB_registered_table_delete_adds_row(db.get(), nullptr, &photos, 0, c.row_id,
                                                  c.state_id, -1, nullptr, c.raster_id),
              0)
        << c.row_id << ": " << log.text();
    EXPECT_EQ(rasters(), c.rasters) << c.row_id;
  }
  EXPECT_EQ(value("SELECT count(*) FROM a5"), "0");
}

} // namespace
} // namespace vlmdb::test

// Raster rows, shared rasters and the removal of orphans.
#include <cstdlib>

#include "core/stream/stream.h"
#include "tables/raster_columns.h"
#include "tables/rasters/raster_logfiles.h"
#include "tables/rasters/tests/database/raster_fixture.h"
#include "vlm_dblog.h"
#include "vlm_dbstream.h"

namespace vlmdb::test
{
namespace
{

class Rasters : public RasterFixture
{
protected:
  void SetUp() override
  {
    RasterFixture::SetUp();
    ASSERT_EQ(run("CREATE TABLE a5 (id INTEGER, image INTEGER, vlm_state_id INTEGER)"), 0);
    registration = VL_REGINFO{};
    registration.reg_id = 5;
    std::strcpy(registration.owner, test_user());
    std::strcpy(registration.table_name, "PHOTOS");
    std::strcpy(registration.rowid_column, "ID");
    raster_column = VL_RASCOLINFO{};
    raster_column.rastercolumn_id = kColumn;
    std::strcpy(raster_column.raster_column, "IMAGE");
  }

  void insert_raster(int32_t id)
  {
    VL_RASTERINFO raster{};
    raster.raster_id = id;
    raster.rastercolumn_id = kColumn;
    ASSERT_EQ(DB_raster_def_insert(db.get(), &raster), 0) << log.text();
  }
  std::string rasters()
  {
    std::string ids;
    RasterStatement select(db.get());
    int32_t id = 0;
    select.prepare("SELECT raster_id FROM vlm_ras_7 ORDER BY 1", 0, 1);
    select.define(1, &id);
    for (int32_t s = select.execute_and_fetch(); s == 0; s = select.fetch())
      ids += std::to_string(id) + " ";
    return ids;
  }

  VL_REGINFO registration{};
  VL_RASCOLINFO raster_column{};
};

TEST_F(Rasters, InsertReadAndHighestId)
{
  uint32_t highest = 9;
  EXPECT_EQ(DB_raster_get_max_id(db.get(), kColumn, &highest), 0);
  EXPECT_EQ(highest, 0u);
  VL_RASTERINFO raster{};
  raster.raster_id = 4;
  raster.rastercolumn_id = kColumn;
  std::strcpy(raster.description, "harbour");
  ASSERT_EQ(DB_raster_def_insert(db.get(), &raster), 0) << log.text();
  EXPECT_EQ(DB_raster_def_insert(db.get(), &raster), -234);
  insert_raster(2);

  VL_RASTERINFO read{};
  ASSERT_EQ(DB_raster_get_info_by_id(db.get(), nullptr, kColumn, 4, &read), 0);
  EXPECT_EQ(read.raster_id, 4);
  EXPECT_STREQ(read.description, "harbour");
  ASSERT_EQ(DB_raster_get_info_by_id(db.get(), nullptr, kColumn, 2, &read), 0);
  EXPECT_STREQ(read.description, "");
  read.rastercolumn_id = 0;
  EXPECT_EQ(DB_raster_get_info_by_id(db.get(), nullptr, kColumn, 3, &read), -235);
  EXPECT_EQ(read.rastercolumn_id, kColumn);
  EXPECT_EQ(DB_raster_get_max_id(db.get(), kColumn, &highest), 0);
  EXPECT_EQ(highest, 4u);
}

TEST_F(Rasters, DeleteTakesBandsTilesAndObjects)
{
  insert_raster(1);
  insert_raster(2);
  for (int32_t band_id : {11, 12, 21}) {
    VL_RASBANDINFO band = band_of(band_id, band_id / 10, 2);
    ASSERT_EQ(DB_rasterband_def_insert(db.get(), &band), 0);
    put_tile(band_id, 0, 1, 1, "t");
    const char bytes[8] = {0, 0, 0, 8};
    ASSERT_EQ(DB_rasterband_set_serialized_object(db.get(), kColumn, band_id, 5, bytes, 8, 1), 0);
  }
  insert_raster(3); // no bands
  ASSERT_EQ(DB_raster_def_delete(db.get(), kColumn, 1), 0) << log.text();
  ASSERT_EQ(DB_raster_def_delete(db.get(), kColumn, 3), 0) << log.text();
  EXPECT_EQ(rasters(), "2 ");
  EXPECT_EQ(value("SELECT COUNT(*) FROM vlm_bnd_7"), "1");
  EXPECT_EQ(value("SELECT rasterband_id FROM vlm_aux_7"), "21");
  EXPECT_EQ(count("rasterband_id <> 21"), 0);
}

TEST_F(Rasters, SharedWhenTwoRowsHoldTheId)
{
  ASSERT_EQ(run("INSERT INTO photos VALUES (1, 40)"), 0);
  ASSERT_EQ(run("INSERT INTO a5 VALUES (1, 40, 3)"), 0);
  ASSERT_EQ(run("INSERT INTO a5 VALUES (2, 41, 3)"), 0);
  DB_STREAM *stream = nullptr;
  ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "s", VL_STREAM_SPEC{}), 0);
  DB_SDA check{};
  const struct {
    int32_t raster, used;
  } cases[] = {{40, 1}, {41, 0}, {42, 0}};
  bool prepare = true;
  for (const auto &c : cases) {
    int32_t used = -1;
    EXPECT_EQ(db_is_raster_multiply_used(stream, "PHOTOS", "A5", "ID", "IMAGE", c.raster,
                                         prepare, &check, &used),
              0)
        << log.text();
    EXPECT_EQ(used, c.used) << c.raster;
    prepare = false;
  }
  db_sda_free(&check);
  int32_t used = 0;
  EXPECT_EQ(db_is_raster_multiply_used(stream, "PHOTOS; DROP TABLE x", "A5", "ID", "IMAGE", 40, 1,
                                       &check, &used),
            -66);
  DB_stream_free(stream);
  std::free(stream);
}

TEST_F(Rasters, OrphansGoUnlessARowHoldsThem)
{
  for (int32_t id : {1, 2, 3, 4})
    insert_raster(id);
  ASSERT_EQ(run("INSERT INTO photos VALUES (1, 1)"), 0);
  ASSERT_EQ(run("INSERT INTO a5 VALUES (2, 2, 3)"), 0);
  ASSERT_EQ(db_rastercolumn_delete_orphan_rasters(db.get(), &registration, &raster_column, 1), 0)
      << log.text();
  EXPECT_EQ(rasters(), "1 2 ");
  ASSERT_EQ(db_rastercolumn_delete_orphan_rasters(db.get(), &registration, &raster_column, 0), 0)
      << log.text();
  EXPECT_EQ(rasters(), "1 ");
}

TEST_F(Rasters, LogFileOfReleasedRastersLimitsTheOrphanRemoval)
{
  set_keyword("LOGFILE_DEFAULTS", {});
  db->logfiles.enabled = 1;
  db->logfiles.session_tag = 4321;
  ASSERT_EQ(DB_log_system_tables_create(db.get()), 0) << log.text();
  for (int32_t id : {1, 2, 3, 4})
    insert_raster(id);
  ASSERT_EQ(run("INSERT INTO photos VALUES (9, 2)"), 0);
  ASSERT_EQ(run("INSERT INTO a5 VALUES (1, 1, 3)"), 0);
  ASSERT_EQ(run("INSERT INTO a5 VALUES (2, 2, 3)"), 0);
  ASSERT_EQ(run("INSERT INTO a5 VALUES (3, 3, 4)"), 0);
  ASSERT_EQ(db_transaction_commit(db.get()), 0) << "the log file is filled in a session of its own";

  VL_LOGINFO released{};
  for (const char *bad : {"3--", "3) OR (1=1", "", "3,,4"}) {
    EXPECT_EQ(db_raster_create_deleted_logfile_by_state(db.get(), &registration, "A5", bad,
                                                        &released),
              -66)
        << bad;
  }
  EXPECT_EQ(db_raster_create_deleted_logfile_by_query(db.get(), &registration, "A5", "D5", "3",
                                                      nullptr, &released),
            -1);
  ASSERT_EQ(db_raster_create_deleted_logfile_by_state(db.get(), &registration, "A5", "3, -2",
                                                      &released),
            0)
      << log.text();
  int32_t count = 0;
  ASSERT_EQ(DB_log_count(db.get(), &released, &count), 0) << log.text();
  EXPECT_EQ(count, 2);

  // The adds rows of state 3 go; of their rasters only 1 is held by no row.
  ASSERT_EQ(run("DELETE FROM a5 WHERE vlm_state_id = 3"), 0);
  ASSERT_EQ(db_rastercolumn_delete_orphan_rasters_by_log(db.get(), &registration, &raster_column,
                                                         &released),
            0)
      << log.text();
  EXPECT_EQ(rasters(), "2 3 4 ") << "4 is an orphan the log file does not name";
  EXPECT_EQ(DB_log_delete(db.get(), released.logfile_name), 0);
}

} // namespace
} // namespace vlmdb::test

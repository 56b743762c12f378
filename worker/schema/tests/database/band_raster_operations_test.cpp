// Bands and rasters of a raster column made, attached, detached, listed and
// deleted by the worker on the live cluster: their ids, their attachments,
// and the refusals that leave them unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "schema/rasters.h"
#include "schema/tests/database/raster_worker.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_blocks.h"

namespace vlmdb::test
{
namespace band_raster_operations_test
{

class BandRasterOperations : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { set_up_raster_schema(); }
  void SetUp() override
  {
    clear_raster_catalogue();
    w.open();
    w.run("DROP TABLE scenes");
    ASSERT_EQ(w.run("CREATE TABLE scenes (id INTEGER, raster INTEGER)"), 0);
    column = RasterWorker::column("scenes", "raster");
    column.minimum_id = 40;
    ASSERT_EQ(rastercolumn_create(&w.conn, &column), 0) << w.conn.error.err_msg1;
  }
  VL_RASBANDINFO new_band(int32_t flags = 0, SV_BAND_BLOCK colormap = {})
  {
    VL_RASBANDINFO band{};
    std::memcpy(band.tag, "BnD", 4);
    band.rastercolumn_id = column.rastercolumn_id;
    band.sequence_nbr = 1;
    band.band_flags = flags;
    band.band_types = VLS_PIXEL_WORD(VLS_PIXEL_TYPE_UCHAR, 0);
    band.band_width = band.band_height = band.tile_width = band.tile_height = 8;
    band.extent = VL_ENVELOPE{0, 0, 7, 7};
    EXPECT_EQ(rasterband_create(&w.conn, &band, 0, colormap), 0) << w.conn.error.err_msg1;
    return band;
  }
  int32_t new_raster()
  {
    VL_RASTERINFO raster{};
    std::memcpy(raster.tag, "RaT", 4);
    raster.rastercolumn_id = column.rastercolumn_id;
    EXPECT_EQ(raster_create(&w.conn, &raster, nullptr), 0) << w.conn.error.err_msg1;
    return raster.raster_id;
  }
  int32_t stored_raster_id(int32_t band_id)
  {
    VL_RASBANDINFO band{};
    EXPECT_EQ(rasterband_get_by_id(&w.conn, column.rastercolumn_id, band_id, &band), 0);
    return band.raster_id;
  }
  int32_t listed(int32_t raster_id)
  {
    VL_RASBANDINFO *list = nullptr;
    int32_t count = -1;
    EXPECT_EQ(rasterband_get_list(&w.conn, column.rastercolumn_id, raster_id, &list, &count), 0)
        << w.conn.error.err_msg1;
    rasterband_free_list(count, list);
    return count;
  }
  RasterWorker w;
  VL_RASCOLINFO column{};
};

TEST_F(BandRasterOperations, IdsStartAboveWhatIsInUse)
{
  const VL_RASBANDINFO first = new_band();
  EXPECT_EQ(first.band_id, 1);
  EXPECT_EQ(first.raster_id, -1);
  EXPECT_EQ(listed(-1), 1);
  EXPECT_EQ(new_raster(), 40); // the minimum id of an empty raster table
  EXPECT_EQ(listed(40), 0);

  // Emptied, the column starts again above the highest id in use.
  ASSERT_EQ(rastercolumn_remove(&w.conn, "scenes", "raster", 0), 0) << w.conn.error.err_msg1;
  superuser("INSERT INTO " + std::string(test_user()) + ".vlm_bnd_" +
            std::to_string(column.rastercolumn_id) +
            " VALUES (17, 1, -17, NULL, 0, 8, 8, 4194304, 8, 8, 0, 0, 0, 0, 7, 7, 0, 0)");
  EXPECT_EQ(new_band().band_id, 18);
}

// The owner's column is made with its id sequences, from which another
// user draws; without them another user cannot make them and waits.
TEST_F(BandRasterOperations, AnotherUserDrawsFromTheOwnersSequencesOnly)
{
  const std::string password = login_password("RASTER_GUEST");
  superuser("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " +
            std::string(test_user()) + " TO raster_guest; GRANT USAGE ON SCHEMA " +
            std::string(test_user()) + " TO raster_guest");
  RasterWorker guest;
  guest.open("RASTER_GUEST", password);
  VL_RASBANDINFO band{};
  band.rastercolumn_id = column.rastercolumn_id;
  band.sequence_nbr = 1;
  band.band_types = VLS_PIXEL_WORD(VLS_PIXEL_TYPE_UCHAR, 0);
  band.band_width = band.band_height = band.tile_width = band.tile_height = 8;
  EXPECT_EQ(rasterband_create(&guest.conn, &band, 0, SV_BAND_BLOCK{}), 0)
      << guest.conn.error.err_msg1;
  ASSERT_EQ(w.run("DROP SEQUENCE vlm_bid_" + std::to_string(column.rastercolumn_id)), 0);
  band.band_id = 0;
  band.sequence_nbr = 2;
  EXPECT_EQ(rasterband_create(&guest.conn, &band, 0, SV_BAND_BLOCK{}), -1);
}

TEST_F(BandRasterOperations, ChangesNeedRightsOnTheTableAndItsApplication)
{
  const int32_t raster = new_raster();
  const std::string password = login_password("RASTER_READER");
  superuser("GRANT USAGE ON SCHEMA " + std::string(test_user()) +
            " TO raster_reader; GRANT SELECT ON ALL TABLES IN SCHEMA " + std::string(test_user()) +
            " TO raster_reader");
  RasterWorker reader;
  reader.open("RASTER_READER", password);
  VL_RASBANDINFO band{};
  band.rastercolumn_id = column.rastercolumn_id;
  EXPECT_EQ(rasterband_create(&reader.conn, &band, 0, SV_BAND_BLOCK{}), -25);
  VL_RASTERINFO another{};
  another.rastercolumn_id = column.rastercolumn_id;
  EXPECT_EQ(raster_create(&reader.conn, &another, nullptr), -25);

  // The table's application restricts raster and band changes.
  superuser("UPDATE vlm.table_registry SET object_flags = object_flags::int | 1024 WHERE "
            "table_name = 'SCENES'");
  RasterWorker owner;
  owner.open();
  EXPECT_EQ(raster_delete(&owner.conn, column.rastercolumn_id, raster), -289);
  EXPECT_EQ(rasterband_create(&owner.conn, &band, 0, SV_BAND_BLOCK{}), -289);
  VL_RASTERINFO read{};
  EXPECT_EQ(raster_get_by_id(&owner.conn, column.rastercolumn_id, raster, &read), 0);
}

TEST_F(BandRasterOperations, BandsAttachAndDetach)
{
  const int32_t raster = new_raster(), other = new_raster();
  const VL_RASBANDINFO band = new_band();
  const int32_t c = column.rastercolumn_id;
  EXPECT_EQ(raster_drop_band(&w.conn, c, raster, band.band_id), -229);
  EXPECT_EQ(stored_raster_id(band.band_id), -band.band_id);
  ASSERT_EQ(raster_add_band(&w.conn, c, raster, band.band_id, 0), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(listed(raster), 1);
  // A band of one raster is not moved to another.
  EXPECT_EQ(raster_add_band(&w.conn, c, other, band.band_id, 0), -66);
  EXPECT_EQ(stored_raster_id(band.band_id), raster);
  EXPECT_EQ(raster_drop_band(&w.conn, c, other, band.band_id), -229);
  ASSERT_EQ(raster_drop_band(&w.conn, c, raster, band.band_id), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(stored_raster_id(band.band_id), -band.band_id);
}

TEST_F(BandRasterOperations, DeletionsRefuseAUserTransaction)
{
  const int32_t raster = new_raster();
  const VL_RASBANDINFO band = new_band();
  const int32_t c = column.rastercolumn_id;
  ASSERT_EQ(raster_add_band(&w.conn, c, raster, band.band_id, 0), 0);
  w.conn.in_user_transaction = 1;
  EXPECT_EQ(raster_delete(&w.conn, c, raster), -68);
  EXPECT_EQ(rasterband_delete(&w.conn, c, band.band_id), -68);
  w.conn.in_user_transaction = 0;
  VL_RASTERINFO read{};
  EXPECT_EQ(raster_get_by_id(&w.conn, c, raster, &read), 0);
  EXPECT_EQ(listed(raster), 1);

  ASSERT_EQ(raster_delete(&w.conn, c, raster), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(raster_get_by_id(&w.conn, c, raster, &read), -235);
  EXPECT_EQ(listed(-1), 0);
}

TEST_F(BandRasterOperations, ListsGrowAsBandsAreFound)
{
  EXPECT_EQ(listed(-1), 0);
  for (int32_t i = 0; i < 7; ++i)
    new_band();
  EXPECT_EQ(listed(-1), 7);
}

TEST_F(BandRasterOperations, AttachmentsAreStoredByKindAndReadBack)
{
  VL_RASSTATS stats{};
  double histogram[2] = {3, 4};
  stats.bin_function = 2;
  stats.num_bins = 2;
  stats.histogram = histogram;
  void *statistics = nullptr;
  int32_t statistics_length = 0;
  ASSERT_EQ(VLS_rasterband_stats_serialize(&stats, &statistics, &statistics_length), 0);
  void *metadata = nullptr;
  int32_t metadata_length = 0;
  ASSERT_EQ(VLS_rasterband_metadata_serialize("note", 4, &metadata, &metadata_length), 0);
  unsigned char transforms[12] = {0, 0, 0, 12, 1, 2, 3, 4, 5, 6, 7, 8};
  unsigned char colormap[8] = {0, 0, 0, 8, 9, 9, 9, 9};

  // A colour map announced without a block writes nothing.
  VL_RASBANDINFO band = new_band(VL_RASBAND_COLORMAP);
  const int32_t c = column.rastercolumn_id;
  void *object = nullptr;
  int32_t length = 0;
  ASSERT_EQ(rasterband_get_object(&w.conn, c, band.band_id, 3, &object, &length), 0);
  EXPECT_EQ(object, nullptr);

  band.band_flags = VL_RASBAND_COLORMAP | VL_RASBAND_STATISTICS | VL_RASBAND_METADATA | 0x1000;
  ASSERT_EQ(rasterband_alter(&w.conn, &band, SV_BAND_BLOCK{colormap, 8},
                             SV_BAND_BLOCK{statistics, statistics_length},
                             SV_BAND_BLOCK{transforms, 12},
                             SV_BAND_BLOCK{metadata, metadata_length}, nullptr),
            0)
      << w.conn.error.err_msg1;
  const struct {
    int32_t kind;
    const void *bytes;
    int32_t length;
  } expected[] = {{2, statistics, statistics_length},
                  {3, colormap, 8},
                  {4, transforms, 12},
                  {5, metadata, metadata_length}};
  for (const auto &e : expected) {
    ASSERT_EQ(rasterband_get_object(&w.conn, c, band.band_id, e.kind, &object, &length), 0);
    const int32_t serialized = rasterband_object_serialized_length(e.kind, object);
    ASSERT_EQ(serialized, e.length) << e.kind;
    EXPECT_GE(length, serialized);
    std::string bytes(static_cast<size_t>(serialized), '\0');
    ASSERT_EQ(rasterband_object_serialize(e.kind, object, bytes.data()), 0);
    EXPECT_EQ(std::memcmp(bytes.data(), e.bytes, static_cast<size_t>(e.length)), 0) << e.kind;
    rasterband_object_free(e.kind, object);
  }
  EXPECT_EQ(rasterband_get_object(&w.conn, c, band.band_id, 6, &object, &length), -66);
  std::free(statistics);
  std::free(metadata);
}

} // namespace band_raster_operations_test
} // namespace vlmdb::test

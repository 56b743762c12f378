// Raster values written into export records from the export query's
// current row, against the fake worker: the tiles of its tile query laid
// out on the level's grid with empty tiles for the gaps, the level word
// and colour maps by the file's release, and the file read back.
#include "raster_worker.h"
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "export/handle/vlmx_handle.h"
#include "export/rasters/vlmx_rasters.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_query_values.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_tile_api.h"
#include "vlm_record_checks.h"
#include "vlm_stream_ops.h"
#include "vlm_tile_buffer.h"
#include "vlm_vlmxfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace export_raster_write_test
{

namespace
{

using fake::Long;

constexpr int32_t kId = 5;
constexpr int32_t kType8 = 0x40;
constexpr int32_t kTile = 16;

struct WorkerTile {
  int32_t band_id;
  int32_t row;
  int32_t column;
};

// Request 149 on stream `id` for `level`, then one buffer of `tiles`
// (8-bit pixels of the tile's column number plus one).
std::vector<fake::Step> tile_query(std::vector<WorkerTile> tiles, int32_t id = kId,
                                   int32_t level = 0)
{
  fake::Step query = fake::request(StreamQueryRasterTile, {Long(id)}, {Long(0)});
  query.read_more = [level](CHANLSYS *channel) {
    int32_t raster_id = 0, x_offset = 0, y_offset = 0, largest = 0;
    VL_RASCONSTRAINT *constraint = nullptr;
    if (CH_read_long(channel, &raster_id) != 0 || CH_read_rasconstraint(channel, &constraint) != 0)
      return -1;
    const bool asked = constraint->level == level;
    VLS_rasconstraint_free(constraint);
    return asked && CH_read_long(channel, &x_offset) == 0 &&
                   CH_read_long(channel, &y_offset) == 0 && CH_read_long(channel, &largest) == 0
               ? 0
               : -1;
  };
  fake::Step buffer = fake::request(StreamNextRasterBuffer, {Long(id)});
  buffer.answer_more = [tiles](CHANLSYS *channel) {
    RB_Buffer *rb = nullptr;
    if (RB_init(&rb, 65536) != 0)
      return -1;
    int rc = 0;
    for (const WorkerTile &t : tiles) {
      std::vector<unsigned char> pixels(kTile * kTile, static_cast<unsigned char>(t.column + 1));
      VL_RASTILEINFO tile{};
      std::memcpy(tile.tag, "TiE", 4);
      tile.rasterband_id = t.band_id;
      tile.band_types = kType8 << 16;
      tile.row = t.row;
      tile.column = t.column;
      tile.pixel_data = pixels.data();
      tile.data_length = static_cast<int32_t>(pixels.size());
      tile.num_pixels = kTile * kTile;
      rc = rc != 0 ? rc : RB_put_tile(rb, &tile, kTile, kTile, 0, 0, 1);
    }
    RB_set_last(rb);
    rc = rc != 0 ? rc : RB_send_buffer(rb, channel);
    RB_free(&rb);
    return rc;
  };
  return {query, buffer};
}

// The raster record, read once when the writer asks for the level sizes.
fake::Step raster_record()
{
  fake::Step step = fake::request(
      RasterGetById, {fake::Any(fake::Kind::Long), fake::Any(fake::Kind::Long)}, {Long(0)});
  step.answer_more = [](CHANLSYS *channel) {
    VL_RASTERINFO raster{};
    std::memcpy(raster.tag, "RaT", 4);
    raster.raster_id = 301;
    raster.rastercolumn_id = 7;
    std::strcpy(raster.description, "harbour");
    return CH_write_raster(channel, &raster);
  };
  return step;
}

// The bands of the raster: two of 3 x 2 tiles at level 0, with `levels`
// pyramid levels above it.
std::vector<VL_RASBANDINFO> raster_bands(int32_t levels)
{
  std::vector<VL_RASBANDINFO> bands;
  for (int32_t i = 0; i < 2; ++i) {
    bands.push_back(rasterworker::band(i + 1, 3 * kTile, 2 * kTile, kTile, kType8));
    bands.back().band_flags |= levels << 16;
  }
  return bands;
}

// The export query's current row: a raster of two bands of 3 x 2 tiles.
VL_STREAM *fetched_row(TestConnection &c, int32_t levels = 0)
{
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_stream_create(c.get(), &stream), 0);
  streamtest::define_query(stream, {queryanswers::column("IMAGE", VL_RASTER_TYPE)});
  EXPECT_EQ(VLS_allocate_row_pointers(&stream->row, 0), 0);
  auto *raster = static_cast<VL_ROW_RASTER *>(stream->row.storage[0]);
  raster->bands = static_cast<VL_RASBANDINFO *>(std::calloc(2, sizeof(VL_RASBANDINFO)));
  const std::vector<VL_RASBANDINFO> bands = raster_bands(levels);
  for (int32_t i = 0; i < 2; ++i)
    raster->bands[i] = bands[static_cast<size_t>(i)];
  raster->band_capacity = raster->num_bands = 2;
  stream->row.values[0] = raster;
  stream->row.indicators[0] = VL_IND_VALUE;
  stream->state = VL_STREAM_STATE_FETCHING;
  stream->raster_column_id = 7;
  EXPECT_EQ(VLS_stream_get_buffers(stream, VLS_BUFFERS_READ), 0);
  return stream;
}

// A file of one raster column IMAGE whose record carries the row's raster,
// the first band with a colour map of 256 RGBA entries.
void write_file(TestConnection &c, const std::string &path, int32_t version, int32_t levels = 0)
{
  VL_STREAM *query = fetched_row(c, levels);
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  const VL_COLUMN_DEF image = {"IMAGE", VL_RASTER_TYPE, 0, 0, 1, 3};
  ASSERT_EQ(VL_vlmxinfo_set_column_def(handle, 1, &image), 0);
  VL_RASCOLINFO *column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&column), 0);
  std::strcpy(column->table_name, "IMAGES");
  std::strcpy(column->raster_column, "IMAGE");
  column->rastercolumn_id = 7;
  ASSERT_EQ(VL_vlmxinfo_set_rascolinfo(handle, column), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  ASSERT_EQ(VL_vlmxinfo_set_raster_query_stream(handle, query), 0);
  ASSERT_EQ(VL_vlmxfile_create_handle(handle, path.c_str(), version, 0), 0);
  ASSERT_EQ(VL_vlmxfile_write_header(handle), 0);
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  auto *attr = static_cast<VL_RASTERATTR *>(handle->values[0]);
  ASSERT_EQ(VL_stream_get_raster(query, 1, attr), 0);
  std::vector<unsigned char> colours(1024, 0x5A);
  ASSERT_EQ(
      VLS_rasbandinfo_set_colormap(attr->band_list[0], 2, VLS_COLORMAP_BYTE, 256, colours.data()),
      0);
  attr->band_list[0]->band_flags |= 0x2000;
  handle->indicators[0] = 2;
  EXPECT_EQ(VL_vlmxfile_write_record(handle), 0);
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);
  VL_rascolinfo_free(column);
}

TEST(ExportRasterWrite, TilesFillTheLevelsGridAndTheReleaseDecidesLevelWordAndColourMaps)
{
  TempFolder folder;
  // Band 1 misses three tiles, band 2 sends one; 12 positions in all.
  const std::vector<WorkerTile> sent = {{1, 0, 0}, {1, 0, 2}, {1, 1, 1}, {2, 1, 2}};
  for (const int32_t version : {VLX_VERSION_900, VLX_VERSION_812}) {
    SCOPED_TRACE(version);
    std::vector<fake::Step> script = {streamtest::create(kId), raster_record()};
    for (fake::Step &step : tile_query(sent))
      script.push_back(step);
    TestConnection c(CH_KIND_SOCKET, script);
    const std::string path = (folder.path / std::to_string(version)).string();
    write_file(c, path, version);
    for (const std::string &failure : c.worker->failures())
      ADD_FAILURE() << failure;

    VL_VLMXINFO *in = nullptr;
    ASSERT_EQ(VL_vlmxinfo_create(&in), 0);
    ASSERT_EQ(VL_vlmxfile_open_handle(in, path.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(VL_vlmxfile_read_header(in), 0);
    ASSERT_EQ(VL_vlmxfile_alloc_feature(in), 0);
    ASSERT_EQ(VL_vlmxfile_read_record(in), 0);
    const auto *attr = static_cast<VL_RASTERATTR *>(in->values[0]);
    ASSERT_EQ(attr->num_bands, 2);
    EXPECT_EQ(attr->band_list[1]->band_id, 2);
    EXPECT_STREQ(attr->raster_info->description, "harbour");
    EXPECT_EQ(in->raster_state->tiles_across[0], 3);
    EXPECT_EQ(in->raster_state->tiles_down[0], 2);
    EXPECT_EQ(in->raster_state->stats.num_tiles, 12) << "a block for every position";
    // The colour map's entries travel in 9.0.0 files only.
    EXPECT_EQ(attr->band_list[0]->colormap != nullptr, version == VLX_VERSION_900);
    // The block ends the record: nothing of it is left over.
    EXPECT_EQ(VL_vlmxfile_read_record(in), -4);
    EXPECT_EQ(VL_vlmxfile_close_handle(in), 0);
  }
}

// The pyramid's row queried again on a stream of the handle's own, its
// raster column the only column.
std::vector<fake::Step> pyramid_row(int32_t id)
{
  const std::vector<VL_COLUMN_DEF> image = {queryanswers::column("IMAGE", VL_RASTER_TYPE)};
  fake::Step query = fake::request(QueryLayer, {Long(id)}, {Long(0)});
  query.read_more = [](CHANLSYS *channel) {
    VL_QUERYINFO got{};
    int rc = CH_read_query_info(channel, &got);
    if (rc == 0 && (got.num_columns != 1 || std::string(got.columns[0]) != "IMAGE" ||
                    got.construct == nullptr || got.construct->where == nullptr ||
                    std::string(got.construct->where) != "IMAGE = 301" ||
                    std::string(got.construct->tables[0]) != "IMAGES"))
      rc = -1;
    VLS_free_queryinfo_wire_fields(&got);
    return rc;
  };
  query.answer_more = queryanswers::description(image, 0, true, 7);
  fake::Step next = fake::request(NextBuffer, {Long(id)});
  next.answer_more = queryanswers::batch(
      image,
      [](Row_Pointers &row, int) {
        auto *raster = static_cast<VL_ROW_RASTER *>(row.storage[0]);
        const std::vector<VL_RASBANDINFO> bands = raster_bands(1);
        raster->bands = static_cast<VL_RASBANDINFO *>(std::calloc(2, sizeof(VL_RASBANDINFO)));
        std::memcpy(raster->bands, bands.data(), 2 * sizeof(VL_RASBANDINFO));
        raster->band_capacity = raster->num_bands = 2;
      },
      0, 1, true);
  return {streamtest::create(id), query, fake::request(ExecuteSpatialQuery, {Long(id)}, {Long(0)}),
          next};
}

// A raster with one pyramid level: 12 tile blocks of level 0, then the 4
// of level 1's 2 x 1 grid, which its own query fills with one tile.
TEST(ExportRasterWrite, APyramidLevelIsQueriedOnTheHandlesOwnStreamAndFillsItsGrid)
{
  TempFolder folder;
  constexpr int32_t kLevels = 6;
  std::vector<fake::Step> script = {streamtest::create(kId), raster_record()};
  for (fake::Step &step : tile_query({{1, 0, 0}, {2, 1, 2}}))
    script.push_back(step);
  for (fake::Step &step : pyramid_row(kLevels))
    script.push_back(step);
  for (fake::Step &step : tile_query({{2, 0, 1}}, kLevels, 1))
    script.push_back(step);
  script.push_back(streamtest::close(kLevels, 1)); // the handle's stream, freed with it
  TestConnection c(CH_KIND_SOCKET, script);
  const std::string path = (folder.path / "pyramid").string();
  write_file(c, path, VLX_VERSION_900, 1);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;

  VL_VLMXINFO *in = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&in), 0);
  ASSERT_EQ(VL_vlmxfile_open_handle(in, path.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VL_vlmxfile_read_header(in), 0);
  ASSERT_EQ(VL_vlmxfile_alloc_feature(in), 0);
  ASSERT_EQ(VL_vlmxfile_read_record(in), 0);
  EXPECT_EQ(in->raster_state->max_level, 1);
  EXPECT_EQ(in->raster_state->tiles_across[1], 2);
  EXPECT_EQ(in->raster_state->tiles_down[1], 1);
  EXPECT_EQ(in->raster_state->stats.num_tiles, 16);
  EXPECT_EQ(VL_vlmxfile_read_record(in), -4);
  EXPECT_EQ(VL_vlmxfile_close_handle(in), 0);
}

} // namespace

} // namespace export_raster_write_test

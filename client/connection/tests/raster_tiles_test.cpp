// Raster tile queries and reads against the fake worker: what request 149
// carries, the tiles in the constraint's order with empty tiles for gaps,
// and the checks made before anything is sent.
#include "raster_worker.h"
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_tile_api.h"
#include "vlm_record_checks.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace raster_tiles_test
{

namespace
{

using fake::Long;
using queryanswers::column;

constexpr int32_t kId = 5;
constexpr int32_t kType8 = 0x40;
constexpr int32_t kTile = 16;

// What the worker read of request 149.
struct Sent {
  int32_t raster_id = 0;
  int32_t level = 0;
  std::vector<int32_t> bands;
  int32_t num_bands = 0;
  int32_t envelope[4] = {0, 0, 0, 0};
  int32_t interleave = 0;
  int32_t x_offset = -1;
  int32_t y_offset = -1;
  int32_t max_tile = 0;
};

fake::Step query_step(const std::shared_ptr<Sent> &sent, int32_t status = 0)
{
  fake::Step step = fake::request(StreamQueryRasterTile, {Long(kId)}, {Long(status)});
  step.read_more = [sent](CHANLSYS *channel) {
    VL_RASCONSTRAINT *c = nullptr;
    if (CH_read_long(channel, &sent->raster_id) != 0 || CH_read_rasconstraint(channel, &c) != 0)
      return -1;
    sent->level = c->level;
    sent->num_bands = c->num_bands;
    if (c->num_bands > 0)
      sent->bands.assign(c->band_list, c->band_list + c->num_bands);
    sent->envelope[0] = c->min_column;
    sent->envelope[1] = c->min_row;
    sent->envelope[2] = c->max_column;
    sent->envelope[3] = c->max_row;
    sent->interleave = c->interleave;
    VLS_rasconstraint_free(c);
    return CH_read_long(channel, &sent->x_offset) == 0 &&
                   CH_read_long(channel, &sent->y_offset) == 0 &&
                   CH_read_long(channel, &sent->max_tile) == 0
               ? 0
               : -1;
  };
  return step;
}

struct WorkerTile {
  int32_t band_id;
  int32_t row;
  int32_t column;
  int32_t size; // pixels across and down
};

// Request 147 answered with one buffer of `tiles` (8-bit pixels of the
// tile's column number).
fake::Step buffer_step(std::vector<WorkerTile> tiles, bool last = true)
{
  fake::Step step = fake::request(StreamNextRasterBuffer, {Long(kId)});
  step.answer_more = [tiles, last](CHANLSYS *channel) {
    RB_Buffer *buffer = nullptr;
    if (RB_init(&buffer, 65536) != 0)
      return -1;
    int rc = 0;
    for (const WorkerTile &t : tiles) {
      std::vector<unsigned char> pixels(static_cast<size_t>(t.size * t.size),
                                        static_cast<unsigned char>(t.column + 1));
      VL_RASTILEINFO tile{};
      std::memcpy(tile.tag, "TiE", 4);
      tile.rasterband_id = t.band_id;
      tile.band_types = kType8 << 16;
      tile.row = t.row;
      tile.column = t.column;
      tile.pixel_data = pixels.data();
      tile.data_length = static_cast<int32_t>(pixels.size());
      tile.num_pixels = t.size * t.size;
      rc = rc != 0 ? rc : RB_put_tile(buffer, &tile, t.size, t.size, 0, 0, 1);
    }
    if (last)
      RB_set_last(buffer);
    rc = rc != 0 ? rc : RB_send_buffer(buffer, channel);
    RB_free(&buffer);
    return rc;
  };
  return step;
}

// A stream whose current row holds a raster of `bands`.
VL_STREAM *fetched_row(TestConnection &c, const std::vector<VL_RASBANDINFO> &bands)
{
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_stream_create(c.get(), &stream), 0);
  streamtest::define_query(stream, {column("IMAGE", VL_RASTER_TYPE)});
  EXPECT_EQ(VLS_allocate_row_pointers(&stream->row, 0), 0);
  auto *raster = static_cast<VL_ROW_RASTER *>(stream->row.storage[0]);
  const auto n = static_cast<int32_t>(bands.size());
  raster->bands = static_cast<VL_RASBANDINFO *>(std::calloc(bands.size(), sizeof(VL_RASBANDINFO)));
  std::memcpy(raster->bands, bands.data(), bands.size() * sizeof(VL_RASBANDINFO));
  raster->band_capacity = n;
  raster->num_bands = n;
  stream->row.values[0] = raster;
  stream->row.indicators[0] = VL_IND_VALUE;
  stream->state = VL_STREAM_STATE_FETCHING;
  EXPECT_EQ(VLS_stream_get_buffers(stream, VLS_BUFFERS_READ), 0);
  return stream;
}

VL_RASCONSTRAINT constraint()
{
  VL_RASCONSTRAINT c{};
  VLS_initialize_rasconstraint(&c);
  return c;
}

TEST(RasterTileQuery, TheLargestTileFollowsTheCompression)
{
  struct Case {
    int32_t compression;
    int32_t expected;
  };
  for (const Case k : {Case{0, 73736}, Case{2, 73736}, Case{1, 73822}}) {
    auto sent = std::make_shared<Sent>();
    TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), query_step(sent)});
    VL_STREAM *stream =
        fetched_row(c, {rasterworker::band(1, 512, 512, 256, kType8, k.compression)});
    ASSERT_EQ(VL_stream_query_raster_tile(stream, nullptr), 0);
    EXPECT_EQ(sent->max_tile, k.expected);
    EXPECT_EQ(sent->raster_id, 301);
    EXPECT_TRUE(sent->bands.empty());
    EXPECT_EQ(sent->interleave, 2);
    EXPECT_TRUE(c.worker->failures().empty());
  }
}

TEST(RasterTileRead, PositionsTheWorkerDidNotSendGiveEmptyTiles)
{
  auto sent = std::make_shared<Sent>();
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), query_step(sent),
                                    buffer_step({{1, 0, 0, kTile}, {1, 0, 2, kTile}})});
  VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, 3 * kTile, kTile, kTile, kType8)});
  ASSERT_EQ(VL_stream_query_raster_tile(stream, nullptr), 0);
  VL_RASTILEINFO tile{};
  ASSERT_EQ(VL_stream_get_raster_tile(stream, &tile), 0);
  unsigned char *lent = tile.pixel_data; // the stream's own buffer
  ASSERT_NE(lent, nullptr);
  EXPECT_EQ(tile.column, 0);
  EXPECT_EQ(tile.data_length, kTile * kTile);
  EXPECT_EQ(tile.pixel_data[0], 1);
  ASSERT_EQ(VL_stream_get_raster_tile(stream, &tile), 0);
  EXPECT_EQ(tile.column, 1);
  EXPECT_EQ(tile.data_length, 0);
  EXPECT_EQ(tile.rasterband_id, 1);
  ASSERT_EQ(VL_stream_get_raster_tile(stream, &tile), 0);
  EXPECT_EQ(tile.column, 2);
  EXPECT_EQ(tile.data_length, kTile * kTile);
  EXPECT_EQ(tile.pixel_data, lent);
  EXPECT_EQ(tile.pixel_data[0], 3);
  EXPECT_EQ(VL_stream_get_raster_tile(stream, &tile), -4);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterTileRead, ATileLargerThanTheQuerysTilesNeverReachesTheCallersBuffer)
{
  auto sent = std::make_shared<Sent>();
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), query_step(sent),
                                    buffer_step({{1, 0, 0, 2 * kTile}})});
  VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, kTile, kTile, kTile, kType8)});
  ASSERT_EQ(VL_stream_query_raster_tile(stream, nullptr), 0);
  std::vector<unsigned char> mine(kTile * kTile + kTile * kTile / 8, 0xEE);
  VL_RASTILEINFO tile{};
  tile.pixel_data = mine.data();
  EXPECT_EQ(VL_stream_get_raster_tile(stream, &tile), -1);
  EXPECT_EQ(mine, std::vector<unsigned char>(mine.size(), 0xEE));
}

TEST(RasterTileQuery, OffsetsOfABandNumberedFromItsExtentsFirstBlock)
{
  VL_RASBANDINFO band = rasterworker::band(1, 2 * kTile, 2 * kTile, kTile, kType8);
  band.extent = {5.0 * kTile, -7.0 * kTile - (2 * kTile - 1), 5.0 * kTile + 2 * kTile - 1,
                 -7.0 * kTile};
  band.block_origin_x = 0;
  band.block_origin_y = 0;
  for (const int32_t level : {0, 2}) {
    auto sent = std::make_shared<Sent>();
    TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), query_step(sent)});
    VL_STREAM *stream = fetched_row(c, {band});
    VL_RASCONSTRAINT query = constraint();
    query.level = level;
    ASSERT_EQ(VL_stream_query_raster_tile(stream, &query), 0);
    EXPECT_EQ(sent->x_offset, level == 0 ? 5 : 0);
    EXPECT_EQ(sent->y_offset, level == 0 ? 7 : 0);
    EXPECT_EQ(sent->level, level);
  }
}

TEST(RasterTileQuery, BandListsAreSentSortedFromACopyAndEmptyForAllBands)
{
  const std::vector<VL_RASBANDINFO> bands = {rasterworker::band(1, kTile, kTile, kTile, kType8),
                                             rasterworker::band(2, kTile, kTile, kTile, kType8),
                                             rasterworker::band(3, kTile, kTile, kTile, kType8)};
  auto partial = std::make_shared<Sent>();
  auto all = std::make_shared<Sent>();
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), query_step(partial), query_step(all)});
  VL_STREAM *stream = fetched_row(c, bands);
  int32_t listed[] = {3, 1};
  VL_RASCONSTRAINT query = constraint();
  query.num_bands = 2;
  query.band_list = listed;
  ASSERT_EQ(VL_stream_query_raster_tile(stream, &query), 0);
  EXPECT_EQ(partial->bands, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(listed[0], 3);
  EXPECT_EQ(listed[1], 1);
  int32_t every[] = {2, 3, 1};
  query.num_bands = 3;
  query.band_list = every;
  ASSERT_EQ(VL_stream_query_raster_tile(stream, &query), 0);
  EXPECT_EQ(all->num_bands, 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterTileQuery, RefusedConstraintsSendNothing)
{
  struct Case {
    const char *name;
    void (*change)(VL_RASCONSTRAINT &, int32_t *);
    VL_ERROR_CODE status;
  };
  const std::vector<Case> cases = {
      {"envelope beyond the tiles",
       [](VL_RASCONSTRAINT &q, int32_t *) {
         q.has_envelope = 1;
         q.max_column = 3; // three tiles across
       },
       -58},
      {"envelope below 0",
       [](VL_RASCONSTRAINT &q, int32_t *) {
         q.has_envelope = 1;
         q.min_row = -1;
       },
       -58},
      {"interleave 1", [](VL_RASCONSTRAINT &q, int32_t *) { q.interleave = 1; }, -66},
      {"unknown band",
       [](VL_RASCONSTRAINT &q, int32_t *numbers) {
         numbers[0] = 9;
         q.num_bands = 1;
         q.band_list = numbers;
       },
       -305},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)});
    VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, 3 * kTile, kTile, kTile, kType8)});
    int32_t numbers[1] = {0};
    VL_RASCONSTRAINT query = constraint();
    k.change(query, numbers);
    EXPECT_EQ(VL_stream_query_raster_tile(stream, &query), k.status);
    VL_RASTILEINFO tile{};
    EXPECT_EQ(VL_stream_get_raster_tile(stream, &tile), -113); // no query is open
    EXPECT_TRUE(c.worker->failures().empty());
  }
}

TEST(RasterTileQuery, SettingAConstraintOnTheStreamDoesNothing)
{
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  VL_RASCONSTRAINT query = constraint();
  EXPECT_EQ(VL_stream_set_raster_constraint(stream, &query), -1);
  EXPECT_EQ(VL_stream_query_raster_tile(stream, nullptr), -113); // no row fetched
  EXPECT_TRUE(c.worker->failures().empty());
}

// Reads every tile of an open query: band, row, column and data length
// (with the first pixel, 0 for an empty tile), until `end`.
struct ReadTile {
  int32_t band_id;
  int32_t row;
  int32_t column;
  int32_t data_length;
  int32_t first_pixel;
  bool operator==(const ReadTile &) const = default;
};

std::vector<ReadTile>
read_all(VL_STREAM *stream, VL_ERROR_CODE (*get)(VL_STREAM *, VL_RASTILEINFO *), VL_ERROR_CODE &end)
{
  std::vector<ReadTile> tiles;
  for (int i = 0; i < 32; ++i) {
    VL_RASTILEINFO tile{};
    end = get(stream, &tile);
    if (end != 0)
      break;
    tiles.push_back({tile.rasterband_id, tile.row, tile.column, tile.data_length,
                     tile.data_length > 0 ? tile.pixel_data[0] : 0});
  }
  return tiles;
}

TEST(RasterTileRead, InterleaveZeroGivesEveryBandOfATileBeforeTheNextTile)
{
  const int32_t size = kTile * kTile;
  auto sent = std::make_shared<Sent>();
  TestConnection c(CH_KIND_SOCKET,
                   {streamtest::create(kId), query_step(sent),
                    buffer_step({{1, 0, 0, kTile}, {2, 0, 0, kTile}, {2, 0, 1, kTile}}, false),
                    buffer_step({{1, 1, 1, kTile}})});
  VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, 2 * kTile, 2 * kTile, kTile, kType8),
                                      rasterworker::band(2, 2 * kTile, 2 * kTile, kTile, kType8)});
  VL_RASCONSTRAINT query = constraint();
  query.interleave = 0;
  ASSERT_EQ(VL_stream_query_raster_tile(stream, &query), 0);
  EXPECT_EQ(sent->interleave, 0);
  VL_ERROR_CODE end = 0;
  const std::vector<ReadTile> expected = {{1, 0, 0, size, 1}, {2, 0, 0, size, 1}, {1, 0, 1, 0, 0},
                                          {2, 0, 1, size, 2}, {1, 1, 0, 0, 0},    {2, 1, 0, 0, 0},
                                          {1, 1, 1, size, 2}, {2, 1, 1, 0, 0}};
  EXPECT_EQ(read_all(stream, VL_stream_get_raster_tile, end), expected);
  EXPECT_EQ(end, -4);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterTileRead, ThePlainReadGivesTheWorkersTilesOnlyAcrossBuffers)
{
  const int32_t size = kTile * kTile;
  auto sent = std::make_shared<Sent>();
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), query_step(sent),
                                    buffer_step({{1, 0, 2, kTile}, {1, 0, 0, kTile}}, false),
                                    buffer_step({{1, 0, 1, kTile}})});
  VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, 4 * kTile, kTile, kTile, kType8)});
  ASSERT_EQ(VL_stream_query_raster_tile(stream, nullptr), 0);
  VL_ERROR_CODE end = 0;
  // As sent: no reordering, no empty tile for column 3.
  const std::vector<ReadTile> expected = {
      {1, 0, 2, size, 3}, {1, 0, 0, size, 1}, {1, 0, 1, size, 2}};
  EXPECT_EQ(read_all(stream, VLS_stream_get_raster_tile, end), expected);
  EXPECT_EQ(end, -4);
  VL_RASTILEINFO tile{};
  EXPECT_EQ(VLS_stream_get_raster_tile(stream, &tile), -4); // stays at the end
  EXPECT_EQ(VLS_stream_get_raster_tile(stream, nullptr), -65);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterTileQuery, AnOlderWorkerAnswersTheBandsAndTheTileRange)
{
  struct Legacy {
    int32_t raster_id = 0;
    int32_t num_bands = -1;
    int32_t interleave = -1;
  };
  auto seen = std::make_shared<Legacy>();
  // Status, bands 2, 2 tiles across, 1 down, band ids and numbers.
  fake::Step step =
      fake::request(StreamQueryRasterTile, {Long(kId)},
                    {Long(0), Long(2), Long(2), Long(1), Long(41), Long(1), Long(42), Long(2)});
  step.read_more = [seen](CHANLSYS *channel) {
    VL_RASCONSTRAINT *q = nullptr;
    if (CH_read_long(channel, &seen->raster_id) != 0 || CH_read_rasconstraint(channel, &q) != 0)
      return -1;
    seen->num_bands = q->num_bands;
    seen->interleave = q->interleave;
    VLS_rasconstraint_free(q);
    return 0;
  };
  fake::Options old;
  old.release = 80000;
  TestConnection c(
      CH_KIND_SOCKET,
      {streamtest::create(kId), step, buffer_step({{41, 0, 0, kTile}, {42, 0, 1, kTile}})}, old);
  VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, 2 * kTile, kTile, kTile, kType8)});
  ASSERT_EQ(VL_stream_query_raster_tile(stream, nullptr), 0);
  EXPECT_EQ(seen->raster_id, 301);
  EXPECT_EQ(seen->num_bands, 0);
  EXPECT_EQ(seen->interleave, 2);
  VL_ERROR_CODE end = 0;
  const int32_t size = kTile * kTile;
  // Band by band: the worker's band ids, positions it did not send empty.
  const std::vector<ReadTile> expected = {
      {41, 0, 0, size, 1}, {41, 0, 1, 0, 0}, {42, 0, 0, 0, 0}, {42, 0, 1, size, 2}};
  EXPECT_EQ(read_all(stream, VL_stream_get_raster_tile, end), expected);
  EXPECT_EQ(end, -4);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterTileQuery, AnOlderWorkersRefusalIsTheQuerysStatus)
{
  fake::Step step = fake::request(StreamQueryRasterTile, {Long(kId)}, {Long(-58)});
  step.read_more = [](CHANLSYS *channel) {
    int32_t id = 0;
    VL_RASCONSTRAINT *q = nullptr;
    const int rc = CH_read_long(channel, &id) == 0 && CH_read_rasconstraint(channel, &q) == 0;
    VLS_rasconstraint_free(q);
    return rc ? 0 : -1;
  };
  fake::Options old;
  old.release = 80000;
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), step}, old);
  VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, kTile, kTile, kTile, kType8)});
  EXPECT_EQ(VL_stream_query_raster_tile(stream, nullptr), -58);
  VL_RASTILEINFO tile{};
  EXPECT_EQ(VL_stream_get_raster_tile(stream, &tile), -113);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterAttribute, TheRowsRasterComesWithItsOwnBandRecords)
{
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)});
  VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, 2 * kTile, kTile, kTile, kType8),
                                      rasterworker::band(2, 2 * kTile, kTile, kTile, kType8)});
  stream->raster_column_id = 77;
  VL_RASTERATTR raster{};
  ASSERT_EQ(VL_stream_get_raster(stream, 1, &raster), 0);
  EXPECT_EQ(raster.raster_id, 301);
  EXPECT_EQ(raster.rascol_id, 77);
  EXPECT_EQ(raster.connection, c.get());
  ASSERT_EQ(raster.num_bands, 2);
  ASSERT_NE(raster.band_list, nullptr);
  auto *row = static_cast<VL_ROW_RASTER *>(stream->row.values[0]);
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(raster.band_list[i], &row->bands[i]); // a copy, not the row's
    EXPECT_EQ(raster.band_list[i]->band_id, i + 1);
    EXPECT_EQ(raster.band_list[i]->band_width, 2 * kTile);
    EXPECT_EQ(raster.band_list[i]->rastercolumn_id, 77);
    EXPECT_EQ(raster.band_list[i]->connection, c.get());
  }
  // A second call replaces the first's bands.
  ASSERT_EQ(VL_stream_get_raster(stream, 1, &raster), 0);
  EXPECT_EQ(raster.num_bands, 2);
  VLS_rasterattr_clear(&raster);
  EXPECT_EQ(raster.band_list, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterAttribute, AnOlderWorkersRasterHasOnlyItsIdAndTheCallsAreChecked)
{
  fake::Options old;
  old.release = 80000;
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)}, old);
  VL_STREAM *stream = fetched_row(c, {rasterworker::band(1, kTile, kTile, kTile, kType8)});
  VL_RASTERATTR raster{};
  ASSERT_EQ(VL_stream_get_raster(stream, 1, &raster), 0);
  EXPECT_EQ(raster.raster_id, 301);
  EXPECT_EQ(raster.num_bands, 0);
  EXPECT_EQ(raster.band_list, nullptr);
  EXPECT_EQ(VL_stream_get_raster(stream, 1, nullptr), -65);
  EXPECT_EQ(VL_stream_get_raster(stream, 2, &raster), -66);
  EXPECT_EQ(VL_stream_get_raster(stream, 0, &raster), -66);
  stream->row.indicators[0] = VL_IND_NULL;
  EXPECT_EQ(VL_stream_get_raster(stream, 1, &raster), -1004);
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace raster_tiles_test

// Loading the raster of a written row against the fake worker: the
// attribute and its checks, the band records, the tiles in their buffers
// and the failures reported by one more buffer.
#include "raster_worker.h"
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "vlm_channel_records.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_load.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace raster_load_test
{

namespace
{

using fake::Long;
using queryanswers::column;
using rasterworker::Load;

constexpr int32_t kId = 5;
constexpr int32_t kType8 = 0x40; // 8-bit pixels
constexpr int32_t kTile = 16;

const std::vector<VL_COLUMN_DEF> kDefs = {column("A", VL_INT32_TYPE, 4),
                                          column("IMAGE", VL_RASTER_TYPE)};

// Scanlines handed out `per_call` at a time; `short_by` of them kept back.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bands = 1;
  int32_t per_call = 4;
  int32_t short_by = 0;
  double per_call_extra = 0; // a fraction of a scanline more in every block
  std::vector<unsigned char> pixels;
  int32_t next_line = 0;

  Image(int32_t w, int32_t h, int32_t n = 1) : width(w), height(h), bands(n)
  {
    pixels.resize(static_cast<size_t>(w) * h * n);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<unsigned char>(i * 13 + i / 251);
  }
};

int32_t give_scanlines(void *data, void **pixels, int32_t *length, void **, int32_t *)
{
  auto &image = *static_cast<Image *>(data);
  const int32_t total = image.height * image.bands - image.short_by;
  const int32_t lines = std::min(image.per_call, total - image.next_line);
  if (lines <= 0) {
    *length = 0;
    return 0;
  }
  *pixels = image.pixels.data() + static_cast<size_t>(image.next_line) * image.width;
  *length = lines * image.width + static_cast<int32_t>(image.per_call_extra * image.width);
  image.next_line += lines;
  return 0;
}

struct Attribute {
  VL_RASTERATTR record{};
  explicit Attribute(Image &image)
  {
    std::memcpy(record.tag, "AtR", 4);
    record.input_mode = 1;
    record.tile_width = kTile;
    record.tile_height = kTile;
    record.band_width = image.width;
    record.band_height = image.height;
    record.num_bands = image.bands;
    record.pixel_type = kType8;
    record.extent = {9223372036854775808.0, 9223372036854775808.0, 0, 0};
    record.callback = give_scanlines;
    record.callback_data = &image;
  }
};

struct Bound {
  VL_STREAM *stream = nullptr;
  int16_t indicator = VL_IND_VALUE;
};

// A stream set up for `operation`, its raster column bound to `attribute`.
void bind_stream(TestConnection &c, Bound &b, VL_RASTERATTR *attribute,
                 int32_t operation = VL_STREAM_OP_INSERT)
{
  ASSERT_EQ(VL_stream_create(c.get(), &b.stream), 0);
  streamtest::define_query(b.stream, kDefs);
  ASSERT_EQ(VLS_allocate_row_pointers(&b.stream->row, 0), 0);
  b.stream->operation = operation;
  b.stream->state = VL_STREAM_STATE_SET_UP;
  b.stream->raster_column_id = 41;
  *static_cast<int32_t *>(b.stream->row.storage[0]) = 1;
  b.stream->row.values[0] = b.stream->row.storage[0];
  b.stream->row.indicators[0] = VL_IND_VALUE;
  b.stream->bind_info[0].kind = VL_COLUMN_BIND_CALL;
  b.stream->bind_info[1] = {VL_COLUMN_BIND_BOUND, attribute, &b.indicator};
}

fake::Step load_step(std::vector<VL_RASBANDINFO> bands, const std::shared_ptr<Load> &load,
                     std::vector<fake::Value> answer = {Long(0)}, int32_t code = ExecuteInsertTable)
{
  fake::Step step = fake::request(code, {Long(kId)}, std::move(answer));
  step.read_more = rasterworker::serve_load(kDefs, std::move(bands), load);
  return step;
}

TEST(RasterLoad, AnInsertSendsEveryTileOfEveryRowWithoutMasks)
{
  Image image(3 * kTile, 2 * kTile);
  Attribute a(image);
  a.record.compression = VL_COMPRESSION_ZLIB | (5u << 16);
  auto load = std::make_shared<Load>();
  const auto band = rasterworker::band(7, image.width, image.height, kTile, kType8, 1);
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), load_step({band}, load)});
  Bound b;
  bind_stream(c, b, &a.record);
  ASSERT_EQ(VL_stream_execute(b.stream), 0);
  int32_t raster_id = 0;
  EXPECT_EQ(VL_stream_last_inserted_raster_id(b.stream, &raster_id), 0);
  EXPECT_EQ(raster_id, 307);
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(load->raster_column_id, 41);
  EXPECT_EQ(load->attribute.compression, VL_COMPRESSION_ZLIB | (5u << 16));
  EXPECT_EQ(a.record.compression, VL_COMPRESSION_ZLIB | (5u << 16)); // kept for the next row
  ASSERT_EQ(load->tiles.size(), 6u);
  EXPECT_EQ(load->buffers, 1);
  for (size_t i = 0; i < 6; ++i) {
    const rasterworker::Tile &tile = load->tiles[i];
    EXPECT_EQ(tile.band_id, 7);
    EXPECT_EQ(tile.row, static_cast<int32_t>(i / 3));
    EXPECT_EQ(tile.column, static_cast<int32_t>(i % 3));
    EXPECT_EQ(tile.data_length, kTile * kTile);
    // The tile's first scanline is a piece of the image's.
    const size_t first = (i / 3) * kTile * image.width + (i % 3) * kTile;
    EXPECT_EQ(std::memcmp(tile.pixels.data(), image.pixels.data() + first, kTile), 0);
  }
}

TEST(RasterLoad, ASmallTileBufferGoesOutInSeveralBuffersEachAfterTheLastOnesAnswer)
{
  Image image(2 * kTile, 2 * kTile);
  Attribute a(image);
  auto load = std::make_shared<Load>();
  VL_STREAM_SPEC sizes = streamtest::kSizes;
  sizes.raster_buffer_size = 2 * (kTile * kTile + RB_TILE_HEADER_SIZE) + 20; // two tiles
  const auto band = rasterworker::band(7, image.width, image.height, kTile, kType8);
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId, sizes), load_step({band}, load)});
  Bound b;
  bind_stream(c, b, &a.record);
  ASSERT_EQ(VL_stream_execute(b.stream), 0);
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(load->buffer_tile_counts, (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(load->tiles.size(), 4u);
}

// A load the client refuses ends with one more buffer carrying the failure;
// the worker's answer to it is read and dropped, and the execute answers
// the client's status.
TEST(RasterLoad, ARefusedLoadEndsWithOneBufferCarryingItsFailure)
{
  const struct Case {
    const char *name;
    int32_t width;
    int32_t short_by;      // scanlines the callback leaves out
    double per_call_extra; // a fraction of a scanline more in every block
    int32_t per_call;
    int32_t band_tile; // the tile size of the worker's band record
    VL_ERROR_CODE status;
  } cases[] = {
      {"data that end one scanline early are invalid", kTile, 1, 0, 4, kTile, -295},
      {"a block of 2.5 scanlines is refused", 4, 0, 0.5, 2, kTile, -1},
      {"a band record of another tiling is refused", kTile, 0, 0, 4, 2 * kTile, -66},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Image image(c.width, kTile);
    image.short_by = c.short_by;
    image.per_call_extra = c.per_call_extra;
    image.per_call = c.per_call;
    Attribute a(image);
    auto load = std::make_shared<Load>();
    const auto band = rasterworker::band(7, c.width, kTile, c.band_tile, kType8);
    TestConnection t(CH_KIND_SOCKET,
                     {streamtest::create(kId), load_step({band}, load, {Long(-51)})});
    Bound b;
    bind_stream(t, b, &a.record);
    EXPECT_EQ(VL_stream_execute(b.stream), c.status);
    t.free();
    t.worker->wait_until_done();
    EXPECT_TRUE(t.worker->failures().empty());
    EXPECT_EQ(load->buffer_statuses, (std::vector<int32_t>{c.status}));
    EXPECT_TRUE(load->tiles.empty());
  }
}

TEST(RasterLoad, ARasterOfAnExtentOnlySendsOneEmptyLastBuffer)
{
  Image image(1, 1);
  Attribute a(image);
  a.record.callback = nullptr;
  a.record.extent = {10, 20, 30, 40};
  auto load = std::make_shared<Load>();
  const auto band = rasterworker::band(7, 1, 1, kTile, kType8);
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), load_step({band}, load)});
  Bound b;
  bind_stream(c, b, &a.record);
  EXPECT_EQ(VL_stream_execute(b.stream), 0);
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(load->buffer_statuses, (std::vector<int32_t>{0}));
  EXPECT_EQ(load->buffer_tile_counts, (std::vector<int32_t>{0}));
}

TEST(RasterLoad, APyramidOnlyUpdateEndsAfterTheWorkersStatus)
{
  Image image(1, 1);
  Attribute a(image);
  a.record = VL_RASTERATTR{};
  std::memcpy(a.record.tag, "AtR", 4);
  a.record.input_mode = 1;
  a.record.extent = {9223372036854775808.0, 9223372036854775808.0, 0, 0};
  a.record.is_max_level_set = 1;
  a.record.max_level = 3;
  a.record.interpolation = 1;
  auto load = std::make_shared<Load>();
  fake::Options options;
  options.release = 89003; // no dynamic parameters before the row
  TestConnection c(CH_KIND_SOCKET,
                   {streamtest::create(kId), load_step({}, load, {Long(0)}, ExecuteUpdateTable)},
                   options);
  Bound b;
  bind_stream(c, b, &a.record, VL_STREAM_OP_UPDATE_WHERE);
  EXPECT_EQ(VL_stream_execute(b.stream), 0);
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(load->attribute.max_level, 3);
  EXPECT_EQ(load->buffers, 0);
}

TEST(RasterChecks, RefusedAttributesSendNothing)
{
  setenv("VLMVERBOSE", "1", 1);
  struct Case {
    const char *name;
    int32_t operation;
    void (*change)(VL_RASTERATTR &);
    VL_ERROR_CODE status;
    const char *text;
  };
  const std::vector<Case> cases = {
      {"import mode on a set row", VL_STREAM_OP_SET_ROW,
       [](VL_RASTERATTR &r) { r.import_mode = 1; }, -41,
       "Import mode doesn't support VL_Stream_Op 8\n"},
      {"import and mosaic", VL_STREAM_OP_INSERT,
       [](VL_RASTERATTR &r) {
         r.import_mode = 1;
         r.mosaic_mode = 1;
       },
       -41, "Can't set both import and mosaic modes.\n"},
      {"JPEG of 16-bit pixels", VL_STREAM_OP_INSERT,
       [](VL_RASTERATTR &r) {
         r.compression = VL_COMPRESSION_JPEG;
         r.pixel_type = 0x80;
       },
       -41, "JPEG compression not allowed.\n"},
      {"mosaic with an image origin", VL_STREAM_OP_INSERT,
       [](VL_RASTERATTR &r) {
         r.mosaic_mode = 1;
         r.flags = 0x2;
       },
       -401, ""},
      {"read mode", VL_STREAM_OP_INSERT, [](VL_RASTERATTR &r) { r.input_mode = 0; }, -41, ""},
      {"no tile size", VL_STREAM_OP_INSERT, [](VL_RASTERATTR &r) { r.tile_width = 0; }, -41, ""},
      {"level 0 with interpolation", VL_STREAM_OP_INSERT,
       [](VL_RASTERATTR &r) {
         r.is_max_level_set = 1;
         r.interpolation = 2;
       },
       -41, ""},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Image image(kTile, kTile);
    Attribute a(image);
    k.change(a.record);
    TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)});
    Bound b;
    bind_stream(c, b, &a.record, k.operation);
    testing::internal::CaptureStderr();
    EXPECT_EQ(VL_stream_execute(b.stream), k.status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), k.text);
    EXPECT_TRUE(c.worker->failures().empty());
  }
  unsetenv("VLMVERBOSE");
}

TEST(RasterChecks, MosaicDeleteNeedsRelease90000)
{
  Image image(kTile, kTile);
  Attribute a(image);
  a.record.mosaic_mode = 2;
  fake::Options options;
  options.release = 89003;
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)}, options);
  Bound b;
  bind_stream(c, b, &a.record);
  EXPECT_EQ(VL_stream_execute(b.stream), -88);
}

TEST(RasterAttribute, TheCallbackIsSetOnlyOnALoadModeRecord)
{
  Image image(kTile, kTile);
  Attribute a(image);
  EXPECT_EQ(VL_rasterattr_set_callback(&a.record, give_scanlines, &image), -5); // no connection
  TestConnection c(CH_KIND_SOCKET, {});
  a.record.callback = nullptr;
  EXPECT_EQ(VL_rasterattr_set_callback(&a.record, give_scanlines, &image), 0);
  EXPECT_EQ(a.record.callback, give_scanlines);
  EXPECT_EQ(a.record.callback_data, &image);
  EXPECT_EQ(VL_rasterattr_set_callback(nullptr, give_scanlines, &image), -297);
  a.record.input_mode = 0;
  EXPECT_EQ(VL_rasterattr_set_callback(&a.record, give_scanlines, &image), -296);
}

// Three tiles across, one down, each scanline's mask marking the first
// tile valid, the second not and the third's left half.
struct MaskedImage {
  Image image{3 * kTile, kTile};
  std::vector<unsigned char> mask;
  MaskedImage()
  {
    const std::vector<unsigned char> line = {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00};
    for (int32_t row = 0; row < kTile; ++row)
      mask.insert(mask.end(), line.begin(), line.end());
  }
};

int32_t give_masked_scanlines(void *data, void **pixels, int32_t *length, void **mask,
                              int32_t *mask_length)
{
  auto &masked = *static_cast<MaskedImage *>(data);
  const int32_t first = masked.image.next_line;
  if (const int32_t rc = give_scanlines(&masked.image, pixels, length, nullptr, nullptr);
      rc != 0 || *length == 0)
    return rc;
  const int32_t bytes_per_line = masked.image.width / 8;
  *mask = masked.mask.data() + static_cast<size_t>(first) * bytes_per_line;
  *mask_length = (masked.image.next_line - first) * bytes_per_line;
  return 0;
}

TEST(RasterLoad, InMaskModeEmptyTilesAreLeftOutAndPartTilesCarryTheirMask)
{
  MaskedImage masked;
  Attribute a(masked.image);
  a.record.mask_mode = 1;
  a.record.callback = give_masked_scanlines;
  a.record.callback_data = &masked;
  auto load = std::make_shared<Load>();
  const auto band = rasterworker::band(7, masked.image.width, kTile, kTile, kType8);
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), load_step({band}, load)});
  Bound b;
  bind_stream(c, b, &a.record);
  ASSERT_EQ(VL_stream_execute(b.stream), 0);
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
  const int32_t data = kTile * kTile;
  const int32_t mask = data / 8;
  // The full tile without its mask, the empty one not at all, the half
  // one with its mask.
  std::vector<std::pair<int32_t, int32_t>> sent;
  for (const rasterworker::Tile &tile : load->tiles)
    sent.emplace_back(tile.column, tile.data_length);
  EXPECT_EQ(sent, (std::vector<std::pair<int32_t, int32_t>>{{0, data}, {2, data + mask}}));
  ASSERT_EQ(load->tiles.size(), 2u);
  const std::vector<unsigned char> &half = load->tiles[1].pixels;
  ASSERT_EQ(half.size(), static_cast<size_t>(data + mask));
  for (int32_t row = 0; row < kTile; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(half[data + 2 * row], 0xFF);
    EXPECT_EQ(half[data + 2 * row + 1], 0x00);
  }
  EXPECT_EQ(std::memcmp(load->tiles[0].pixels.data(), masked.image.pixels.data(), kTile), 0);
}

TEST(RasterLoad, MosaicUpdatesAndDeletesLandInTheBandsBlocksAtTheirExtent)
{
  for (const int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    // A 64 x 64 band of unit cells from (0, 0) to (63, 63); a 16 x 16 image
    // whose upper-left cell is 20 across and 18 down from the band's.
    Image image(kTile, kTile);
    Attribute a(image);
    a.record.mosaic_mode = mode;
    a.record.extent = {20, 30, 35, 45};
    VL_RASBANDINFO band = rasterworker::band(7, 64, 64, kTile, kType8);
    band.extent = {0, 0, 63, 63};
    band.block_origin_x = 0;
    band.block_origin_y = 63;
    auto load = std::make_shared<Load>();
    // An update with a where clause sends its (empty) parameter list first.
    fake::Step step = load_step({band}, load, {Long(0)}, ExecuteUpdateTable);
    step.read_more = [load_row = step.read_more](CHANLSYS *channel) {
      int16_t count = -1;
      VL_INPUT_DESC *desc = nullptr;
      const int rc = CH_read_input_desc(channel, &count, &desc);
      std::free(desc);
      return rc == 0 && count == 0 ? load_row(channel) : -1;
    };
    TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), step});
    Bound b;
    bind_stream(c, b, &a.record, VL_STREAM_OP_UPDATE_WHERE);
    ASSERT_EQ(VL_stream_execute(b.stream), 0);
    c.free();
    c.worker->wait_until_done();
    EXPECT_TRUE(c.worker->failures().empty());
    // Offsets 4 across and 2 down in block (1, 1): four partial tiles, each
    // with its mask.
    std::vector<std::pair<int32_t, int32_t>> places;
    for (const rasterworker::Tile &tile : load->tiles) {
      places.emplace_back(tile.row, tile.column);
      EXPECT_EQ(tile.data_length, kTile * kTile + kTile * kTile / 8);
    }
    EXPECT_EQ(places, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    ASSERT_EQ(load->tiles.size(), 4u);
    EXPECT_EQ(load->tiles[0].pixels[2 * kTile + 4], image.pixels[0]);
    EXPECT_EQ(load->tiles[1].pixels[2 * kTile], image.pixels[kTile - 4]);
    EXPECT_EQ(load->tiles[2].pixels[4], image.pixels[(kTile - 2) * kTile]);
    // Outside the image: empty and invalid in an update, the delete's fill
    // in a delete.
    const std::vector<unsigned char> &first = load->tiles[0].pixels;
    EXPECT_EQ(first[0], mode == 1 ? 0x00 : 0xFF);
    if (mode == 1) {
      EXPECT_EQ(first[kTile * kTile], 0x00);                 // mask of the first row
      EXPECT_EQ(first[kTile * kTile + kTile * 2 - 1], 0xFF); // columns 8-15 of the last
    }
  }
}

} // namespace

} // namespace raster_load_test

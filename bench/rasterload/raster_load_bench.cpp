/* A 4096 x 4096 image of 8-bit pixels in 256 x 256 zlib tiles: loaded
   through an insert's raster load into a fake worker over a native socket
   pair (the worker receives every tile buffer without decoding it), against
   cutting the same tiles out of the image and compressing them into a tile
   buffer with RB_put_tile alone, in alternating rounds of the same run.
   Usage: vlmrasterload-bench [rounds]. */
#include "raster_worker.h"
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "vlm_query_api.h"
#include "vlm_stream_api.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int32_t kSide = 4096;
constexpr int32_t kTile = 256;
constexpr int32_t kType8 = 0x40;
constexpr int32_t kBufferSize = 1 << 20;
constexpr int32_t kId = 5;

struct Image {
  std::vector<unsigned char> pixels;
  int32_t next_line = 0;
};

int32_t give_scanlines(void *data, void **pixels, int32_t *length, void **, int32_t *)
{
  auto &image = *static_cast<Image *>(data);
  const int32_t lines = std::min(64, kSide - image.next_line);
  *length = lines > 0 ? lines * kSide : 0;
  *pixels = image.pixels.data() + static_cast<size_t>(image.next_line) * kSide;
  image.next_line += lines;
  return 0;
}

// The tiles cut and compressed into a buffer that is emptied when full.
bool put_alone(const Image &image)
{
  RB_Buffer *buffer = nullptr;
  if (RB_init(&buffer, kBufferSize) != 0)
    return false;
  std::vector<unsigned char> tile_pixels(kTile * kTile);
  bool ok = true;
  for (int32_t row = 0; row < kSide / kTile && ok; ++row)
    for (int32_t column = 0; column < kSide / kTile && ok; ++column) {
      for (int32_t y = 0; y < kTile; ++y)
        std::memcpy(tile_pixels.data() + y * kTile,
                    image.pixels.data() + static_cast<size_t>(row * kTile + y) * kSide +
                        column * kTile,
                    kTile);
      VL_RASTILEINFO tile{};
      std::memcpy(tile.tag, "TiE", 4);
      tile.rasterband_id = 1;
      tile.band_types = (kType8 << 16) | (VL_COMPRESSION_ZLIB << 10);
      tile.row = row;
      tile.column = column;
      tile.pixel_data = tile_pixels.data();
      tile.data_length = kTile * kTile;
      tile.num_pixels = kTile * kTile;
      VL_ERROR_CODE status = RB_put_tile(buffer, &tile, kTile, kTile, 0, 1, 1);
      if (status == RB_BUFFER_FULL) {
        RB_reset(buffer);
        status = RB_put_tile(buffer, &tile, kTile, kTile, 0, 1, 1);
      }
      ok = status == 0;
    }
  RB_free(&buffer);
  return ok;
}

bool load(VL_STREAM *stream, Image &image)
{
  VL_RASTERATTR attribute{};
  std::memcpy(attribute.tag, "AtR", 4);
  attribute.input_mode = 1;
  attribute.tile_width = kTile;
  attribute.tile_height = kTile;
  attribute.band_width = kSide;
  attribute.band_height = kSide;
  attribute.num_bands = 1;
  attribute.pixel_type = kType8;
  attribute.compression = VL_COMPRESSION_ZLIB;
  attribute.extent = {9223372036854775808.0, 9223372036854775808.0, 0, 0};
  attribute.callback = give_scanlines;
  attribute.callback_data = &image;
  image.next_line = 0;
  int16_t indicator = VL_IND_VALUE;
  stream->operation = VL_STREAM_OP_INSERT;
  stream->state = VL_STREAM_STATE_SET_UP;
  stream->bind_info[0] = {VL_COLUMN_BIND_BOUND, &attribute, &indicator};
  return VL_stream_execute(stream) == 0;
}

template <typename Work> double timed(Work work, bool *ok)
{
  const auto start = Clock::now();
  *ok = *ok && work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: %s [rounds >= 1]\n", argv[0]);
    return 2;
  }
  Image image;
  image.pixels.resize(static_cast<size_t>(kSide) * kSide);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x)
      image.pixels[static_cast<size_t>(y) * kSide + x] =
          static_cast<unsigned char>((x * 3 + y * 5 + ((x * y) >> 7)) & 0xFF);

  const std::vector<VL_COLUMN_DEF> defs = {queryanswers::column("IMAGE", VL_RASTER_TYPE)};
  auto seen = std::make_shared<rasterworker::Load>();
  seen->decode = false;
  VL_STREAM_SPEC sizes = streamtest::kSizes;
  sizes.raster_buffer_size = kBufferSize;
  fake::Step step = fake::request(ExecuteInsertTable, {fake::Long(kId)}, {fake::Long(0)});
  step.read_more = rasterworker::serve_load(
      defs, {rasterworker::band(1, kSide, kSide, kTile, kType8, VL_COMPRESSION_ZLIB)}, seen, 0,
      kBufferSize);
  step.repeat = rounds;
  fake::Options options;
  options.tap = false;
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId, sizes), step}, options);
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(c.get(), &stream) != 0)
    return 1;
  streamtest::define_query(stream, defs);
  if (VLS_allocate_row_pointers(&stream->row, 0) != 0)
    return 1;

  bool ok = true;
  double alone = 0;
  double loaded = 0;
  for (int round = 0; round < rounds && ok; ++round) {
    alone += timed([&] { return put_alone(image); }, &ok);
    loaded += timed([&] { return load(stream, image); }, &ok);
  }
  const auto failures = c.worker->failures();
  if (!ok || !failures.empty()) {
    std::fprintf(stderr, "the load failed: %s\n",
                 failures.empty() ? "a round did not succeed" : failures[0].c_str());
    return 1;
  }
  std::printf("%d rounds of a %d x %d 8-bit image in %d x %d zlib tiles\n", rounds, kSide, kSide,
              kTile, kTile);
  std::printf("  RB_put_tile alone:       %8.3f s\n", alone);
  std::printf("  raster load to a worker: %8.3f s\n", loaded);
  std::printf("  ratio load / alone:      %8.3f\n", loaded / alone);
  return 0;
}

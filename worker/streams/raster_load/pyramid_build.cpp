// Pyramid levels built tile by tile: the sources taken from the level
// below as this build made it, from the load's cache or read back and
// decoded, resampled into the output tile, which is encoded, inserted
// under its level and cached. While the sources are all in memory the
// tiles are made on a few threads and stored in their order.
#include "streams/raster_load/pyramid_build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "streams/raster_load/pyramid_resample.h"
#include "streams/raster_load/pyramid_save.h"
#include "streams/raster_load/raster_wire.h"
#include "vlm_dbtile_fetch.h"
#include "vlm_dbtiles.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_tile.h"
#include "vlm_record_checks.h"

namespace
{

using raster_wire::extent_valid;
using raster_wire::kLengthBytes;
constexpr VL_ERROR_CODE kInvalid = -66;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kDamaged = -1;
constexpr VL_ERROR_CODE kNoSource = -1004;

// The scratch of one build, sized from the first band's tiles.
struct Scratch {
  int32_t pixel_bytes = 0;
  int32_t mask_bytes = 0;
  int32_t room = 0;                   // bytes of one slot: a decoded or encoded tile fits
  std::vector<unsigned char> sources; // 16 slots
  std::vector<unsigned char> work;
  std::vector<unsigned char> out; // 4 length bytes, then the tile
  VLS_CODEC_STATE *codec = nullptr;

  Scratch() = default;
  Scratch(const Scratch &) = delete;
  Scratch &operator=(const Scratch &) = delete;
  ~Scratch()
  {
    if (codec)
      VLS_codec_end(codec);
  }

  VL_ERROR_CODE make(const VL_RASBANDINFO &band)
  {
    const int64_t pixels = static_cast<int64_t>(band.tile_width) * band.tile_height;
    const int64_t bits = VL_PIXEL_BITS(band.band_types);
    const int64_t raw = (pixels * bits + 7) / 8 + (pixels + 7) / 8;
    const int64_t room64 = static_cast<int64_t>(std::trunc(raw * 1.001 + 12.5)) + 20;
    if (bits < 1 || room64 * 16 > INT32_MAX)
      return kInvalid;
    pixel_bytes = static_cast<int32_t>((pixels * bits + 7) / 8);
    mask_bytes = static_cast<int32_t>((pixels + 7) / 8);
    room = static_cast<int32_t>(room64);
    try {
      sources.assign(static_cast<size_t>(room) * 16, 0);
      work.assign(static_cast<size_t>(room), 0);
      out.assign(static_cast<size_t>(room) + kLengthBytes, 0);
    } catch (const std::bad_alloc &) {
      return kNoMemory;
    }
    return VLS_codec_init(&codec) == 0 ? 0 : kNoMemory;
  }

  unsigned char *slot(int32_t k)
  {
    return sources.data() + static_cast<size_t>(room) * k;
  }
};

// A band's level-0 tile range and the offsets that address its stored
// tiles from it.
struct BaseRange {
  int64_t range[4] = {0, 0, 0, 0};
  int64_t column_offset = 0;
  int64_t row_offset = 0;
};

VL_ERROR_CODE base_range(const VL_RASBANDINFO &band, BaseRange &base)
{
  const VL_ENVELOPE &e = band.extent;
  if (extent_valid(e) && band.band_width > 1 && band.band_height > 1) {
    const double cw = (e.maxx - e.minx) / (band.band_width - 1);
    const double ch = (e.maxy - e.miny) / (band.band_height - 1);
    int64_t *r = base.range;
    if (VL_ERROR_CODE status =
            VLS_get_block_extent(&e, band.block_origin_x, band.block_origin_y, cw, ch,
                                 band.tile_width, band.tile_height, &r[0], &r[1], &r[2], &r[3]);
        status != 0)
      return status;
  } else {
    base.range[2] = (band.band_width - 1) / band.tile_width;
    base.range[3] = (band.band_height - 1) / band.tile_height;
  }
  if ((band.band_flags & SV_BAND_IMAGE_ORIGIN) == 0) {
    base.column_offset = base.range[0];
    base.row_offset = base.range[1];
    base.range[2] -= base.range[0];
    base.range[3] -= base.range[1];
    base.range[0] = base.range[1] = 0;
  }
  return 0;
}

void halve(const int64_t *from, int64_t *to)
{
  for (int32_t i = 0; i < 4; ++i)
    to[i] = from[i] >> 1;
}

bool inside(const int64_t *range, int64_t column, int64_t row)
{
  return column >= range[0] && column <= range[2] && row >= range[1] && row <= range[3];
}

// The pixels (and mask, when the stored form carries one) of the tiles of
// one level as this build made them, so that the next level need not
// decode them again; kept only for lossless compression, within a budget.
class Decoded_Level
{
public:
  struct Tile {
    std::vector<unsigned char> bytes;
    bool has_mask = false;
  };
  bool keep(int32_t band, int64_t row, int64_t column, Tile &&tile)
  {
    if (used_ + tile.bytes.size() > kDecodedBudget)
      return false;
    used_ += tile.bytes.size();
    tiles_[{band, row, column}] = std::move(tile);
    return true;
  }
  const Tile *find(int32_t band, int64_t row, int64_t column) const
  {
    const auto found = tiles_.find({band, row, column});
    return found == tiles_.end() ? nullptr : &found->second;
  }
  void clear()
  {
    tiles_.clear();
    used_ = 0;
  }

private:
  static constexpr size_t kDecodedBudget = size_t{64} << 20;
  std::map<std::tuple<int32_t, int64_t, int64_t>, Tile> tiles_;
  size_t used_ = 0;
};

// Everything one output tile needs.
struct TileJob {
  DB_STREAM *stream;
  const VL_RASBANDINFO *band;
  const BaseRange *base;
  int32_t method;
  int32_t quality;
  int32_t level;
  const int64_t *below; // the tile range of the level below
  Stored_Tile_Cache *cache;
  const Decoded_Level *decoded; // the level below as this build made it, or null
};

// Reads and decodes one source tile into its slot; a missing tile leaves
// the slot's pixels null.
VL_ERROR_CODE fetch_source(const TileJob &job, Scratch &scratch, int32_t k, int64_t column,
                           int64_t row, SV_PYRAMID_TILES &tiles)
{
  tiles.pixels[k] = nullptr;
  tiles.masks[k] = nullptr;
  if (!inside(job.below, column, row))
    return 0;
  if (job.level == 1) {
    column += job.base->column_offset;
    row += job.base->row_offset;
  }
  if (column < INT32_MIN || column > INT32_MAX || row < INT32_MIN || row > INT32_MAX)
    return kInvalid;
  if (job.decoded)
    if (const Decoded_Level::Tile *made = job.decoded->find(job.band->band_id, row, column)) {
      tiles.pixels[k] = made->bytes.data();
      tiles.masks[k] = made->has_mask ? made->bytes.data() + scratch.pixel_bytes : nullptr;
      return 0;
    }
  const unsigned char *data = nullptr;
  int32_t length = scratch.pixel_bytes + scratch.mask_bytes;
  if (job.cache && job.cache->whole(job.level - 1)) {
    const std::vector<unsigned char> *kept = job.cache->find(
        job.band->band_id, job.level - 1, static_cast<int32_t>(row), static_cast<int32_t>(column));
    data = kept ? kept->data() : nullptr;
    length = kept ? static_cast<int32_t>(kept->size()) : 0;
  } else if (VL_ERROR_CODE status = DB_stream_fetch_pixel_data(
                 job.stream, job.band->band_id, job.level - 1, static_cast<int32_t>(row),
                 static_cast<int32_t>(column), &data, &length);
             status != 0) {
    return status;
  }
  if (data == nullptr || length == 0)
    return 0;
  unsigned char *slot = scratch.slot(k);
  if (VL_ERROR_CODE status = VLS_pixel_data_decode(
          scratch.codec, data, &length, slot, scratch.room, scratch.pixel_bytes,
          job.band->band_types, scratch.work.data(), static_cast<int32_t>(scratch.work.size()));
      status != 0)
    return status;
  if (length != scratch.pixel_bytes && length != scratch.pixel_bytes + scratch.mask_bytes)
    return kDamaged;
  tiles.pixels[k] = slot;
  tiles.masks[k] = length > scratch.pixel_bytes ? slot + scratch.pixel_bytes : nullptr;
  return 0;
}

bool every_pixel_valid(const uint8_t *mask, int32_t pixels)
{
  for (int32_t i = 0; i < pixels / 8; ++i)
    if (mask[i] != 0xFF)
      return false;
  const int32_t rest = pixels % 8;
  if (rest == 0)
    return true;
  const auto bits = static_cast<uint8_t>(0xFF << (8 - rest));
  return (mask[pixels / 8] & bits) == bits;
}

// Resamples and encodes one output tile into scratch.out; *made false
// when it has no source. With `pixels`, its pixel and mask bytes before
// encoding are copied there.
VL_ERROR_CODE compute_tile(const TileJob &job, Scratch &scratch, int64_t column, int64_t row,
                           bool *made, int32_t *length, Decoded_Level::Tile *pixels)
{
  *made = false;
  const VL_RASBANDINFO &band = *job.band;
  SV_PYRAMID_TILES tiles{};
  tiles.pixel_type = VL_PIXEL_TYPE_CODE(band.band_types);
  tiles.tile_width = band.tile_width;
  tiles.tile_height = band.tile_height;
  const int32_t span = job.method == SV_PYRAMID_CUBIC ? 4 : 2;
  const int64_t first = job.method == SV_PYRAMID_CUBIC ? -1 : 0;
  for (int32_t j = 0; j < span; ++j)
    for (int32_t i = 0; i < span; ++i)
      if (VL_ERROR_CODE status = fetch_source(job, scratch, j * span + i, 2 * column + first + i,
                                              2 * row + first + j, tiles);
          status != 0)
        return status;
  unsigned char *out = scratch.out.data() + kLengthBytes;
  std::memset(out, 0, static_cast<size_t>(scratch.room));
  tiles.out_pixels = out;
  tiles.out_mask = out + scratch.pixel_bytes;
  VL_ERROR_CODE status = S_pyramid_resample(job.method, &tiles);
  if (status == kNoSource)
    return 0;
  if (status != 0)
    return status;
  *length = scratch.pixel_bytes;
  if (!every_pixel_valid(tiles.out_mask, band.tile_width * band.tile_height))
    *length += scratch.mask_bytes;
  if (pixels) {
    pixels->bytes.assign(out, out + scratch.pixel_bytes + scratch.mask_bytes);
    pixels->has_mask = *length > scratch.pixel_bytes;
  }
  if ((status = VLS_pixel_data_encode(scratch.codec, out, length, scratch.pixel_bytes,
                                      band.band_types, job.quality, band.tile_width,
                                      band.tile_height, scratch.work.data(),
                                      static_cast<int32_t>(scratch.work.size()))) != 0)
    return status;
  *made = true;
  return 0;
}

// Inserts the made tile (`stored`: the length bytes, then the tile) and
// keeps it in the cache.
VL_ERROR_CODE store_tile(const TileJob &job, unsigned char *stored, int32_t length, int64_t column,
                         int64_t row)
{
  const VL_RASBANDINFO &band = *job.band;
  if (VL_ERROR_CODE status = DB_execute_insert_tile(job.stream, band.band_id,
                                                    static_cast<int32_t>(row),
                                                    static_cast<int32_t>(column), job.level,
                                                    stored, length);
      status != 0)
    return status;
  if (job.cache)
    job.cache->keep(band.band_id, job.level, static_cast<int32_t>(row),
                    static_cast<int32_t>(column), stored + kLengthBytes, length);
  return 0;
}

// Pixels of a compression that gives them back unchanged can stand in for
// their decoded stored form.
bool lossless(const VL_RASBANDINFO &band)
{
  const int32_t compression = VL_PIXEL_COMPRESSION(band.band_types);
  return compression == VL_COMPRESSION_NONE || compression == VL_COMPRESSION_ZLIB;
}

VL_ERROR_CODE build_region_serially(TileJob &job, Scratch &scratch, const int64_t *region)
{
  for (int64_t row = region[1]; row <= region[3]; ++row)
    for (int64_t column = region[0]; column <= region[2]; ++column) {
      bool made = false;
      int32_t length = 0;
      if (VL_ERROR_CODE status =
              compute_tile(job, scratch, column, row, &made, &length, nullptr);
          status != 0)
        return status;
      if (made)
        if (VL_ERROR_CODE status = store_tile(job, scratch.out.data(), length, column, row);
            status != 0)
          return status;
    }
  return 0;
}

// One output tile made on a helper thread.
struct MadeTile {
  VL_ERROR_CODE status = 0;
  bool made = false;
  int32_t length = 0;
  std::vector<unsigned char> stored; // the length bytes, then the tile
  Decoded_Level::Tile pixels;
};

// The tiles of a region made a batch at a time on the helpers' scratches,
// each batch then stored in the region's order; the first failure in that
// order ends the build as it would serially. The sources come from memory
// only (the cache and the level below), which the helpers only read.
VL_ERROR_CODE build_region_in_parallel(TileJob &job,
                                       std::vector<std::unique_ptr<Scratch>> &scratches,
                                       const int64_t *region, Decoded_Level *made_level)
{
  constexpr int64_t kBatch = 256;
  const int64_t columns = region[2] - region[0] + 1;
  const int64_t rows = region[3] - region[1] + 1;
  if (columns < 1 || rows < 1)
    return 0;
  const int64_t count = columns * rows;
  const auto helpers = static_cast<int64_t>(scratches.size());
  std::vector<MadeTile> batch;
  for (int64_t start = 0; start < count; start += kBatch) {
    const int64_t size = std::min(kBatch, count - start);
    batch.assign(static_cast<size_t>(size), MadeTile{});
    auto work = [&](int64_t helper) {
      Scratch &scratch = *scratches[static_cast<size_t>(helper)];
      for (int64_t k = helper; k < size; k += helpers) {
        MadeTile &tile = batch[static_cast<size_t>(k)];
        const int64_t at = start + k;
        try {
          tile.status = compute_tile(job, scratch, region[0] + at % columns,
                                     region[1] + at / columns, &tile.made, &tile.length,
                                     made_level ? &tile.pixels : nullptr);
          if (tile.status == 0 && tile.made)
            tile.stored.assign(scratch.out.begin(),
                               scratch.out.begin() + kLengthBytes + tile.length);
        } catch (const std::bad_alloc &) {
          tile.status = kNoMemory;
        }
      }
    };
    std::vector<std::thread> threads;
    try {
      for (int64_t h = 1; h < helpers; ++h)
        threads.emplace_back(work, h);
    } catch (const std::system_error &) {
      for (std::thread &thread : threads)
        thread.join();
      return kNoMemory;
    }
    work(0);
    for (std::thread &thread : threads)
      thread.join();
    for (int64_t k = 0; k < size; ++k) {
      MadeTile &tile = batch[static_cast<size_t>(k)];
      if (tile.status != 0)
        return tile.status;
      if (!tile.made)
        continue;
      const int64_t column = region[0] + (start + k) % columns;
      const int64_t row = region[1] + (start + k) / columns;
      if (VL_ERROR_CODE status = store_tile(job, tile.stored.data(), tile.length, column, row);
          status != 0)
        return status;
      if (made_level && !made_level->keep(job.band->band_id, row, column, std::move(tile.pixels)))
        made_level = nullptr;
    }
  }
  return 0;
}

VL_ERROR_CODE add_scratch(std::vector<std::unique_ptr<Scratch>> &scratches,
                          const VL_RASBANDINFO &band)
{
  try {
    auto scratch = std::make_unique<Scratch>();
    if (VL_ERROR_CODE status = scratch->make(band); status != 0)
      return status;
    scratches.push_back(std::move(scratch));
  } catch (const std::bad_alloc &) {
    return kNoMemory;
  }
  return 0;
}

// The helpers a build runs on: the processors, at most four.
int32_t build_threads()
{
  constexpr int32_t kMostThreads = 4;
  return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

} // namespace

VL_ERROR_CODE S_build_pyramids(DB_STREAM *stream, const VL_RASBANDINFO *bands, int32_t band_count,
                               const VL_RASTERATTR *attribute, const int64_t *level1_range,
                               int32_t first_level, Stored_Tile_Cache *cache)
{
  if (attribute->max_level < 1 || band_count < 1)
    return 0;
  const VL_RASBANDINFO &first = bands[0];
  if (first.band_width == 1 && first.band_height == 1 && extent_valid(first.extent))
    return 0;
  const int32_t max_level = attribute->max_level;
  for (int32_t b = 0; b < band_count; ++b) {
    const int32_t method = bands[b].band_flags & 0x7;
    if ((bands[b].band_flags >> 16) != max_level || method != attribute->interpolation ||
        method < SV_PYRAMID_NEAREST || method > SV_PYRAMID_CUBIC || first_level < 1 ||
        bands[b].tile_width < 1 || bands[b].tile_height < 1)
      return kInvalid;
  }
  if (max_level < first_level && level1_range == nullptr)
    return 0;
  std::vector<std::unique_ptr<Scratch>> scratches;
  if (VL_ERROR_CODE status = add_scratch(scratches, first); status != 0)
    return status;

  std::vector<BaseRange> bases(static_cast<size_t>(band_count));
  std::vector<std::array<int64_t, 4>> ranges(static_cast<size_t>(band_count));
  for (int32_t b = 0; b < band_count; ++b) {
    if (VL_ERROR_CODE status = base_range(bands[b], bases[b]); status != 0)
      return status;
    std::memcpy(ranges[b].data(), bases[b].range, sizeof bases[b].range);
  }
  int64_t part[4] = {0, 0, 0, 0};
  if (level1_range)
    std::memcpy(part, level1_range, sizeof part);
  const auto quality = static_cast<int16_t>(attribute->compression >> 16);
  const int32_t threads = build_threads();
  Decoded_Level made_below, made_here;
  for (int32_t level = 1; level <= max_level; ++level) {
    const bool whole = level >= first_level;
    // Sources all in memory: the tiles can be made side by side.
    const bool in_memory = cache && cache->whole(level - 1);
    for (int32_t b = 0; b < band_count; ++b) {
      int64_t below[4];
      std::memcpy(below, ranges[b].data(), sizeof below);
      halve(below, ranges[b].data());
      if (!whole && level1_range == nullptr)
        continue;
      TileJob job{stream, &bands[b], &bases[b], bands[b].band_flags & 0x7, quality,
                  level,  below,     cache,     &made_below};
      const int64_t *region = whole ? ranges[b].data() : part;
      VL_ERROR_CODE status = 0;
      if (in_memory && threads > 1) {
        while (status == 0 && scratches.size() < static_cast<size_t>(threads))
          status = add_scratch(scratches, first);
        if (status == 0)
          status = build_region_in_parallel(job, scratches, region,
                                            lossless(bands[b]) ? &made_here : nullptr);
      } else {
        status = build_region_serially(job, *scratches[0], region);
      }
      if (status != 0)
        return status;
    }
    if (!whole)
      halve(part, part);
    if (cache)
      cache->drop_level(level - 1);
    std::swap(made_below, made_here);
    made_here.clear();
  }
  return 0;
}

#include "schema/rasters/band_statistics.h"

#include <climits>
#include <cstring>
#include <type_traits>
#include <cstdlib>
#include <new>
#include <vector>

#include "schema/rasters/band_histogram.h"
#include "vlm_dbband_tiles.h"
#include "vlm_dbrasters.h"
#include "vlm_errlog.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_bitmap.h"
#include "vlm_record_checks.h"

namespace
{

using rasters::PixelSums;

constexpr VL_ERROR_CODE kNoValidPixel = -311;
constexpr VL_ERROR_CODE kBadCompression = -316;
constexpr int32_t kLargestCompression = 3;
constexpr int32_t kTopLevel = INT_MIN;
constexpr int32_t kUshortValues = 65536;

using PixelReader = void (*)(const void *, int32_t, double *);

PixelReader reader_of(int32_t pixel_type)
{
  switch (pixel_type) {
  case VLS_PIXEL_TYPE_1BIT:
    return VLS_pixel_read_1bit;
  case VLS_PIXEL_TYPE_4BIT:
    return VLS_pixel_read_4bit;
  case VLS_PIXEL_TYPE_UCHAR:
    return VLS_pixel_read_uchar;
  case VLS_PIXEL_TYPE_CHAR:
    return VLS_pixel_read_char;
  case VLS_PIXEL_TYPE_USHORT:
    return VLS_pixel_read_ushort;
  case VLS_PIXEL_TYPE_SHORT:
    return VLS_pixel_read_short;
  case VLS_PIXEL_TYPE_ULONG:
    return VLS_pixel_read_ulong;
  case VLS_PIXEL_TYPE_LONG:
    return VLS_pixel_read_long;
  case VLS_PIXEL_TYPE_FLOAT:
    return VLS_pixel_read_float;
  case VLS_PIXEL_TYPE_DOUBLE:
    return VLS_pixel_read_double;
  default:
    return nullptr;
  }
}

// The pyramid level the request asks for: bin function 1 with a negative
// bin count names it (INT_MIN the band's highest).
int32_t requested_level(const VL_RASBANDINFO &band, const VL_RASSTATS &stats)
{
  if (stats.bin_function != rasters::kBinAutomatic || stats.num_bins >= 0)
    return 0;
  const int32_t highest = DB_RASBAND_MAX_LEVEL(band.band_flags);
  if (stats.num_bins == kTopLevel)
    return highest;
  return -stats.num_bins > highest ? highest : -stats.num_bins;
}

// The tiles {first column, first row, last column, last row} of the level,
// with the level-0 grid offset.
VL_ERROR_CODE tile_range(const VL_RASBANDINFO &band, int32_t level, int64_t range[4],
                         int64_t offset[2])
{
  const VL_ENVELOPE &extent = band.extent;
  offset[0] = offset[1] = 0;
  if (extent.minx > extent.maxx || extent.miny > extent.maxy || band.band_width < 2 ||
      band.band_height < 2) {
    // Without an extent (or a cell size) the band's size grid from (0, 0).
    range[0] = range[1] = 0;
    range[2] = (band.band_width - 1) / band.tile_width;
    range[3] = (band.band_height - 1) / band.tile_height;
  } else {
    const double cell_width = (extent.maxx - extent.minx) / (band.band_width - 1);
    const double cell_height = (extent.maxy - extent.miny) / (band.band_height - 1);
    const VL_ERROR_CODE status = VLS_get_block_extent(
        &extent, band.block_origin_x, band.block_origin_y, cell_width, cell_height,
        band.tile_width, band.tile_height, &range[0], &range[1], &range[2], &range[3]);
    if (status != 0)
      return status;
    if (!(band.band_flags & DB_RASBAND_IMAGE_ORIGIN)) {
      offset[0] = range[0];
      offset[1] = range[1];
    }
  }
  if (level > 0) {
    for (int32_t i = 0; i < 4; ++i)
      range[i] = (range[i] - offset[i % 2]) >> level;
  }
  return 0;
}

// One read of the band's tiles: each tile decoded, each valid pixel handed
// to the pass.
class TilePass
{
public:
  TilePass(const VL_RASBANDINFO &band, PixelReader reader, const Raster_Bitmap *presence,
           const int64_t *range)
      : band_(band), reader_(reader), presence_(presence), first_column_(range[0]),
        first_row_(range[1])
  {
    const int64_t pixels = static_cast<int64_t>(band.tile_width) * band.tile_height;
    pixel_bytes_ = static_cast<int32_t>(
        (rasters::pixel_type_bits(band.band_types >> 16) * pixels + 7) / 8);
    mask_bytes_ = static_cast<int32_t>((pixels + 7) / 8);
    pixel_count_ = static_cast<int32_t>(pixels);
  }
  ~TilePass()
  {
    if (codec_)
      VLS_codec_end(codec_);
  }
  TilePass(const TilePass &) = delete;
  TilePass &operator=(const TilePass &) = delete;

  // Buffers and codec: 0, -12 or the codec's failure.
  VL_ERROR_CODE prepare()
  {
    try {
      decoded_.resize(static_cast<size_t>(pixel_bytes_) + mask_bytes_);
      work_.resize(decoded_.size());
    } catch (const std::bad_alloc &) {
      return -12;
    }
    return VLS_codec_init(&codec_);
  }

  // Runs `each` (value) over every valid pixel of the stored tiles.
  template <typename Each>
  VL_ERROR_CODE run(DB_INSTANCE *instance, int32_t level, const int64_t *range, Each &each)
  {
    struct Context {
      TilePass *pass;
      Each *each;
    } context{this, &each};
    const int32_t longest = 2 * static_cast<int32_t>(decoded_.size()) + 64;
    return DB_rasterband_read_tiles(
        instance, &band_, level, range, longest,
        [](void *opaque, int32_t row, int32_t column, const unsigned char *block,
           int32_t length) -> int32_t {
          auto *c = static_cast<Context *>(opaque);
          return c->pass->tile(row, column, block, length, *c->each);
        },
        &context);
  }

private:
  template <typename Each>
  int32_t tile(int32_t row, int32_t column, const unsigned char *block, int32_t length, Each &each)
  {
    if (presence_ && !VLS_raster_bitmap_test(presence_, static_cast<int32_t>(column - first_column_),
                                             static_cast<int32_t>(row - first_row_)))
      return 0;
    if (length == 0)
      return 0;
    int32_t decoded = length;
    const int32_t size = static_cast<int32_t>(decoded_.size());
    if (const VL_ERROR_CODE status =
            VLS_pixel_data_decode(codec_, block, &decoded, decoded_.data(), size, pixel_bytes_,
                                  band_.band_types, work_.data(), size);
        status != 0)
      return status;
    if (decoded != pixel_bytes_ && decoded != size)
      return -1;
    const unsigned char *validity = decoded == size ? decoded_.data() + pixel_bytes_ : nullptr;
    // 16-bit pixels, the common case, are read inline.
    switch (band_.band_types >> 16) {
    case VLS_PIXEL_TYPE_USHORT:
      each_valid<uint16_t>(validity, each);
      break;
    case VLS_PIXEL_TYPE_SHORT:
      each_valid<int16_t>(validity, each);
      break;
    default:
      each_valid<void>(validity, each);
      break;
    }
    return 0;
  }

  // Hands each valid pixel of the decoded tile to `each`: read as a T in
  // host order, or through the type's reader for T void.
  template <typename T, typename Each> void each_valid(const unsigned char *validity, Each &each)
  {
    const unsigned char *pixels = decoded_.data();
    for (int32_t i = 0; i < pixel_count_; ++i) {
      if (validity && !(validity[i >> 3] & (0x80 >> (i & 7))))
        continue;
      double value = 0;
      if constexpr (std::is_void_v<T>) {
        reader_(pixels, i, &value);
      } else {
        T pixel;
        std::memcpy(&pixel, pixels + sizeof(T) * static_cast<size_t>(i), sizeof pixel);
        value = pixel;
      }
      each(value);
    }
  }

  const VL_RASBANDINFO &band_;
  PixelReader reader_;
  const Raster_Bitmap *presence_;
  int64_t first_column_, first_row_;
  int32_t pixel_bytes_ = 0, mask_bytes_ = 0, pixel_count_ = 0;
  VLS_CODEC_STATE *codec_ = nullptr;
  std::vector<unsigned char> decoded_, work_;
};

struct PresenceMask {
  Raster_Bitmap *bitmap = nullptr;
  ~PresenceMask() { VLS_raster_bitmap_destroy(bitmap, 1); }
};

// A histogram of num_bins counts into the record: 0 or -12.
VL_ERROR_CODE allocate_histogram(VL_RASSTATS *stats)
{
  stats->histogram = static_cast<double *>(std::calloc(stats->num_bins, sizeof(double)));
  return stats->histogram ? 0 : -12;
}

VL_ERROR_CODE check_request(const VL_RASSTATS &stats)
{
  if (stats.histogram)
    return -1;
  if (stats.bin_function == rasters::kBinAutomatic)
    return 0;
  if (stats.num_bins < 1 || (stats.bin_function == rasters::kBinExplicit && stats.num_bins > 1 &&
                             !stats.bin_table))
    return -66;
  return 0;
}

} // namespace

VL_ERROR_CODE rasterband_compute_stats(Server_Connection *conn, VL_RASBANDINFO *band)
{
  VL_RASSTATS *stats = band->statistics;
  if (!stats || band->tile_width < 1 || band->tile_height < 1 || band->band_width < 1 ||
      band->band_height < 1)
    return -66;
  if (const VL_ERROR_CODE status = check_request(*stats); status != 0)
    return status;
  const int32_t pixel_type = band->band_types >> 16;
  if (((band->band_types >> 10) & 0x3F) > kLargestCompression)
    return kBadCompression;
  const PixelReader reader = reader_of(pixel_type);
  if (!reader)
    return -66;
  const int32_t level = requested_level(*band, *stats);
  int64_t range[4], offset[2];
  if (const VL_ERROR_CODE status = tile_range(*band, level, range, offset); status != 0)
    return status;
  PresenceMask presence;
  if (level == 0) {
    int32_t width = 0, height = 0;
    if (const VL_ERROR_CODE status =
            DB_rasterband_get_bitmap_mask(conn->dbms, band, &presence.bitmap, &width, &height);
        status != 0)
      return status;
  }
  TilePass pass(*band, reader, presence.bitmap, range);
  if (const VL_ERROR_CODE status = pass.prepare(); status != 0)
    return status;

  // First pass: types of at most 16 bits count each value, from which the
  // figures and the histogram follow without a second pass; wider types sum
  // their values.
  PixelSums sums;
  const bool small = rasters::is_small_type(pixel_type);
  const bool sixteen = pixel_type == VLS_PIXEL_TYPE_USHORT || pixel_type == VLS_PIXEL_TYPE_SHORT;
  const double lowest = pixel_type == VLS_PIXEL_TYPE_SHORT ? -32768.0 : 0.0;
  std::vector<int64_t> counts;
  try {
    counts.assign(small ? 256 : sixteen ? kUshortValues : 0, 0);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  const bool counted = small || sixteen;
  const double counted_from = small && pixel_type == VLS_PIXEL_TYPE_CHAR ? -128.0 : lowest;
  auto first = [&](double value) {
    if (counted)
      ++counts[static_cast<size_t>(value - counted_from)];
    else
      sums.add(value);
  };
  if (const VL_ERROR_CODE status = pass.run(conn->dbms, level, range, first); status != 0)
    return status;
  for (size_t i = 0; i < counts.size(); ++i)
    sums.add(counted_from + static_cast<double>(i), counts[i]);
  if (sums.count == 0) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "rasterband_alter: statistics not available if pixel count is 0.\n");
    return kNoValidPixel;
  }
  rasters::finish_figures(sums, stats);

  if (small) {
    stats->bin_function = rasters::kBinPerValue;
    stats->num_bins = 1 << rasters::pixel_type_bits(pixel_type);
  } else {
    rasters::choose_layout(pixel_type, stats);
  }
  if (const VL_ERROR_CODE status = allocate_histogram(stats); status != 0)
    return status;
  double *histogram = stats->histogram;
  if (small) {
    for (size_t i = 0; i < counts.size(); ++i)
      histogram[rasters::small_type_bin(pixel_type, counted_from + static_cast<double>(i))] +=
          static_cast<double>(counts[i]);
    return 0;
  }
  if (sixteen) {
    for (int32_t i = 0; i < kUshortValues; ++i) {
      if (counts[i] == 0)
        continue;
      if (const int32_t bin = rasters::histogram_bin(*stats, lowest + i); bin >= 0)
        histogram[bin] += static_cast<double>(counts[i]);
    }
    return 0;
  }
  auto second = [&](double value) {
    if (const int32_t bin = rasters::histogram_bin(*stats, value); bin >= 0)
      histogram[bin] += 1;
  };
  return pass.run(conn->dbms, level, range, second);
}

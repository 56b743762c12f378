// A mosaic into a stored raster: the image placed in the bands' grid and
// the bands grown, incoming tiles merged over stored ones tile by tile,
// and the block mask grown over both images.
#include "streams/raster_load/raster_mosaic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "schema/rasters.h"
#include "streams/raster_load/pyramid_save.h"
#include "streams/raster_load/raster_wire.h"
#include "streams/raster_load/tile_merge.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtile_fetch.h"
#include "vlm_dbtiles.h"
#include "vlm_record_checks.h"

namespace
{

using raster_wire::extent_valid;
using raster_wire::kLengthBytes;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kMosaicRefused = -303;
constexpr VL_ERROR_CODE kBadMask = -304;
constexpr int32_t kColormapFlag = 0x2000;

bool fits_int32(int64_t v)
{
  return v >= INT32_MIN && v <= INT32_MAX;
}

// An all-set or all-clear bitmap with bits of its own, or null.
Raster_Bitmap *new_bitmap(int64_t width, int64_t height, int32_t value)
{
  if (width < 1 || height < 1 || !fits_int32(width) || !fits_int32(height))
    return nullptr;
  return VLS_raster_bitmap_create(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                  nullptr, 0, value);
}

Raster_Bitmap *copy_of(const Raster_Bitmap *source)
{
  Raster_Bitmap *copy = VLS_raster_bitmap_create(source->width, source->height, nullptr, 0, 0);
  if (copy)
    VLS_raster_bitmap_copy(copy, source, 0, 0);
  return copy;
}

bool mask_may_be_kept(int64_t width, int64_t height)
{
  return width >= 1 && height >= 1 && fits_int32(width) && fits_int32(height) &&
         VLS_raster_bitmap_get_encoded_length(
             static_cast<int32_t>(width), static_cast<int32_t>(height)) <= DB_BAND_MASK_MAX_BYTES;
}

} // namespace

Raster_Mosaic::~Raster_Mosaic()
{
  VLS_raster_bitmap_destroy(mask_, 1);
  if (codec_)
    VLS_codec_end(codec_);
}

VL_ERROR_CODE Raster_Mosaic::prepare(Server_Connection *conn, const VL_RASTERATTR &a,
                                     bool has_coordref, SV_RASTER_UPDATE *update)
{
  update->partial = 1;
  if (!has_coordref || update->old_count < 1 || update->old_count != a.num_bands ||
      a.colormap_length > 0)
    return kMosaicRefused;
  const VL_RASBANDINFO &s = update->old_bands[0];
  if (VL_PIXEL_TYPE_CODE(s.band_types) != a.pixel_type || (s.band_flags & kColormapFlag) ||
      s.band_width < 2 || s.band_height < 2 || a.band_width < 2 || a.band_height < 2 ||
      !extent_valid(s.extent) || !extent_valid(a.extent) || s.tile_width < 1 || s.tile_height < 1)
    return kMosaicRefused;
  const double cw = (s.extent.maxx - s.extent.minx) / (s.band_width - 1);
  const double ch = (s.extent.maxy - s.extent.miny) / (s.band_height - 1);
  const double new_cw = (a.extent.maxx - a.extent.minx) / (a.band_width - 1);
  const double new_ch = (a.extent.maxy - a.extent.miny) / (a.band_height - 1);
  if (!VLS_cell_size_equal(cw, new_cw, s.extent.maxx) ||
      !VLS_cell_size_equal(ch, new_ch, s.extent.maxy))
    return kMosaicRefused;

  const VL_ENVELOPE joined{
      std::min(s.extent.minx, a.extent.minx), std::min(s.extent.miny, a.extent.miny),
      std::max(s.extent.maxx, a.extent.maxx), std::max(s.extent.maxy, a.extent.maxy)};
  const double columns = std::trunc((joined.maxx - joined.minx) / cw + 0.5) + 1;
  const double rows = std::trunc((joined.maxy - joined.miny) / ch + 0.5) + 1;
  if (!(columns >= 1 && columns <= INT32_MAX && rows >= 1 && rows <= INT32_MAX))
    return kMosaicRefused;
  int64_t *sr = stored_range_, *nr = new_range_;
  VL_ERROR_CODE status =
      VLS_get_block_extent(&s.extent, s.block_origin_x, s.block_origin_y, cw, ch, s.tile_width,
                           s.tile_height, &sr[0], &sr[1], &sr[2], &sr[3]);
  if (status == 0)
    status = VLS_get_block_extent(&a.extent, s.block_origin_x, s.block_origin_y, cw, ch,
                                  s.tile_width, s.tile_height, &nr[0], &nr[1], &nr[2], &nr[3]);
  if (status != 0)
    return status;
  for (int i = 0; i < 4; ++i)
    if (!fits_int32(sr[i]) || !fits_int32(nr[i]))
      return kMosaicRefused;
  overlap_ = !(nr[2] < sr[0] || nr[0] > sr[2] || nr[3] < sr[1] || nr[1] > sr[3]);
  union_range_[0] = std::min(sr[0], nr[0]);
  union_range_[1] = std::min(sr[1], nr[1]);
  union_range_[2] = std::max(sr[2], nr[2]);
  union_range_[3] = std::max(sr[3], nr[3]);
  const bool keeps_grid = (s.band_flags & SV_BAND_IMAGE_ORIGIN) &&
                          VLS_lfloat_compare(a.extent.minx, s.block_origin_x) >= 0 &&
                          VLS_lfloat_compare(a.extent.maxy, s.block_origin_y) <= 0;
  const int64_t base_column = keeps_grid ? 0 : std::min(sr[0], nr[0]);
  const int64_t base_row = keeps_grid ? 0 : std::min(sr[1], nr[1]);
  update->level1_range[0] = (nr[0] - base_column) >> 1;
  update->level1_range[1] = (nr[1] - base_row) >> 1;
  update->level1_range[2] = (nr[2] - base_column) >> 1;
  update->level1_range[3] = (nr[3] - base_row) >> 1;
  std::memcpy(update->new_range, nr, sizeof update->new_range);

  // The stored mask, or all tiles of the stored range when none is kept.
  int32_t width = 0, height = 0;
  if (DB_rasterband_get_bitmap_mask(conn->dbms, &s, &mask_, &width, &height) != 0)
    return kBadMask;
  update->old_mask_stored = mask_ != nullptr;
  if (!mask_ && mask_may_be_kept(sr[2] - sr[0] + 1, sr[3] - sr[1] + 1) &&
      !(mask_ = new_bitmap(sr[2] - sr[0] + 1, sr[3] - sr[1] + 1, 1)))
    return kBadMask;
  if (mask_ && !(update->old_mask = copy_of(mask_)))
    return kNoMemory;
  update->mask_column = static_cast<int32_t>(sr[0]);
  update->mask_row = static_cast<int32_t>(sr[1]);

  update->first_level = INT32_MAX;
  for (int32_t i = 0; i < update->old_count; ++i) {
    const VL_RASBANDINFO &stored = update->old_bands[i];
    VL_RASBANDINFO band = stored;
    band.statistics = nullptr;
    band.colormap = nullptr;
    band.transforms = nullptr;
    band.metadata = nullptr;
    band.band_width = static_cast<int32_t>(columns);
    band.band_height = static_cast<int32_t>(rows);
    band.extent = joined;
    if (!keeps_grid)
      band.band_flags &= ~SV_BAND_IMAGE_ORIGIN;
    int32_t first = 1;
    if ((status = S_rasterband_save_pyramid(conn->dbms, &stored, &band, 1, sr, nr, &first,
                                            &conn->error_log)) != 0 ||
        (status = rasterband_alter(conn, &band, SV_BAND_BLOCK{}, SV_BAND_BLOCK{}, SV_BAND_BLOCK{},
                                   SV_BAND_BLOCK{}, nullptr)) != 0)
      return status;
    update->first_level = std::min(update->first_level, first);
  }

  mode_ = a.mosaic_mode;
  pixel_word_ = s.band_types;
  quality_ = static_cast<int16_t>(a.compression >> 16);
  tile_width_ = s.tile_width;
  tile_height_ = s.tile_height;
  const int64_t pixels = static_cast<int64_t>(tile_width_) * tile_height_;
  const int64_t pixel_bytes = (pixels * VL_PIXEL_BITS(pixel_word_) + 7) / 8;
  const int64_t mask_bytes = (pixels + 7) / 8;
  const int64_t room =
      static_cast<int64_t>(std::trunc((pixel_bytes + mask_bytes) * 1.001 + 12.5)) + 20;
  if (room > INT32_MAX / 4)
    return kMosaicRefused;
  pixel_bytes_ = static_cast<int32_t>(pixel_bytes);
  mask_bytes_ = static_cast<int32_t>(mask_bytes);
  try {
    stored_.assign(static_cast<size_t>(room), 0);
    incoming_.assign(static_cast<size_t>(room), 0);
    work_.assign(static_cast<size_t>(room) + kLengthBytes, 0);
  } catch (const std::bad_alloc &) {
    return kNoMemory;
  }
  return VLS_codec_init(&codec_) == 0 ? 0 : kNoMemory;
}

bool Raster_Mosaic::stored_tile_exists(int64_t column, int64_t row) const
{
  const int64_t *sr = stored_range_;
  if (column < sr[0] || column > sr[2] || row < sr[1] || row > sr[3])
    return false;
  return !mask_ || VLS_raster_bitmap_test(mask_, static_cast<int32_t>(column - sr[0]),
                                          static_cast<int32_t>(row - sr[1])) != 0;
}

void Raster_Mosaic::forget_tile(int64_t column, int64_t row)
{
  if (mask_)
    VLS_raster_bitmap_set(mask_, static_cast<int32_t>(column - stored_range_[0]),
                          static_cast<int32_t>(row - stored_range_[1]), 0);
}

VL_ERROR_CODE Raster_Mosaic::put(DB_STREAM *stream, int32_t band_id, int32_t row, int32_t column,
                                 unsigned char *room, int32_t length)
{
  return DB_execute_insert_tile(stream, band_id, row, column, 0, room, length);
}

VL_ERROR_CODE Raster_Mosaic::store(DB_STREAM *stream, int32_t band_id, int32_t row, int32_t column,
                                   const unsigned char *data, int32_t length, unsigned char *room)
{
  if (!overlap_ || !stored_tile_exists(column, row))
    return mode_ == SV_MOSAIC_CLIP ? 0 : put(stream, band_id, row, column, room, length);
  const unsigned char *stored = nullptr;
  int32_t stored_length = pixel_bytes_ + mask_bytes_;
  VL_ERROR_CODE status =
      DB_stream_fetch_pixel_data(stream, band_id, 0, row, column, &stored, &stored_length);
  if (status != 0)
    return status;
  if (!stored || stored_length == 0) {
    forget_tile(column, row);
    return mode_ == SV_MOSAIC_CLIP ? 0 : put(stream, band_id, row, column, room, length);
  }
  if (mode_ == SV_MOSAIC_CLIP && length == 0)
    return DB_stream_save_conflict_tile(stream, band_id, 0, row, column);
  const auto size = static_cast<int32_t>(stored_.size());
  if ((status = VLS_pixel_data_decode(codec_, stored, &stored_length, stored_.data(), size,
                                      pixel_bytes_, pixel_word_, work_.data(), size)) != 0)
    return status;
  int32_t incoming_length = length;
  if ((status = VLS_pixel_data_decode(codec_, data, &incoming_length, incoming_.data(), size,
                                      pixel_bytes_, pixel_word_, work_.data(), size)) != 0)
    return status;
  if (mode_ == SV_MOSAIC_CLIP && incoming_length == pixel_bytes_)
    return 0; // every pixel valid: the stored tile stays as it is
  if ((status = S_merge_tile(mode_, VL_PIXEL_BITS(pixel_word_), tile_width_, tile_height_,
                             stored_.data(), stored_length, incoming_.data(), &incoming_length,
                             nullptr)) != 0)
    return status;
  if ((status = DB_stream_save_conflict_tile(stream, band_id, 0, row, column)) != 0)
    return status;
  if (incoming_length == 0)
    return 0; // nothing left: the tile goes at commit
  if ((status = VLS_pixel_data_encode(codec_, incoming_.data(), &incoming_length, pixel_bytes_,
                                      pixel_word_, quality_, tile_width_, tile_height_,
                                      work_.data(), size)) != 0)
    return status;
  std::memcpy(work_.data() + kLengthBytes, incoming_.data(), static_cast<size_t>(incoming_length));
  return put(stream, band_id, row, column, work_.data(), incoming_length);
}

VL_ERROR_CODE Raster_Mosaic::finish(Server_Connection *conn, const VL_RASBANDINFO *bands,
                                    int32_t count, SV_RASTER_UPDATE *update)
{
  const int64_t *ur = union_range_, *sr = stored_range_, *nr = new_range_;
  Raster_Bitmap *grown = nullptr;
  if (mask_may_be_kept(ur[2] - ur[0] + 1, ur[3] - ur[1] + 1)) {
    if (!(grown = new_bitmap(ur[2] - ur[0] + 1, ur[3] - ur[1] + 1, 0)))
      return kBadMask;
    if (mask_) {
      VLS_raster_bitmap_copy(grown, mask_, static_cast<int32_t>(sr[0] - ur[0]),
                             static_cast<int32_t>(sr[1] - ur[1]));
    } else {
      const int64_t stored[4] = {sr[0] - ur[0], sr[1] - ur[1], sr[2] - ur[0], sr[3] - ur[1]};
      VLS_raster_bitmap_set_range(grown, stored, 1);
    }
    const int64_t loaded[4] = {nr[0] - ur[0], nr[1] - ur[1], nr[2] - ur[0], nr[3] - ur[1]};
    VLS_raster_bitmap_set_range(grown, loaded, 1);
    if (VLS_raster_bitmap_is_full(grown)) {
      VLS_raster_bitmap_destroy(grown, 1);
      grown = nullptr;
    }
  }
  VL_ERROR_CODE status = 0;
  for (int32_t i = 0; i < count && status == 0; ++i)
    status = DB_rasterband_set_bitmap_mask(conn->dbms, &bands[i], grown);
  VLS_raster_bitmap_destroy(grown, 1);
  update->mask_updated = 1;
  return status;
}

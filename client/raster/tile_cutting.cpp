// The program's image cut into rows of tiles: blocks of scanlines taken
// from the data callback and spread over the slots of one tile row, each
// slot's validity mask and tile record; in import mode the callback's own
// tiles placed in the band's grid.
#include "vlm_errlog.h"
#include "vlm_raster_load.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE failed = -1;
constexpr VL_ERROR_CODE end_of_data = -4;
constexpr int32_t absolute_blocks = 0x800;

bool block_has_bytes(const Raster_Load_State &s)
{
  return (s.position * s.bits_per_pixel + 7) / 8 < s.data_length;
}

unsigned char *slot(const Raster_Load_State &s, int32_t column)
{
  return s.tile_row + static_cast<int64_t>(column) * s.tile_bytes;
}

int32_t piece_width(const Raster_Load_State &s, int32_t column)
{
  if (s.tiles_across == 1)
    return (s.x_remainder > 0 ? s.x_remainder : s.tile_width) - s.x_offset;
  if (column == s.tiles_across - 1 && s.x_remainder > 0)
    return s.x_remainder;
  if (column == 0)
    return s.tile_width - s.x_offset;
  return s.tile_width;
}

// The next piece of the current scanline into its tile column's slot.
VL_ERROR_CODE cut_piece(Raster_Load_State &s, const VL_RASTERATTR &attribute)
{
  const int32_t column = s.tile_column;
  const int64_t index = static_cast<int64_t>(s.pixel_row % s.tile_height) * s.tile_width +
                        (column == 0 ? s.x_offset : 0);
  const int32_t width = piece_width(s, column);
  unsigned char *target = slot(s, column);
  if (const VL_ERROR_CODE status =
          VLS_copy_pixels(target, index, s.pixel_data, s.position, width, s.bits_per_pixel);
      status != 0)
    return status;
  if (attribute.mask_mode != 0)
    VLS_copy_mask_bits(target + s.data_bytes, index, s.mask, s.position, width);
  s.position += width;
  if (++s.tile_column == s.tiles_across) {
    s.tile_column = 0;
    ++s.pixel_row;
  }
  return 0;
}

bool tile_row_complete(const Raster_Load_State &s)
{
  return s.tile_column == 0 &&
         (s.pixel_row % s.tile_height == 0 || s.pixel_row >= s.image_height + s.y_offset);
}

// Valid rectangle, record and data length of the tile in slot t.
void finish_tile(Raster_Load_State &s, const VL_RASTERATTR &attribute, int32_t t,
                 VL_RASTILEINFO &tile)
{
  unsigned char *data = slot(s, t);
  VLS_raster_bitmap_set_buffer(s.bitmap, data + s.data_bytes, s.mask_bytes);
  int64_t rectangle[4] = {0, 0, s.tile_width - 1, s.tile_height - 1};
  bool partial = false;
  auto narrow = [&](int64_t &edge, int64_t value) {
    partial = partial || edge != value;
    edge = value;
  };
  if (s.tile_row_nbr == 0)
    narrow(rectangle[1], s.y_offset);
  if (s.tile_row_nbr == s.tiles_down - 1 && s.y_remainder > 0)
    narrow(rectangle[3], s.y_remainder - 1);
  if (t == 0)
    narrow(rectangle[0], s.x_offset);
  if (t == s.tiles_across - 1 && s.x_remainder > 0)
    narrow(rectangle[2], s.x_remainder - 1);
  if (attribute.mask_mode == 0 && partial)
    VLS_raster_bitmap_set_range(s.bitmap, rectangle, 1);

  std::memcpy(tile.tag, "TiE", 4);
  const bool has_band = s.band_index < s.band_count;
  tile.rasterband_id = has_band ? s.bands[s.band_index].band_id : 0;
  tile.band_types = has_band ? static_cast<uint32_t>(s.bands[s.band_index].band_types) : 0;
  tile.row = s.tile_row_nbr + s.first_tile_row;
  tile.column = t + s.first_tile_column;
  tile.level = 0;
  tile.pixel_data = data;
  tile.data_length = s.data_bytes;
  tile.num_pixels = s.tile_width * s.tile_height;
  if (attribute.mask_mode == 0) {
    if (partial)
      tile.data_length += s.mask_bytes; // its mask travels with it
  } else if (VLS_raster_bitmap_is_empty(s.bitmap)) {
    tile.data_length = 0;
  } else if (!VLS_raster_bitmap_is_full(s.bitmap)) {
    tile.data_length += s.mask_bytes;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_raster_load_read_scanlines(Raster_Load_State *state,
                                                        const VL_RASTERATTR *attribute)
{
  Raster_Load_State &s = *state;
  void *data = nullptr;
  void *mask = nullptr;
  int32_t length = 0;
  int32_t mask_length = 0;
  const int32_t result =
      attribute->callback(attribute->callback_data, &data, &length, &mask, &mask_length);
  if (result != 0) {
    VLS_print_debug(stderr, "Error in user callback function: %d.\n", result);
    return failed;
  }
  if (length < 1)
    return end_of_data;
  const int64_t scanline = (static_cast<int64_t>(s.image_width) * s.bits_per_pixel + 7) / 8;
  if (data == nullptr || length % scanline != 0) {
    VLS_print_debug(stderr, "Expecting pixel data by scanlines.\n");
    return failed;
  }
  if (s.bits_per_pixel < 8 && length != scanline) {
    VLS_print_debug(stderr, "Expecting pixel data by scanline.\n");
    return failed;
  }
  if (attribute->mask_mode != 0) {
    if (mask == nullptr || mask_length < 1) {
      VLS_print_debug(stderr, "Expecting image mask.\n");
      return failed;
    }
    const int64_t expected = s.bits_per_pixel < 8
                                 ? (static_cast<int64_t>(s.image_width) + 7) / 8
                                 : (static_cast<int64_t>(length) * 8 / s.bits_per_pixel + 7) / 8;
    if (mask_length != expected) {
      VLS_print_debug(stderr, "Invalid mask length.\n");
      return failed;
    }
  }
  s.pixel_data = static_cast<unsigned char *>(data);
  s.data_length = length;
  s.mask = static_cast<unsigned char *>(mask);
  s.mask_length = mask_length;
  s.has_block = 1;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_raster_load_read_tiles(Raster_Load_State *state,
                                                    const VL_RASTERATTR *attribute,
                                                    VL_RASTILEINFO *tiles, int32_t *count)
{
  Raster_Load_State &s = *state;
  *count = 0;
  VL_RASTILEINFO *given = nullptr;
  int32_t n = 0;
  const int32_t result = attribute->callback(
      attribute->callback_data, reinterpret_cast<void **>(&given), &n, nullptr, nullptr);
  if (result != 0) {
    std::fprintf(stderr, "User callback function error: %d\n", result);
    return failed;
  }
  if (n > s.tiles_across) {
    VLS_print_debug(stderr, "Too many tiles.\n");
    return failed;
  }
  if (n < 1)
    return 0;
  if (given == nullptr)
    return failed;
  for (int32_t i = 0; i < n; ++i) {
    const VL_RASTILEINFO &from = given[i];
    if (from.rasterband_id < 0 || from.rasterband_id >= s.band_count) {
      VLS_print_debug(stderr, "Invalid band index: %d.\n", from.rasterband_id);
      return failed;
    }
    const VL_RASBANDINFO &band = s.bands[from.rasterband_id];
    VL_RASTILEINFO &tile = tiles[i];
    std::memcpy(tile.tag, "TiE", 4);
    tile.rasterband_id = band.band_id;
    tile.band_types = from.band_types;
    tile.level = from.level;
    tile.pixel_data = from.pixel_data;
    tile.data_length = from.data_length;
    tile.num_pixels = from.num_pixels;
    tile.row = from.row;
    tile.column = from.column;
    if (from.level <= 0 || (band.band_flags & absolute_blocks) != 0) {
      const int32_t shift = from.level > 0 ? from.level : 0;
      tile.row += shift < 32 ? s.first_tile_row >> shift : (s.first_tile_row < 0 ? -1 : 0);
      tile.column += shift < 32 ? s.first_tile_column >> shift : (s.first_tile_column < 0 ? -1 : 0);
    }
  }
  *count = n;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_raster_load_next_tile_row(Raster_Load_State *state,
                                                       const VL_RASTERATTR *attribute,
                                                       VL_RASTILEINFO *tiles, int32_t *count)
{
  Raster_Load_State &s = *state;
  *count = 0;
  std::memset(s.tile_row, attribute->mosaic_mode == 2 ? 0xFF : 0,
              static_cast<size_t>(s.buffer_size));
  if (attribute->import_mode != 0)
    return VLS_raster_load_read_tiles(state, attribute, tiles, count);

  if (s.has_block == 0) {
    s.position = 0;
    const VL_ERROR_CODE status = VLS_raster_load_read_scanlines(state, attribute);
    if (status != 0)
      return status == end_of_data ? 0 : status;
  }
  do {
    if (!block_has_bytes(s) && s.position % s.image_width == 0) {
      s.position = 0;
      const VL_ERROR_CODE status = VLS_raster_load_read_scanlines(state, attribute);
      if (status != 0) {
        s.has_block = 0; // the unfinished tile row is dropped
        return status == end_of_data ? 0 : status;
      }
    }
    if (const VL_ERROR_CODE status = cut_piece(s, *attribute); status != 0)
      return status;
  } while (!tile_row_complete(s));

  for (int32_t t = 0; t < s.tiles_across; ++t)
    finish_tile(s, *attribute, t, tiles[t]);
  *count = s.tiles_across;
  if (++s.tile_row_nbr == s.tiles_down) {
    s.tile_row_nbr = 0;
    s.pixel_row = s.y_offset;
    if (s.band_index < s.band_count)
      ++s.band_index;
  }
  if (!block_has_bytes(s)) {
    s.has_block = 0;
    s.position = 0;
  }
  return 0;
}

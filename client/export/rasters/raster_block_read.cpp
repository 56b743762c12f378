// The raster block of an export record read back: its header, bands and
// colour maps into a raster attribute, then its tiles, either all at once
// for their statistics or a row at a time for the raster loader. Every
// count and length from the file is bounded before it sizes memory or a
// loop.
#include "export/rasters/vlmx_rasters.h"
#include "export/volumes/vlx_volume.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_requests_api.h"
#include "vlm_raster_tile_record.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE kFailed = -1;
constexpr VL_ERROR_CODE kClientMemory = -13;
constexpr VL_ERROR_CODE kBadLength = -156;
constexpr int32_t kColormapFlag = 0x2000;
// A 32-bit image is one pixel across after 31 halvings.
constexpr int32_t kMaxLevel = 31;
constexpr int32_t kMaxBands = 1024;
constexpr int32_t kMaxTilesAcross = 1 << 20;
constexpr int64_t kMaxTilePixels = int64_t{1} << 26;
constexpr int64_t kMaxRowBuffer = int64_t{1} << 28;
constexpr int32_t kMaxColormapEntries = 65536;
constexpr uint32_t kNameMaximum = 64;

XDRBUF *stream_of(VL_VLMXINFO *handle)
{
  XDRBUF *stream = nullptr;
  if (handle->volinfo == nullptr || VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream) != 0)
    return nullptr;
  return stream;
}

bool read_long(XDRBUF *stream, int32_t *value)
{
  return XDRBUF_long(stream, value) != 0;
}

bool read_double(XDRBUF *stream, double *value)
{
  return XDRBUF_double(stream, value) != 0;
}

// A string of at most 64 characters into a field of 64 bytes, ended
// inside it when shorter.
bool read_name(XDRBUF *stream, char (&field)[64])
{
  char text[kNameMaximum + 1] = {};
  char *cursor = text;
  if (!XDRBUF_string(stream, &cursor, kNameMaximum))
    return false;
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text, strnlen(text, sizeof field));
  return true;
}

VLMX_RASTER_STATE *state_of(VL_VLMXINFO *handle)
{
  if (handle->raster_state == nullptr)
    handle->raster_state =
        static_cast<VLMX_RASTER_STATE *>(std::calloc(1, sizeof(VLMX_RASTER_STATE)));
  return handle->raster_state;
}

// Room for the tile counts of `levels` levels.
VL_ERROR_CODE size_levels(VLMX_RASTER_STATE *state, int32_t levels)
{
  if (state->level_capacity >= levels)
    return 0;
  auto *block = static_cast<int32_t *>(std::calloc(2 * static_cast<size_t>(levels), 4));
  if (block == nullptr)
    return kClientMemory;
  std::free(state->tiles_across);
  state->tiles_across = block;
  state->tiles_down = block + levels;
  state->level_capacity = levels;
  return 0;
}

// One tile's buffer: its pixels at the raster's depth, then its mask.
VL_ERROR_CODE tile_bytes_of(const VL_RASTERATTR *attr, int32_t *bytes, int32_t *pixels)
{
  const int64_t count = int64_t{attr->tile_width} * attr->tile_height;
  if (attr->tile_width < 1 || attr->tile_height < 1 || count > kMaxTilePixels ||
      VLS_pixel_type_is_valid(attr->pixel_type) == 0)
    return kBadLength;
  const int64_t bits = attr->pixel_type >> 3;
  *bytes = static_cast<int32_t>((count * bits + 7) / 8 + (count + 7) / 8);
  *pixels = static_cast<int32_t>(count);
  return 0;
}

VL_ERROR_CODE read_colormap(XDRBUF *stream, VL_RASBANDINFO *band)
{
  int32_t type = 0, data_type = 0, entries = 0, size = 0;
  if (!read_long(stream, &type) || !read_long(stream, &data_type) || !read_long(stream, &entries) ||
      !read_long(stream, &size))
    return kFailed;
  const int32_t wide = data_type == 1 ? 2 : 1;
  if (entries < 1 || entries > kMaxColormapEntries || size != (type == 2 ? 4 : 3) * entries * wide)
    return kBadLength;
  std::vector<char> bytes(static_cast<size_t>(size));
  if (!XDRBUF_opaque(stream, bytes.data(), static_cast<uint32_t>(size)))
    return kFailed;
  const int32_t status = VLS_rasbandinfo_set_colormap(
      band, type, wide == 2 ? VLS_COLORMAP_SHORT : VLS_COLORMAP_BYTE, entries, bytes.data());
  return status == 0 ? 0 : kBadLength;
}

// A band list of exactly `count` new records: a list sized for another
// count would be given back with the wrong size.
VL_ERROR_CODE fresh_bands(VL_RASTERATTR *attr, int32_t count)
{
  if (attr->num_bands == count && attr->band_list != nullptr) {
    for (int32_t i = 0; i < count; ++i) {
      VLS_rasbandinfo_release_attachments(attr->band_list[i]);
      std::memset(attr->band_list[i], 0, sizeof(VL_RASBANDINFO));
      VLS_initialize_rasbandinfo(attr->band_list[i]);
    }
    return 0;
  }
  VL_rasterband_free_info_list_API(attr->num_bands, attr->band_list);
  attr->band_list = nullptr;
  attr->num_bands = 0;
  if (const VL_ERROR_CODE status = VLS_rasterband_alloc(count, &attr->band_list); status != 0)
    return status;
  attr->num_bands = count;
  return 0;
}

// One tile into `tile`, whose data_length gives its buffer's room on
// entry and the tile's length after.
VL_ERROR_CODE read_tile(XDRBUF *stream, VL_RASTILEINFO *tile)
{
  int32_t length = 0;
  if (!read_long(stream, &length))
    return kFailed;
  if (length < 0 || length > tile->data_length)
    return kBadLength;
  if (length > 0 && !XDRBUF_opaque(stream, reinterpret_cast<char *>(tile->pixel_data),
                                   static_cast<uint32_t>(length)))
    return kFailed;
  tile->data_length = length;
  return 0;
}

// The tiles of every stored level read for their statistics only.
VL_ERROR_CODE gather_statistics(VL_VLMXINFO *handle, XDRBUF *stream, VL_RASTERATTR *attr)
{
  VLMX_RASTER_STATE *state = handle->raster_state;
  int32_t bytes = 0, pixels = 0;
  if (const VL_ERROR_CODE status = tile_bytes_of(attr, &bytes, &pixels); status != 0)
    return status;
  std::vector<unsigned char> buffer(static_cast<size_t>(bytes));
  for (int32_t level = 0; level <= state->max_level; ++level) {
    const int64_t count =
        int64_t{attr->num_bands} * state->tiles_across[level] * state->tiles_down[level];
    for (int64_t i = 0; i < count; ++i) {
      VL_RASTILEINFO tile{};
      tile.pixel_data = buffer.data();
      tile.data_length = bytes;
      if (const VL_ERROR_CODE status = read_tile(stream, &tile); status != 0)
        return status;
      if (const VL_ERROR_CODE status = VLS_rasattrstats_update_tileinfo(&state->stats, &tile);
          status != 0)
        return status;
    }
  }
  return VLS_rasattrstats_calculate(&state->stats);
}

} // namespace

extern "C" bool_t VLXVOL_xdr_RASTERBAND(XDRBUF *stream, VL_RASBANDINFO *band)
{
  if (stream == nullptr || band == nullptr)
    return FALSE;
  if (XDRBUF_is_encode(stream))
    return VLS_vlmxfile_encode_rasterband(stream, band);
  if (!XDRBUF_is_decode(stream))
    return FALSE;
  band->statistics = nullptr;
  band->colormap = nullptr;
  band->transforms = nullptr;
  band->metadata = nullptr;
  band->update_mask = 0;
  return read_long(stream, &band->band_id) && read_long(stream, &band->sequence_nbr) &&
         read_long(stream, &band->cdate) && read_long(stream, &band->mdate) &&
         read_long(stream, &band->band_flags) && read_long(stream, &band->band_types) &&
         read_long(stream, &band->band_width) && read_long(stream, &band->band_height) &&
         read_long(stream, &band->tile_width) && read_long(stream, &band->tile_height) &&
         read_double(stream, &band->block_origin_x) && read_double(stream, &band->block_origin_y) &&
         read_long(stream, &band->raster_id) && read_long(stream, &band->rastercolumn_id) &&
         read_double(stream, &band->extent.minx) && read_double(stream, &band->extent.miny) &&
         read_double(stream, &band->extent.maxx) && read_double(stream, &band->extent.maxy) &&
         read_name(stream, band->band_name);
}

extern "C" bool_t VLXVOL_xdr_RASTERTILE(XDRBUF *stream, VL_RASTILEINFO *tile)
{
  if (stream == nullptr || tile == nullptr)
    return FALSE;
  if (XDRBUF_is_encode(stream))
    return VLS_vlmxfile_encode_rastertile(stream, tile);
  if (!XDRBUF_is_decode(stream))
    return FALSE;
  return read_tile(stream, tile) == 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_read_rasterattr(VL_VLMXINFO *handle, VL_RASTERATTR *attr)
{
  XDRBUF *stream = stream_of(handle);
  if (stream == nullptr || !XDRBUF_is_decode(stream))
    return kFailed;
  if (const VL_ERROR_CODE status = VLS_rasterattr_ok(attr); status != 0)
    return status;
  VLMX_RASTER_STATE *state = state_of(handle);
  if (state == nullptr)
    return kClientMemory;
  const int32_t release = handle->image.release;
  int32_t levels_stored = 0;
  if (release > 90001 && !read_long(stream, &levels_stored))
    return kFailed;
  if (levels_stored < 0 || levels_stored > kMaxLevel)
    return kBadLength;
  state->max_level = levels_stored;
  if (const VL_ERROR_CODE status = size_levels(state, levels_stored + 1); status != 0)
    return status;

  int32_t raster_id = 0;
  VL_RASTERINFO raster{};
  if (!read_long(stream, &raster_id) || !read_name(stream, raster.description))
    return kFailed;
  for (int32_t level = 0; level <= levels_stored; ++level) {
    int32_t &across = state->tiles_across[level];
    int32_t &down = state->tiles_down[level];
    if (!read_long(stream, &across) || !read_long(stream, &down))
      return kFailed;
    if (across < 0 || down < 0 || across > kMaxTilesAcross || down > kMaxTilesAcross)
      return kBadLength;
  }
  int32_t first_flags = 0, first_types = 0, band_count = 0;
  if (!read_long(stream, &first_flags) || !read_long(stream, &first_types) ||
      !read_long(stream, &band_count))
    return kFailed;
  if (band_count < 1 || band_count > kMaxBands)
    return kBadLength;
  for (int32_t level = 0; level <= levels_stored; ++level)
    if (int64_t{band_count} * state->tiles_across[level] * state->tiles_down[level] > INT32_MAX)
      return kBadLength;
  if (const VL_ERROR_CODE status = fresh_bands(attr, band_count); status != 0)
    return status;
  for (int32_t i = 0; i < band_count; ++i) {
    VL_RASBANDINFO *band = attr->band_list[i];
    if (!VLXVOL_xdr_RASTERBAND(stream, band))
      return kFailed;
    if (release > 90000 && (band->band_flags & kColormapFlag) != 0)
      if (const VL_ERROR_CODE status = read_colormap(stream, band); status != 0)
        return status;
  }
  attr->raster_id = raster_id;
  if (attr->raster_info != nullptr) {
    attr->raster_info->raster_id = raster_id;
    std::memcpy(attr->raster_info->description, raster.description, sizeof raster.description);
  }
  const bool older_server =
      handle->server_release.release != 0 && handle->server_release.release < 90000;
  if (const VL_ERROR_CODE status =
          VLS_rasterattr_set_info_from_rasterbands(attr, older_server ? 0 : 1);
      status != 0)
    return status;
  if (attr->raster_info != nullptr)
    attr->raster_info->rastercolumn_id = attr->rascol_id;
  if (const VL_ERROR_CODE status = VLS_rasattrstats_init(&state->stats, attr); status != 0)
    return status;
  if (state->tile_callback_mode == 0)
    return gather_statistics(handle, stream, attr);
  // A value to load as it stands: its tiles, encoded and placed, come
  // from the file through the raster data callback.
  attr->input_mode = 1;
  attr->import_mode = 1;
  attr->callback = VLS_RasterDataCallBack_func;
  attr->callback_data = handle;
  return VLS_vlmxfile_XDR_init_rasterattr_callback(handle, attr, state->tiles_across[0],
                                                   state->tiles_down[0]);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_init_rasterattr_callback(VL_VLMXINFO *handle,
                                                                   VL_RASTERATTR *attr,
                                                                   int32_t tiles_across,
                                                                   int32_t tiles_down)
{
  VLMX_RASTER_STATE *state = state_of(handle);
  if (state == nullptr)
    return kClientMemory;
  int32_t bytes = 0, pixels = 0;
  if (const VL_ERROR_CODE status = tile_bytes_of(attr, &bytes, &pixels); status != 0)
    return status;
  // A row of the widest level, so that every level's rows fit.
  int32_t row = std::max(tiles_across, 1);
  for (int32_t level = 0; level <= state->max_level && level < state->level_capacity; ++level)
    row = std::max(row, state->tiles_across[level]);
  if (int64_t{row} * bytes > kMaxRowBuffer)
    return kBadLength;
  std::free(state->row_buffer);
  std::free(state->tiles);
  state->row_buffer = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(row) * bytes));
  state->tiles =
      static_cast<VL_RASTILEINFO *>(std::calloc(static_cast<size_t>(row), sizeof(VL_RASTILEINFO)));
  if (state->row_buffer == nullptr || state->tiles == nullptr) {
    std::free(state->row_buffer);
    std::free(state->tiles);
    state->row_buffer = nullptr;
    state->tiles = nullptr;
    state->row_tiles = 0;
    return kClientMemory;
  }
  state->row_tiles = row;
  state->tile_bytes = bytes;
  state->pixels = pixels;
  state->attr = attr;
  state->started = 0;
  state->level = 0;
  state->per_band = tiles_across * tiles_down;
  state->total = attr->num_bands * state->per_band;
  state->next = 0;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_read_raster_tile(VL_VLMXINFO *handle,
                                                           VL_RASTILEINFO **tiles, int32_t *count)
{
  VLMX_RASTER_STATE *state = handle->raster_state;
  XDRBUF *stream = stream_of(handle);
  if (state == nullptr || state->attr == nullptr || state->tiles == nullptr || stream == nullptr ||
      !XDRBUF_is_decode(stream))
    return kFailed;
  VL_RASTERATTR *attr = state->attr;
  if (state->started == 0) {
    attr->refreshed = 1; // the raster record came with the block
    state->started = 1;
  }
  while (state->next >= state->total) {
    if (state->level >= state->max_level) {
      *tiles = state->tiles;
      *count = 0;
      return 0;
    }
    state->level += 1;
    state->per_band = state->tiles_across[state->level] * state->tiles_down[state->level];
    state->total = attr->num_bands * state->per_band;
    state->next = 0;
  }
  const int32_t across = state->tiles_across[state->level];
  const int32_t n = std::min(state->row_tiles, state->total - state->next);
  std::memset(state->row_buffer, 0, static_cast<size_t>(state->row_tiles) * state->tile_bytes);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = state->next + i;
    const int32_t band = k / state->per_band;
    VL_RASTILEINFO &tile = state->tiles[i];
    VLS_initialize_rastileinfo(&tile);
    tile.pixel_data = state->row_buffer + static_cast<size_t>(i) * state->tile_bytes;
    tile.data_length = state->tile_bytes;
    if (const VL_ERROR_CODE status = read_tile(stream, &tile); status != 0)
      return status;
    tile.rasterband_id = band;
    tile.band_types = static_cast<uint32_t>(attr->band_list[band]->band_types);
    tile.row = (k % state->per_band) / across;
    tile.column = (k % state->per_band) % across;
    tile.level = state->level;
    tile.num_pixels = state->pixels;
    if (const VL_ERROR_CODE status = VLS_rasattrstats_update_tileinfo(&state->stats, &tile);
        status != 0)
      return status;
  }
  state->next += n;
  *tiles = state->tiles;
  *count = n;
  return 0;
}

extern "C" int32_t VLS_RasterDataCallBack_func(void *handle, void **tiles, int32_t *count, void **,
                                               int32_t *)
{
  if (tiles == nullptr || count == nullptr)
    return -65;
  *tiles = nullptr;
  *count = 0;
  VL_RASTILEINFO *records = nullptr;
  const VL_ERROR_CODE status =
      VLS_vlmxfile_XDR_read_raster_tile(static_cast<VL_VLMXINFO *>(handle), &records, count);
  *tiles = records;
  return status;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_raster_buffer(VL_VLMXINFO *handle, VL_RASTERATTR **attr)
{
  VLMX_RASTER_STATE *state = state_of(handle);
  if (state == nullptr)
    return kClientMemory;
  if (state->rasterattr == nullptr) {
    auto *record = static_cast<VL_RASTERATTR *>(std::calloc(1, sizeof(VL_RASTERATTR)));
    if (record == nullptr)
      return kClientMemory;
    if (const VL_ERROR_CODE status = VLS_initialize_rasterattr(record, 0); status != 0) {
      std::free(record);
      return status;
    }
    state->rasterattr = record;
  }
  *attr = state->rasterattr;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_set_tile_callback_mode(VL_VLMXINFO *handle, int32_t on)
{
  VLMX_RASTER_STATE *state = state_of(handle);
  if (state == nullptr)
    return kClientMemory;
  state->tile_callback_mode = on != 0 ? 1 : 0;
  return 0;
}

extern "C" void VLS_vlmxfile_free_raster_state(VL_VLMXINFO *handle)
{
  VLMX_RASTER_STATE *state = handle->raster_state;
  if (state == nullptr)
    return;
  VL_rasterattr_free_API(state->rasterattr);
  std::free(state->tiles_across);
  std::free(state->row_buffer);
  std::free(state->tiles);
  std::free(state);
  handle->raster_state = nullptr;
}

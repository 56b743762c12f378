// The reads of a raster load's wire exchange and the checks of the
// attribute it brings, apart from any storage.
#include "streams/raster_load/raster_wire.h"

#include <cmath>
#include <new>

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr_api.h"
#include "vlm_record_checks.h"

namespace raster_wire
{
namespace
{

constexpr VL_ERROR_CODE kNetwork = -10;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInvalid = -66;
constexpr VL_ERROR_CODE kOriginRefused = -401;
constexpr VL_ERROR_CODE kOriginInvalid = -402;
constexpr VL_ERROR_CODE kEmptyBuffer = -3002;
constexpr int32_t kMaxBands = 65535;
constexpr int32_t kMaxLevel = 0x7FFF;

// Reads `length` bytes and drops them.
VL_ERROR_CODE drain(CHANLSYS *channel, int32_t length)
{
  unsigned char chunk[4096];
  while (length > 0) {
    const int32_t n = length < static_cast<int32_t>(sizeof chunk) ? length : sizeof chunk;
    if (CH_read_block(channel, chunk, n) != 0)
      return kNetwork;
    length -= n;
  }
  return 0;
}

} // namespace

VL_ERROR_CODE read_attribute(CHANLSYS *channel, int32_t *column_id, VL_RASTERATTR *attribute,
                             std::vector<unsigned char> &colormap)
{
  VL_RASTERATTR &a = *attribute;
  if (CH_read_long(channel, column_id) != 0 || CH_read_rasterattr(channel, &a) != 0)
    return kNetwork;
  a.callback = nullptr;
  a.callback_data = nullptr;
  a.colormap = nullptr;
  a.connection = nullptr;
  a.raster_info = nullptr;
  a.band_list = nullptr;
  if (a.colormap_length <= 0)
    return 0;
  if (a.colormap_length > kMaxColormap) {
    const VL_ERROR_CODE drained = drain(channel, a.colormap_length);
    return drained != 0 ? drained : kInvalid;
  }
  try {
    colormap.resize(static_cast<size_t>(a.colormap_length));
  } catch (const std::bad_alloc &) {
    const VL_ERROR_CODE drained = drain(channel, a.colormap_length);
    return drained != 0 ? drained : kNoMemory;
  }
  return CH_read_block(channel, colormap.data(), a.colormap_length) != 0 ? kNetwork : 0;
}

VL_ERROR_CODE check_sizes(const VL_RASTERATTR &a)
{
  if (a.tile_width < 1 || a.tile_height < 1 || a.band_width < 1 || a.band_height < 1 ||
      a.num_bands < 1 || a.num_bands > kMaxBands || !VLS_pixel_type_is_valid(a.pixel_type) ||
      (a.compression & 0xFFFF) > 3 || a.max_level < -1 || a.max_level > kMaxLevel ||
      a.interpolation < 0 || a.interpolation > 3)
    return kInvalid;
  // A tile with its mask, and its encoded bound, stays well inside 32 bits.
  const int64_t pixels = static_cast<int64_t>(a.tile_width) * a.tile_height;
  if (pixels > INT32_MAX / 16 || pixels * (a.pixel_type >> 3) / 8 + pixels / 8 > INT32_MAX / 32)
    return kInvalid;
  return 0;
}

VL_ERROR_CODE check_origin(const VL_RASTERATTR &a, bool has_coordref)
{
  if ((a.flags & VL_RASTERATTR_ORIGIN_SET) == 0)
    return 0;
  if (!has_coordref)
    return kOriginRefused;
  if (a.import_mode != 0 || a.band_width == 1 || a.band_height == 1)
    return 0;
  const VL_ENVELOPE &e = a.extent;
  const double ox = a.block_origin_x, oy = a.block_origin_y;
  if (!extent_valid(e) || VLS_lfloat_compare(ox, e.minx) > 0 || VLS_lfloat_compare(oy, e.maxy) < 0)
    return kOriginInvalid;
  const double cw = (e.maxx - e.minx) / (static_cast<double>(a.band_width) - 1);
  const double ch = (e.maxy - e.miny) / (static_cast<double>(a.band_height) - 1);
  const auto on_grid = [](double cell, double distance, double reference) {
    if (!(cell > 0) || !std::isfinite(distance))
      return false;
    const double cells = std::trunc(distance / cell + 0.5);
    return cells >= 1 && VLS_cell_size_equal(cell, distance / cells, reference) != 0;
  };
  if (!on_grid(cw, e.maxx - ox, e.maxx) || !on_grid(ch, oy - e.miny, e.maxy))
    return kOriginInvalid;
  return 0;
}

VL_ERROR_CODE receive_tiles(CHANLSYS *channel, RB_Buffer *buffer, std::vector<unsigned char> &room,
                            const Tile_Store &store)
{
  if (room.size() < static_cast<size_t>(RB_get_buffer_size(buffer)) + kLengthBytes)
    return kInvalid;
  for (;;) {
    RB_reset(buffer);
    if (RB_receive_buffer(buffer, channel) != 0)
      return kNetwork;
    if (VL_ERROR_CODE status = RB_get_error(buffer); status != 0)
      return status;
    const bool last = RB_is_last(buffer) != 0;
    VL_ERROR_CODE status = RB_is_empty(buffer) && !last ? kEmptyBuffer : 0;
    while (status == 0) {
      VL_RASTILEINFO tile{};
      tile.pixel_data = room.data() + kLengthBytes;
      status = RB_get_tile(buffer, &tile, 0);
      if (status == RB_BUFFER_EMPTY) {
        status = 0;
        break;
      }
      if (status == 0)
        status = store(tile, room.data());
    }
    if (last)
      return status;
    // Every buffer but the last is answered, a failure included.
    if (CH_write_long(channel, status) != 0 || CH_flush(channel) != 0)
      return kNetwork;
    if (status != 0)
      return status;
  }
}

} // namespace raster_wire

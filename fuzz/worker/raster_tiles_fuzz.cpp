// Tiles and bands a raster load reads from the client: byte 0 picks the
// routine (0 a tile merged over a stored one, 1 a pyramid tile resampled, 2
// the stored levels a load keeps), bytes 1-4 its mode or method, pixel
// depth or type, and tile size; the rest is the tiles' bytes (for a merge,
// byte 5 splits them between stored and incoming; for a resample, byte 5
// marks the missing and masked sources) or the two bands' fields. Routine
// 3 reads a load's exchange as a client sends it from byte 6 on (byte 1
// bit 0: XDR): the raster column id, the attribute with its colour map,
// its checks, then tile buffers until the last.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/peer.h"
#include "streams/raster_load/pyramid_resample.h"
#include "streams/raster_load/pyramid_save.h"
#include "streams/raster_load/raster_wire.h"
#include "streams/raster_load/tile_merge.h"
#include "vlm_pixel_codec.h"

namespace
{

constexpr int32_t kDepths[] = {1, 2, 4, 8, 12, 16, 32, 64};
constexpr int32_t kTypes[] = {VLS_PIXEL_TYPE_1BIT,
                              VLS_PIXEL_TYPE_4BIT,
                              VLS_PIXEL_TYPE_UCHAR,
                              VLS_PIXEL_TYPE_CHAR,
                              VLS_PIXEL_TYPE_USHORT,
                              VLS_PIXEL_TYPE_SHORT,
                              VLS_PIXEL_TYPE_ULONG,
                              VLS_PIXEL_TYPE_LONG,
                              VLS_PIXEL_TYPE_FLOAT,
                              VLS_PIXEL_TYPE_DOUBLE,
                              99};

void merge(const uint8_t *data, size_t size)
{
  const int32_t mode = data[1] % 4;
  const int32_t depth = kDepths[data[2] % 8];
  const int32_t width = 1 + data[3] % 16, height = 1 + data[4] % 16;
  const size_t split = std::min<size_t>(data[5], size - 6);
  const uint8_t *bytes = data + 6;
  std::vector<uint8_t> stored(bytes, bytes + split);
  const int64_t count = static_cast<int64_t>(width) * height;
  const auto room = static_cast<size_t>((count * 64 + 7) / 8 + (count + 7) / 8);
  std::vector<uint8_t> incoming(bytes + split, bytes + (size - 6));
  auto length = static_cast<int32_t>(incoming.size());
  incoming.resize(std::max(room, incoming.size()));
  const VL_ERROR_CODE status =
      S_merge_tile(mode, depth, width, height, stored.data(), static_cast<int32_t>(stored.size()),
                   incoming.data(), &length, nullptr);
  if (status == 0 && (length < 0 || static_cast<size_t>(length) > incoming.size()))
    std::abort();
}

void resample(const uint8_t *data, size_t size)
{
  const int32_t method = data[1] % 5;
  const int32_t type = kTypes[data[2] % 11];
  SV_PYRAMID_TILES tiles{};
  tiles.pixel_type = type;
  tiles.tile_width = 1 + data[3] % 8;
  tiles.tile_height = 1 + data[4] % 8;
  const int32_t count = tiles.tile_width * tiles.tile_height;
  const auto pixel_bytes = static_cast<size_t>((count * 64 + 7) / 8);
  const auto mask_bytes = static_cast<size_t>((count + 7) / 8);
  std::vector<uint8_t> pool(16 * (pixel_bytes + mask_bytes), 0);
  const size_t given = std::min(pool.size(), size - 6);
  std::memcpy(pool.data(), data + 6, given);
  for (int32_t slot = 0; slot < 16; ++slot) {
    uint8_t *block = pool.data() + static_cast<size_t>(slot) * (pixel_bytes + mask_bytes);
    const bool missing = (data[5] >> (slot % 8)) & 1;
    tiles.pixels[slot] = missing && slot < 8 ? nullptr : block;
    tiles.masks[slot] = slot >= 8 && missing ? block + pixel_bytes : nullptr;
  }
  std::vector<uint8_t> out(pixel_bytes), out_mask(mask_bytes);
  tiles.out_pixels = out.data();
  tiles.out_mask = out_mask.data();
  S_pyramid_resample(method, &tiles);
}

// Two bands and the ranges taken whole from the bytes, partial from byte 1.
void save_plan(const uint8_t *data, size_t size)
{
  struct Fields {
    int32_t flags, width, height, tile_width, tile_height;
    double origin_x, origin_y;
    VL_ENVELOPE extent;
  } fields[2]{};
  int64_t ranges[2][4]{};
  const size_t need = sizeof fields + sizeof ranges;
  std::vector<uint8_t> bytes(need, 0);
  std::memcpy(bytes.data(), data + 6, std::min(need, size - 6));
  std::memcpy(fields, bytes.data(), sizeof fields);
  std::memcpy(ranges, bytes.data() + sizeof fields, sizeof ranges);
  VL_RASBANDINFO bands[2]{};
  for (int k = 0; k < 2; ++k) {
    bands[k].band_flags = fields[k].flags;
    bands[k].band_width = fields[k].width;
    bands[k].band_height = fields[k].height;
    bands[k].tile_width = fields[k].tile_width;
    bands[k].tile_height = fields[k].tile_height;
    bands[k].block_origin_x = fields[k].origin_x;
    bands[k].block_origin_y = fields[k].origin_y;
    bands[k].extent = fields[k].extent;
  }
  SV_PYRAMID_SAVE plan{};
  S_pyramid_save_plan(&bands[0], &bands[1], data[1] % 2, ranges[0], ranges[1], &plan);
}

// Every stored tile must lie inside the room it was read into.
void load_exchange(const uint8_t *data, size_t size)
{
  vlm_fuzz::PeerBytes peer(data + 6, size - 6);
  if (!peer.ready())
    return;
  CHANLSYS *channel =
      CH_create((data[1] & 1) ? CH_KIND_XDR : CH_KIND_SOCKET, 0, peer.reader_cell(), nullptr);
  if (!channel)
    return;
  CH_set_release(channel, 91003);
  int32_t column_id = 0;
  VL_RASTERATTR attribute{};
  std::vector<unsigned char> colormap;
  if (raster_wire::read_attribute(channel, &column_id, &attribute, colormap) == 0) {
    if (static_cast<int64_t>(colormap.size()) != std::max(attribute.colormap_length, 0))
      std::abort();
    raster_wire::check_sizes(attribute);
    raster_wire::check_origin(attribute, data[1] & 2);
    RB_Buffer *buffer = nullptr;
    if (RB_init(&buffer, 2048) == 0) {
      std::vector<unsigned char> room(2048 + raster_wire::kLengthBytes);
      raster_wire::receive_tiles(
          channel, buffer, room, [&](const VL_RASTILEINFO &tile, unsigned char *start) {
            if (start != room.data() || tile.data_length < 0 || tile.data_length > 2048)
              std::abort();
            return data[2] == 0xFF ? -51 : 0;
          });
    }
    RB_free(&buffer);
  }
  CH_destroy(channel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 6)
    return 0;
  switch (data[0] % 4) {
  case 0:
    merge(data, size);
    break;
  case 1:
    resample(data, size);
    break;
  case 2:
    save_plan(data, size);
    break;
  default:
    load_exchange(data, size);
  }
  return 0;
}

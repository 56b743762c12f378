// Seeds of fuzz_vlmworker_raster_tiles: 8-bit and 4-bit tiles merged with
// and without masks, pyramid tiles of each method, stored and loaded bands
// whose levels are kept, and a load's exchange as the client writes it,
// native and XDR, with and without a colour map, in one and two buffers.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include <cstring>
#include <string>
#include <vector>

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr_api.h"
#include "vlm_tile_buffer.h"

namespace
{

// A 2 x 1-tile raster of 4 x 4 8-bit pixels sent in `buffers` buffers.
std::string load_exchange(CH_KIND kind, bool colormap, int32_t buffers, bool origin)
{
  const std::vector<uint8_t> bytes = vlm_fuzz::channel_bytes(kind, 91003, 0, [&](CHANLSYS *c) {
    VL_RASTERATTR a{};
    std::memcpy(a.tag, "AtR", 4);
    a.input_mode = 1;
    a.tile_width = a.tile_height = 4;
    a.band_width = 8;
    a.band_height = 4;
    a.num_bands = 1;
    a.pixel_type = VLS_PIXEL_TYPE_UCHAR;
    a.max_level = 1;
    a.interpolation = 2;
    a.extent = VL_ENVELOPE{0, 0, 7, 3};
    if (origin) {
      a.flags |= VL_RASTERATTR_ORIGIN_SET;
      a.block_origin_x = -1;
      a.block_origin_y = 4;
    }
    const unsigned char map[8] = {0, 0, 0, 1, 0, 0, 0, 2};
    a.colormap_length = colormap ? 8 : 0;
    CH_write_long(c, 3);
    CH_write_rasterattr(c, &a);
    if (colormap)
      CH_write_block(c, map, sizeof map);
    unsigned char pixels[16];
    for (int i = 0; i < 16; ++i)
      pixels[i] = static_cast<unsigned char>(i * 9);
    RB_Buffer *buffer = nullptr;
    RB_init(&buffer, 1024);
    for (int32_t column = 0; column < 2; ++column) {
      VL_RASTILEINFO tile{};
      std::memcpy(tile.tag, "TiE", 4);
      tile.rasterband_id = 1;
      tile.band_types = static_cast<uint32_t>(VLS_PIXEL_WORD(VLS_PIXEL_TYPE_UCHAR, 0));
      tile.column = column;
      tile.pixel_data = pixels;
      tile.data_length = sizeof pixels;
      tile.num_pixels = 16;
      RB_put_tile(buffer, &tile, 4, 4, 0, 0, 0);
      if (buffers == 2 && column == 0) {
        RB_send_buffer(buffer, c);
        RB_reset(buffer);
      }
    }
    RB_set_last(buffer);
    RB_send_buffer(buffer, c);
    RB_free(&buffer);
  });
  return std::string(bytes.begin(), bytes.end());
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmworker_raster_tiles)
{
  const std::string pixels(8, '\7');
  // 4 x 2 tiles of 8 bits: stored without mask, incoming with one.
  seeds.add("merge_over", std::string("\0\1\3\3\1\x08", 6) + pixels + pixels + "\xAA");
  seeds.add("merge_clip", std::string("\0\2\3\3\1\x09", 6) + pixels + "\x0F" + pixels + "\xF0");
  seeds.add("merge_4bit",
            std::string("\0\1\2\3\1\x04", 6) + "\x12\x34\x56\x78" + "\xA0\x0B\x00\x00\x90");
  for (int method = 1; method <= 3; ++method) {
    std::string seed = std::string("\1", 1) + static_cast<char>(method) + "\2\1\1" + '\x03';
    seed += std::string(64, '\x30');
    seeds.add("resample_" + std::to_string(method), seed);
  }
  struct Fields {
    int32_t flags, width, height, tile_width, tile_height;
    double origin_x, origin_y;
    double minx, miny, maxx, maxy;
  };
  const Fields stored{(3 << 16) | 2 | 0x800, 1000, 1000, 100, 100, 0, 999, 0, 0, 999, 999};
  const Fields loaded{(4 << 16) | 2, 1000, 1000, 100, 100, 0, 999, 10, -99, 1009, 900};
  const int64_t ranges[8] = {2, 4, 9, 9, 6, 8, 12, 13};
  for (int partial = 0; partial < 2; ++partial) {
    std::string seed = std::string("\2", 1) + static_cast<char>(partial) + std::string(4, '\0');
    std::string body(sizeof(Fields) * 2 + sizeof ranges, '\0');
    std::memcpy(body.data(), &stored, sizeof stored);
    std::memcpy(body.data() + sizeof stored, &loaded, sizeof loaded);
    std::memcpy(body.data() + 2 * sizeof(Fields), ranges, sizeof ranges);
    seeds.add("save_plan_" + std::to_string(partial), seed + body);
  }
  for (int xdr = 0; xdr < 2; ++xdr) {
    const CH_KIND kind = xdr ? CH_KIND_XDR : CH_KIND_SOCKET;
    const std::string head = std::string("\3", 1) + static_cast<char>(xdr) + std::string(4, '\0');
    const std::string name = xdr ? "load_xdr" : "load_native";
    seeds.add(name, head + load_exchange(kind, false, 1, false));
    seeds.add(name + "_two_buffers", head + load_exchange(kind, false, 2, false));
    seeds.add(name + "_colormap_origin", std::string("\3", 1) + static_cast<char>(xdr | 2) +
                                             std::string(4, '\0') +
                                             load_exchange(kind, true, 1, true));
  }
}

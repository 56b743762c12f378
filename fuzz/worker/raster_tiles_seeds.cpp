// Seeds of fuzz_vlmworker_raster_tiles: 8-bit and 4-bit tiles merged with
// and without masks, pyramid tiles of each method, and stored and loaded
// bands whose levels are kept.
#include "common/seed_corpus.h"

#include <cstring>
#include <string>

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
}

// Seeds of fuzz_vlmworker_raster_tiles: 8-bit and 4-bit tiles merged with
// and without masks, and pyramid tiles of each method.
#include "common/seed_corpus.h"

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
}

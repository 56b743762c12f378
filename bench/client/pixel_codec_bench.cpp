/* 1,000 tiles of 128 x 128 16-bit pixels encoded and decoded with deflate
   through VLS_pixel_data_encode and VLS_pixel_data_decode, against zlib's
   compress2 and uncompress of the same bytes at the same level, in
   alternating rounds of the same run. Prints both times and their ratio;
   the goal is a ratio within 1.3. Usage: vlmpixelcodec-bench [rounds]. */
#include "vlm_pixel_codec.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int32_t kTiles = 1000;
constexpr int32_t kSide = 128;
constexpr int32_t kTileBytes = kSide * kSide * 2;
constexpr int32_t kRoom = kTileBytes + kTileBytes / 1000 + 13;

// A smooth surface with some noise, as elevation tiles look.
std::vector<unsigned char> make_tiles()
{
  std::vector<unsigned char> tiles(static_cast<size_t>(kTiles) * kTileBytes);
  uint32_t noise = 12345;
  for (int32_t t = 0; t < kTiles; ++t)
    for (int32_t i = 0; i < kSide * kSide; ++i) {
      noise = noise * 1103515245u + 12345u;
      const auto value =
          static_cast<uint16_t>(1000 + t + (i % kSide) * 3 + (i / kSide) * 2 + (noise >> 28));
      std::memcpy(&tiles[static_cast<size_t>(t) * kTileBytes + 2 * i], &value, 2);
    }
  return tiles;
}

double seconds_since(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every tile encoded and decoded through one codec state; false on a
// failure or a tile that does not come back.
bool run_codec(const std::vector<unsigned char> &tiles, VLS_CODEC_STATE *state, double *elapsed)
{
  std::vector<unsigned char> data(kRoom), work(kRoom), decoded(kRoom);
  const int32_t word = VLS_PIXEL_WORD(VLS_PIXEL_TYPE_USHORT, VL_COMPRESSION_ZLIB);
  const auto start = Clock::now();
  for (int32_t t = 0; t < kTiles; ++t) {
    const unsigned char *tile = &tiles[static_cast<size_t>(t) * kTileBytes];
    std::memcpy(data.data(), tile, kTileBytes);
    int32_t length = kTileBytes;
    if (VLS_pixel_data_encode(state, data.data(), &length, kTileBytes, word, 0, kSide, kSide,
                              work.data(), kRoom) != 0 ||
        VLS_pixel_data_decode(state, data.data(), &length, decoded.data(), kRoom, kTileBytes, word,
                              work.data(), kRoom) != 0 ||
        length != kTileBytes || std::memcmp(decoded.data(), tile, kTileBytes) != 0)
      return false;
  }
  *elapsed = seconds_since(start);
  return true;
}

bool run_zlib(const std::vector<unsigned char> &tiles, double *elapsed)
{
  std::vector<unsigned char> packed(compressBound(kTileBytes)), decoded(kTileBytes);
  const auto start = Clock::now();
  for (int32_t t = 0; t < kTiles; ++t) {
    const unsigned char *tile = &tiles[static_cast<size_t>(t) * kTileBytes];
    uLongf size = packed.size();
    uLongf back = decoded.size();
    if (compress2(packed.data(), &size, tile, kTileBytes, Z_DEFAULT_COMPRESSION) != Z_OK ||
        uncompress(decoded.data(), &back, packed.data(), size) != Z_OK || back != kTileBytes)
      return false;
  }
  *elapsed = seconds_since(start);
  return true;
}

} // namespace

int main(int argc, char **argv)
{
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::vector<unsigned char> tiles = make_tiles();
  VLS_CODEC_STATE *state = nullptr;
  if (VLS_codec_init(&state) != 0)
    return 1;
  double best_codec = 1e30, best_zlib = 1e30;
  for (int round = 0; round < rounds; ++round) {
    double codec = 0, zlib = 0;
    if (!run_codec(tiles, state, &codec) || !run_zlib(tiles, &zlib)) {
      std::fprintf(stderr, "a tile did not come back\n");
      VLS_codec_end(state);
      return 1;
    }
    best_codec = std::min(best_codec, codec);
    best_zlib = std::min(best_zlib, zlib);
  }
  VLS_codec_end(state);
  std::printf("pixel codec: %.3f s  zlib: %.3f s  ratio: %.2f (goal 1.30)\n", best_codec, best_zlib,
              best_codec / best_zlib);
  return 0;
}

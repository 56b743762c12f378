// Seeds of fuzz_vlmclient_pixel_blocks: tiles of every pixel type and
// compression the encoder takes, with and without a mask: 8 x 8 pixels,
// 32 x 32 for JPEG and JPEG 2000, whose frames must be smaller than the
// tile.
#include "common/seed_corpus.h"

#include "vlm_pixel_codec.h"

#include <string>
#include <vector>

VLM_FUZZ_SEEDS(fuzz_vlmclient_pixel_blocks)
{
  constexpr int32_t kTypes[] = {8, 32, 64, 65, 128, 129, 256, 257, 258, 512};
  VLS_CODEC_STATE *state = nullptr;
  if (VLS_codec_init(&state) != 0)
    return;
  for (uint8_t index = 0; index < 10; ++index)
    for (uint8_t compression = 0; compression < 4; ++compression)
      for (bool mask : {false, true}) {
        const int32_t type = kTypes[index];
        const int32_t side = compression >= VL_COMPRESSION_JPEG ? 32 : 8;
        const int32_t pixel_bytes = (side * side * (type >> 3) + 7) / 8;
        std::vector<unsigned char> data(static_cast<size_t>(pixel_bytes));
        for (size_t i = 0; i < data.size(); ++i)
          data[i] = static_cast<unsigned char>(i * 3);
        if (mask)
          data.insert(data.end(), side * side / 8, 0xF0);
        const auto raw = static_cast<int32_t>(data.size());
        data.resize(data.size() * 2 + 64);
        std::vector<unsigned char> work(data.size() + 4096);
        int32_t length = raw;
        if (VLS_pixel_data_encode(state, data.data(), &length, pixel_bytes,
                                  VLS_PIXEL_WORD(type, compression), 0, side, side, work.data(),
                                  static_cast<int32_t>(work.size())) != 0)
          continue;
        seeds.add("type" + std::to_string(type) + "-c" + std::to_string(compression) +
                      (mask ? "-mask" : ""),
                  {compression, index, static_cast<uint8_t>(pixel_bytes & 0xFF),
                   static_cast<uint8_t>(pixel_bytes >> 8)},
                  vlm_fuzz::Bytes(data.begin(), data.begin() + length));
      }
  VLS_codec_end(state);
}

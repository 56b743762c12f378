// The decoder of stored pixel blocks. Leading bytes: the compression code
// (0-3), the pixel type (an index into the ten types) and the pixel byte
// count of the decoded block (two bytes, least significant first); the
// rest is the stored block.
#include "vlm_pixel_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr int32_t kTypes[] = {8, 32, 64, 65, 128, 129, 256, 257, 258, 512};
constexpr int32_t kRoom = 1 << 15;

VLS_CODEC_STATE *shared_state()
{
  static VLS_CODEC_STATE *state = [] {
    VLS_CODEC_STATE *made = nullptr;
    VLS_codec_init(&made);
    return made;
  }();
  return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 4 || size > (1u << 20))
    return 0;
  const int32_t word = VLS_PIXEL_WORD(kTypes[data[1] % 10], data[0] % 4);
  const int32_t pixel_bytes = data[2] | data[3] << 8;
  // An exact copy, so that a read past the block is caught.
  void *stored = std::malloc(size - 4 + 1);
  std::memcpy(stored, data + 4, size - 4);
  static std::vector<unsigned char> destination(kRoom), work(kRoom);
  int32_t length = static_cast<int32_t>(size - 4);
  VLS_pixel_data_decode(shared_state(), stored, &length, destination.data(), kRoom, pixel_bytes,
                        word, work.data(), kRoom);
  std::free(stored);
  return 0;
}

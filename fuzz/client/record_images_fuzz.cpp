// Feeds arbitrary bytes to the readers of the records' native images
// (record_images_table.h). Byte 0 picks the reader; the rest is the image,
// cut or padded with zeros to the image's size and held in a block of
// exactly that size, as the transports read it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/record_images_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const std::vector<vlm_fuzz::ImageCase> cases = vlm_fuzz::image_cases();
  if (size < 1)
    return 0;
  const vlm_fuzz::ImageCase &reader = cases[data[0] % cases.size()];
  std::vector<unsigned char> image(static_cast<size_t>(reader.size), 0);
  std::memcpy(image.data(), data + 1, std::min(size - 1, image.size()));
  reader.get(image.data());
  return 0;
}

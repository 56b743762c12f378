// Feeds arbitrary bytes as the packed runs the street library expands.
// Byte 0 picks the element size (1 to 4), bytes 1 and 2 the first and the
// end of the requested range; the rest are the runs, expanded from memory
// and through a reader, into a destination that is flushed and into one
// exactly as large as the range. What comes out is packed again.
#include "qran_codec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

struct Collected {
  std::vector<uint8_t> bytes;
};

int32_t Collect(uint8_t *destination, int32_t bytes, void *context)
{
  auto *out = static_cast<Collected *>(context);
  out->bytes.insert(out->bytes.end(), destination, destination + bytes);
  return bytes;
}

struct Cursor {
  const uint8_t *data;
  size_t size;
  size_t position = 0;
};

int32_t ReadByte(void *context, uint8_t *byte)
{
  auto *cursor = static_cast<Cursor *>(context);
  if (cursor->position >= cursor->size)
    return -1;
  *byte = cursor->data[cursor->position++];
  return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 3 || size > 4096)
    return 0;
  const int32_t n = data[0] % 4 + 1;
  const int32_t first = data[1] * 4;
  const int32_t end = first + data[2] * 8 + 1;
  const uint8_t *runs = data + 3;
  const auto runs_size = static_cast<int32_t>(size - 3);

  uint8_t small[7];
  Collected flushed;
  RLE_Unpack(n, runs, runs_size, small, sizeof small, Collect, &flushed, first, end);

  std::vector<uint8_t> exact(static_cast<size_t>(end - first));
  RLE_Unpack(n, runs, runs_size, exact.data(), static_cast<int32_t>(exact.size()), nullptr, nullptr,
             first, end);

  Cursor cursor{runs, static_cast<size_t>(runs_size)};
  Collected read;
  RLE_UnpackFromReader(n, ReadByte, &cursor, small, sizeof small, Collect, &read, first, end);

  if (!flushed.bytes.empty()) {
    Collected packed;
    RLE_Pack(n, flushed.bytes.data(), static_cast<int32_t>(flushed.bytes.size()), small,
             sizeof small, Collect, &packed);
  }
  return 0;
}

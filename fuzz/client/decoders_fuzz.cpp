// Feeds arbitrary bytes to the decoders that take a peer's or a file's
// bytes: inflate, JPEG and JPEG 2000 decompression, the validity bitmap,
// the tile buffer's decoding of received tiles, the listener's reply and
// the start-up pipe's strings. Byte 0 picks the decoder, bytes 1-2 the
// output room (little-endian); the rest is the input. Outputs are heap
// blocks of exactly the room, so a decoder that writes past it is caught,
// and a produced length beyond the room aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "vlm_channel.h"
#include "vlm_listener.h"
#include "vlm_raster_bitmap.h"
#include "vlm_startup_pipe.h"
#include "vlm_tile_buffer.h"
#include "vlm_tile_codecs.h"

#include "client/peer.h"

namespace
{

// States live across inputs, as a tile buffer keeps its own: a failed
// block must leave them fit for the next one.
struct States {
  VLS_ZSTREAM *inflater = nullptr;
  VLS_JPEG_STATE *jpeg = nullptr;
  VLS_JP2_STATE *jp2 = nullptr;
  States()
  {
    VLS_inflate_init(&inflater);
    VLS_jpeg_decompress_init(&jpeg);
    VLS_jp2_decompress_init(&jp2);
  }
};

States &states()
{
  static States kept;
  return kept;
}

void check_produced(int32_t status, int32_t produced, int32_t room)
{
  if (status == 0 && (produced < 0 || produced > room))
    abort();
}

void put_word(std::vector<uint8_t> &wire, int32_t value)
{
  const auto *bytes = reinterpret_cast<const uint8_t *>(&value);
  wire.insert(wire.end(), bytes, bytes + 4);
}

// One received tile whose pixel type word, pixel count and stored bytes
// come from the input, taken out with decoding into a block of exactly
// the buffer's capacity.
void decode_tile(const uint8_t *data, size_t size, int32_t room)
{
  if (size < 8)
    return;
  int32_t word = 0;
  int32_t pixels = 0;
  memcpy(&word, data, 4);
  memcpy(&pixels, data + 4, 4);
  const auto stored = static_cast<int32_t>(size - 8);
  const int32_t capacity = RB_TILE_HEADER_SIZE + stored + room;
  std::vector<uint8_t> wire;
  for (int32_t value : {0, 1, 1, stored, 1, word, pixels, 0, 0, 0})
    put_word(wire, value);
  wire.insert(wire.end(), data + 8, data + size);
  vlm_fuzz::PeerBytes peer(wire.data(), wire.size());
  if (!peer.ready())
    return;
  const int descriptor = peer.reader();
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &descriptor, nullptr);
  RB_Buffer *buffer = nullptr;
  if (channel != nullptr && RB_init(&buffer, capacity) == 0 &&
      RB_receive_buffer(buffer, channel) == 0) {
    std::vector<uint8_t> block(static_cast<size_t>(capacity));
    VL_RASTILEINFO tile{};
    tile.pixel_data = block.data();
    if (RB_get_tile(buffer, &tile, 1) == 0 && tile.data_length > capacity)
      abort();
  }
  RB_free(&buffer);
  if (channel != nullptr)
    CH_destroy(channel);
}

void read_listener(const uint8_t *data, size_t size)
{
  {
    vlm_fuzz::PeerBytes peer(data, size);
    open_res reply{};
    if (peer.ready() && VLS_retrieve_xdr_result(peer.reader(), &reply) == 0 &&
        (memchr(reply.message1, 0, sizeof reply.message1) == nullptr ||
         memchr(reply.message2, 0, sizeof reply.message2) == nullptr))
      abort();
  }
  vlm_fuzz::PeerBytes peer(data, size);
  int32_t code = 0;
  if (peer.ready())
    VLS_get_admin_command(peer.reader(), &code);
}

void read_startup_strings(const uint8_t *data, size_t size)
{
  vlm_fuzz::PeerBytes peer(data, size);
  if (!peer.ready())
    return;
  std::vector<char> buffer(LO_STRING_SIZE);
  while (LO_read_string(peer.reader(), buffer.data()) == 0) {
    if (memchr(buffer.data(), 0, buffer.size()) == nullptr)
      abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 3)
    return 0;
  const int which = data[0] % 8;
  const int32_t room = data[1] | data[2] << 8;
  const uint8_t *input = data + 3;
  const auto length = static_cast<int32_t>(size - 3);
  // A room of 0 is still a block of its own, one that holds no byte.
  const std::unique_ptr<uint8_t[]> output(new uint8_t[static_cast<size_t>(room)]);
  uint8_t *out = output.get();
  int32_t produced = room;
  States &kept = states();
  switch (which) {
  case 0:
    check_produced(VLS_inflate(kept.inflater, out, &produced, input, length), produced, room);
    break;
  case 1:
    check_produced(VLS_uncompress_lz77(out, &produced, input, length), produced, room);
    break;
  case 2:
    check_produced(VLS_jpeg_decompress(kept.jpeg, out, &produced, input, length), produced, room);
    break;
  case 3:
    check_produced(VLS_jp2_decompress(kept.jp2, out, &produced, input, length), produced, room);
    break;
  case 4: {
    // Width and height from the room bytes: bitmaps of up to 255 x 255.
    Raster_Bitmap *bitmap = VLS_raster_bitmap_decode(input, length, data[1], data[2]);
    VLS_raster_bitmap_destroy(bitmap, 1);
    break;
  }
  case 5:
    decode_tile(input, static_cast<size_t>(length), room);
    break;
  case 6:
    read_listener(input, static_cast<size_t>(length));
    break;
  default:
    read_startup_strings(input, static_cast<size_t>(length));
    break;
  }
  return 0;
}

// Seeds of fuzz_vlmclient_decoders: what the library's own encoders make
// of small tiles, bitmaps, listener replies and start-up strings.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include "vlm_listener.h"
#include "vlm_raster_bitmap.h"
#include "vlm_raster_tile.h"
#include "vlm_startup_pipe.h"
#include "vlm_tile_codecs.h"

#include <cstdlib>
#include <cstring>
#include <rpc/xdr.h>
#include <string>
#include <vector>

namespace
{

using vlm_fuzz::Bytes;

enum : uint8_t { kInflate, kLz77, kJpeg, kJp2, kBitmap, kTile, kListener, kStartup };

// Byte 0 the decoder, bytes 1-2 the output room (little-endian).
Bytes header(uint8_t decoder, int32_t room)
{
  return {decoder, static_cast<uint8_t>(room & 0xff), static_cast<uint8_t>(room >> 8 & 0xff)};
}

// A gradient of width x height pixels of `bytes` bytes each.
std::vector<uint8_t> pixels(int32_t width, int32_t height, int32_t bytes)
{
  std::vector<uint8_t> p(static_cast<size_t>(width * height * bytes));
  for (size_t i = 0; i < p.size(); ++i)
    p[i] = static_cast<uint8_t>(i * 7 + i / 13);
  return p;
}

Bytes output(const std::vector<uint8_t> &block, int32_t length)
{
  return Bytes(block.begin(), block.begin() + length);
}

Bytes deflated(const std::vector<uint8_t> &input)
{
  VLS_ZSTREAM *state = nullptr;
  VLS_deflate_init(&state);
  std::vector<uint8_t> out(input.size() + 256);
  auto length = static_cast<int32_t>(out.size());
  const bool ok = VLS_deflate(state, out.data(), &length, input.data(),
                              static_cast<int32_t>(input.size())) == 0;
  VLS_deflate_end(state);
  return ok ? output(out, length) : Bytes{};
}

Bytes lz77(const std::vector<uint8_t> &input)
{
  std::vector<uint8_t> out(input.size() * 2 + 256);
  auto length = static_cast<int32_t>(out.size());
  if (VLS_compress_lz77(out.data(), &length, input.data(), static_cast<int32_t>(input.size())) != 0)
    return {};
  return output(out, length);
}

Bytes jpeg(int32_t width, int32_t height, int32_t quality)
{
  VLS_JPEG_STATE *state = nullptr;
  VLS_jpeg_compress_init(&state);
  const std::vector<uint8_t> in = pixels(width, height, 1);
  std::vector<uint8_t> out(in.size() + 4096);
  auto length = static_cast<int32_t>(out.size());
  const bool ok = VLS_jpeg_compress(state, out.data(), &length, in.data(),
                                    static_cast<int32_t>(in.size()), width, height, quality) == 0;
  VLS_jpeg_compress_end(state);
  return ok ? output(out, length) : Bytes{};
}

Bytes jp2(int32_t width, int32_t height, int32_t type, int32_t quality)
{
  VLS_JP2_STATE *state = nullptr;
  VLS_jp2_compress_init(&state);
  const int32_t depth = type >= VLS_JP2_UINT16 ? 2 : 1;
  const std::vector<uint8_t> in = pixels(width, height, depth);
  std::vector<uint8_t> out(in.size() + 4096);
  auto length = static_cast<int32_t>(out.size());
  const bool ok =
      VLS_jp2_compress(state, out.data(), &length, in.data(), static_cast<int32_t>(in.size()),
                       width, height, type, quality) == 0;
  VLS_jp2_compress_end(state);
  return ok ? output(out, length) : Bytes{};
}

Bytes bitmap(int32_t width, int32_t height)
{
  Raster_Bitmap *map = VLS_raster_bitmap_create(width, height, nullptr, 0, 0);
  if (map == nullptr)
    return {};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; x += 3)
      VLS_raster_bitmap_set(map, x, y, (x + y) % 2);
  unsigned char *block = nullptr;
  int32_t size = 0, length = 0;
  Bytes bytes;
  if (VLS_raster_bitmap_encode(map, &block, &size, &length) == 0)
    bytes.assign(block, block + length);
  std::free(block);
  VLS_raster_bitmap_destroy(map, 1);
  return bytes;
}

// A received tile of 8-bit pixels: its pixel type word (the pixel type
// and the compression), pixel count, then its stored bytes.
Bytes tile(int32_t compression, int32_t count, const Bytes &stored)
{
  const int32_t word = 64 << 16 | compression << 10;
  Bytes bytes(8);
  std::memcpy(bytes.data(), &word, 4);
  std::memcpy(bytes.data() + 4, &count, 4);
  bytes.insert(bytes.end(), stored.begin(), stored.end());
  return bytes;
}

// The listener's framed reply: an XDR length, then the reply.
Bytes listener_reply(int32_t status, const char *message, const char *message2 = "")
{
  open_res reply{};
  reply.status = status;
  reply.server_pid = 4242;
  reply.release = 91003;
  reply.mode = VLS_HUB_MODE_TCP;
  reply.port = 5151;
  reply.xdr = 1;
  std::strncpy(reply.message1, message, sizeof reply.message1 - 1);
  std::strncpy(reply.message2, message2, sizeof reply.message2 - 1);
  char body[VLS_LISTENER_REPLY_SIZE + 4];
  XDR xdrs;
  xdrmem_create(&xdrs, body + 4, VLS_LISTENER_REPLY_SIZE, XDR_ENCODE);
  const bool ok = xdr_open_res(&xdrs, &reply) != 0;
  int length = static_cast<int>(xdr_getpos(&xdrs));
  xdr_destroy(&xdrs);
  if (!ok)
    return {};
  xdrmem_create(&xdrs, body, 4, XDR_ENCODE);
  xdr_int(&xdrs, &length);
  xdr_destroy(&xdrs);
  return Bytes(body, body + 4 + length);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_decoders)
{
  const std::vector<uint8_t> plain = pixels(16, 16, 1);
  seeds.add("inflate", header(kInflate, 256), deflated(plain));
  seeds.add("inflate-short-room", header(kInflate, 100), deflated(plain));
  seeds.add("lz77", header(kLz77, 256), lz77(plain));
  seeds.add("jpeg-16x16", header(kJpeg, 256), jpeg(16, 16, 75));
  seeds.add("jpeg-9x5", header(kJpeg, 45), jpeg(9, 5, 20));
  seeds.add("jp2-uint8", header(kJp2, 256), jp2(16, 16, VLS_JP2_UINT8, 0));
  seeds.add("jp2-int16", header(kJp2, 512), jp2(16, 16, VLS_JP2_INT16, 50));
  seeds.add("bitmap-16x8", {kBitmap, 16, 8}, bitmap(16, 8));
  seeds.add("bitmap-3x3", {kBitmap, 3, 3}, bitmap(3, 3));
  seeds.add("tile-plain", header(kTile, 256), tile(VL_COMPRESSION_NONE, 256, plain));
  seeds.add("tile-deflate", header(kTile, 256), tile(VL_COMPRESSION_ZLIB, 256, deflated(plain)));
  seeds.add("tile-jpeg", header(kTile, 256), tile(VL_COMPRESSION_JPEG, 256, jpeg(16, 16, 75)));
  seeds.add("tile-jp2", header(kTile, 256),
            tile(VL_COMPRESSION_JP2, 256, jp2(16, 16, VLS_JP2_UINT8, 0)));
  seeds.add("listener-reply", header(kListener, 0), listener_reply(0, ""));
  seeds.add("listener-refusal", header(kListener, 0), listener_reply(-8, "no more workers"));
  seeds.add("listener-reply-worker-key", header(kListener, 0),
            listener_reply(0, "", std::string(VLS_WORKER_KEY_SIZE, 'a').c_str()));
  seeds.add("startup-strings", header(kStartup, 0), vlm_fuzz::sent_bytes([](int *descriptor) {
              LO_write_string(*descriptor, "/opt/vlm/bin/worker");
              LO_write_string(*descriptor, "");
              LO_write_string(*descriptor, "VLMHOME=/opt/vlm");
            }));
}

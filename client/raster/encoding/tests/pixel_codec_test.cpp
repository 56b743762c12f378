// Stored pixel blocks: round trips of every pixel type and compression with
// and without a trailing mask, the stored bytes of each frame, and the
// refusals that leave the caller's block as it was.
#include "vlm_pixel_codec.h"
#include "vlm_tile_codecs.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace pixel_codec_test
{

namespace
{

using Bytes = std::vector<unsigned char>;
constexpr int32_t kSide = 64;

struct Codec {
  VLS_CODEC_STATE *state = nullptr;
  Codec()
  {
    EXPECT_EQ(VLS_codec_init(&state), 0);
  }
  ~Codec()
  {
    EXPECT_EQ(VLS_codec_end(state), 0);
  }
};

int32_t room(size_t raw)
{
  return static_cast<int32_t>(raw + raw / 1000 + 13 + 4096);
}

// A smooth tile of kSide x kSide pixels of `bits`, then a mask when asked.
Bytes make_tile(int32_t bits, bool mask, int32_t *pixel_bytes)
{
  const int32_t pixels = kSide * kSide;
  *pixel_bytes = (pixels * bits + 7) / 8;
  Bytes tile(static_cast<size_t>(*pixel_bytes));
  for (size_t i = 0; i < tile.size(); ++i)
    tile[i] = static_cast<unsigned char>(bits >= 8 ? 20 + (i / (bits / 8)) % 64 : i * 7);
  if (mask)
    for (int32_t i = 0; i < pixels / 8; ++i)
      tile.push_back(static_cast<unsigned char>(0xA5 ^ i));
  return tile;
}

// Encodes a copy of `raw` and gives back the stored bytes; status in `rc`.
Bytes encode(Codec &codec, const Bytes &raw, int32_t pixel_bytes, int32_t word, VL_ERROR_CODE *rc,
             int32_t quality = 0)
{
  Bytes data(raw);
  data.resize(static_cast<size_t>(room(raw.size())));
  Bytes work(data.size());
  int32_t length = static_cast<int32_t>(raw.size());
  *rc = VLS_pixel_data_encode(codec.state, data.data(), &length, pixel_bytes, word, quality, kSide,
                              kSide, work.data(), static_cast<int32_t>(work.size()));
  data.resize(static_cast<size_t>(length));
  return data;
}

Bytes decode(Codec &codec, const Bytes &stored, int32_t pixel_bytes, int32_t word,
             VL_ERROR_CODE *rc, int32_t capacity)
{
  Bytes out(static_cast<size_t>(capacity));
  Bytes work(static_cast<size_t>(capacity));
  int32_t length = static_cast<int32_t>(stored.size());
  *rc = VLS_pixel_data_decode(codec.state, stored.data(), &length, out.data(), capacity,
                              pixel_bytes, word, work.data(), capacity);
  out.resize(static_cast<size_t>(length));
  return out;
}

struct Case {
  int32_t type;
  int32_t compression;
};

std::vector<Case> every_pair()
{
  const int32_t types[] = {8, 32, 64, 65, 128, 129, 256, 257, 258, 512};
  std::vector<Case> cases;
  for (int32_t type : types) {
    cases.push_back({type, VL_COMPRESSION_NONE});
    cases.push_back({type, VL_COMPRESSION_ZLIB});
    if (type == 64 || type == 65)
      cases.push_back({type, VL_COMPRESSION_JPEG});
    if (type == 64 || type == 65 || type == 128 || type == 129)
      cases.push_back({type, VL_COMPRESSION_JP2});
  }
  return cases;
}

TEST(PixelCodec, EveryTypeAndCompressionRoundTripsWithAndWithoutMask)
{
  Codec codec; // one state for every block
  for (const Case &c : every_pair())
    for (bool mask : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "type " << c.type << " compression " << c.compression << " mask " << mask);
      int32_t pixel_bytes = 0;
      const Bytes raw = make_tile(c.type >> 3, mask, &pixel_bytes);
      const int32_t word = VLS_PIXEL_WORD(c.type, c.compression);
      VL_ERROR_CODE rc = 0;
      const Bytes stored = encode(codec, raw, pixel_bytes, word, &rc, c.compression == 2 ? 100 : 0);
      ASSERT_EQ(rc, 0);
      const Bytes back = decode(codec, stored, pixel_bytes, word, &rc, room(raw.size()));
      ASSERT_EQ(rc, 0);
      ASSERT_EQ(back.size(), raw.size());
      if (c.compression != VL_COMPRESSION_JPEG) {
        EXPECT_EQ(back, raw);
        continue;
      }
      for (size_t i = 0; i < raw.size(); ++i) // lossy pixels, exact mask
        ASSERT_NEAR(back[i], raw[i], i < static_cast<size_t>(pixel_bytes) ? 3 : 0) << i;
    }
}

TEST(PixelCodec, UncompressedMultiByteSwapsInPlaceAndKeepsTheLength)
{
  Codec codec;
  const Bytes raw = {0x01, 0x02, 0x03, 0x04, 0xEE};
  VL_ERROR_CODE rc = 0;
  const Bytes stored = encode(codec, raw, 4, VLS_PIXEL_WORD(128, 0), &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(stored, (Bytes{0x02, 0x01, 0x04, 0x03, 0xEE}));
}

TEST(PixelCodec, ZlibFormInflatesWithPlainZlibToBigEndianPixelsAndTheMask)
{
  Codec codec;
  Bytes raw(8);
  const float pixels[2] = {1.5f, -2.25f};
  std::memcpy(raw.data(), pixels, sizeof pixels);
  raw.push_back(0xC0); // mask
  VL_ERROR_CODE rc = 0;
  const Bytes stored = encode(codec, raw, 8, VLS_PIXEL_WORD(258, 1), &rc);
  ASSERT_EQ(rc, 0);
  Bytes inflated(64);
  uLongf size = inflated.size();
  ASSERT_EQ(uncompress(inflated.data(), &size, stored.data(), stored.size()), Z_OK);
  inflated.resize(size);
  EXPECT_EQ(inflated, (Bytes{0x3F, 0xC0, 0x00, 0x00, 0xC0, 0x10, 0x00, 0x00, 0xC0}));
}

TEST(PixelCodec, FramesMarkTheTrailingPartAndItsStreamSize)
{
  Codec codec;
  int32_t pixel_bytes = 0;
  VL_ERROR_CODE rc = 0;
  const Bytes plain = make_tile(8, false, &pixel_bytes);
  const Bytes jpeg = encode(codec, plain, pixel_bytes, VLS_PIXEL_WORD(64, 2), &rc, 75);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(jpeg[0], 0);
  EXPECT_EQ(jpeg[1], 0xFF); // the JPEG stream's start marker
  EXPECT_EQ(jpeg[2], 0xD8);

  const Bytes masked = make_tile(8, true, &pixel_bytes);
  const Bytes jp2 = encode(codec, masked, pixel_bytes, VLS_PIXEL_WORD(64, 3), &rc);
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(jp2[0], 255);
  const uint32_t stream = jp2[1] | jp2[2] << 8 | jp2[3] << 16 | uint32_t{jp2[4]} << 24;
  ASSERT_LT(stream + 5, jp2.size());
  Bytes tail(1024);
  uLongf size = tail.size();
  ASSERT_EQ(uncompress(tail.data(), &size, jp2.data() + 5 + stream, jp2.size() - 5 - stream), Z_OK);
  EXPECT_EQ(Bytes(tail.begin(), tail.begin() + static_cast<long>(size)),
            Bytes(masked.begin() + pixel_bytes, masked.end()));
}

TEST(PixelCodec, SixteenBitJpeg2000KeepsHostOrder)
{
  Codec codec;
  int32_t pixel_bytes = 0;
  const Bytes raw = make_tile(16, false, &pixel_bytes);
  VL_ERROR_CODE rc = 0;
  const Bytes stored = encode(codec, raw, pixel_bytes, VLS_PIXEL_WORD(128, 3), &rc);
  ASSERT_EQ(rc, 0);
  // The stream alone decodes to the caller's bytes, unswapped.
  VLS_JP2_STATE *decoder = nullptr;
  ASSERT_EQ(VLS_jp2_decompress_init(&decoder), 0);
  Bytes out(raw.size());
  int32_t size = static_cast<int32_t>(out.size());
  EXPECT_EQ(VLS_jp2_decompress(decoder, out.data(), &size, stored.data() + 1,
                               static_cast<int32_t>(stored.size()) - 1),
            0);
  EXPECT_EQ(out, raw);
  VLS_jp2_decompress_end(decoder);
}

TEST(PixelCodec, RefusalsLeaveTheBlockAsItWas)
{
  Codec codec;
  int32_t pixel_bytes = 0;
  const Bytes sixteen = make_tile(16, true, &pixel_bytes);
  const Bytes doubles = make_tile(64, false, &pixel_bytes);
  struct Refusal {
    const char *what;
    const Bytes &raw;
    int32_t pixel_bytes;
    int32_t word;
    VL_ERROR_CODE expected;
    int32_t work_size;
  } refusals[] = {
      {"odd pixel bytes", sixteen, 7, VLS_PIXEL_WORD(128, 1), -1, 4096},
      {"JPEG of 16 bits", sixteen, 512, VLS_PIXEL_WORD(128, 2), -66, 4096},
      {"JPEG 2000 of 64 bits", doubles, 2048, VLS_PIXEL_WORD(512, 3), -66, 4096},
      {"compression code 5", sixteen, 512, VLS_PIXEL_WORD(128, 5), -316, 4096},
      {"zlib without room", sixteen, 512, VLS_PIXEL_WORD(128, 1), -1, 8},
      {"tile beyond the pixels", sixteen, 100, VLS_PIXEL_WORD(128, 3), -66, 4096},
  };
  for (const Refusal &r : refusals) {
    SCOPED_TRACE(r.what);
    Bytes data(r.raw);
    data.resize(r.raw.size() * 2);
    Bytes work(static_cast<size_t>(r.work_size));
    int32_t length = static_cast<int32_t>(r.raw.size());
    EXPECT_EQ(VLS_pixel_data_encode(codec.state, data.data(), &length, r.pixel_bytes, r.word, 0,
                                    kSide, kSide, work.data(), r.work_size),
              r.expected);
    EXPECT_EQ(length, static_cast<int32_t>(r.raw.size()));
    EXPECT_TRUE(std::equal(r.raw.begin(), r.raw.end(), data.begin()));
  }
}

TEST(PixelCodec, DecodeRefusesMalformedBlocks)
{
  Codec codec;
  const Bytes long_stream = {255, 0xFF, 0x00, 0x00, 0x00, 1, 2, 3};
  const Bytes short_frame = {255, 1, 0};
  const Bytes garbage = {0, 1, 2, 3, 4, 5};
  struct Refusal {
    const char *what;
    const Bytes &stored;
    int32_t pixel_bytes;
    int32_t word;
    VL_ERROR_CODE expected;
  } refusals[] = {
      {"stream size past the end", long_stream, 4, VLS_PIXEL_WORD(64, 2), -1},
      {"frame cut in its size", short_frame, 4, VLS_PIXEL_WORD(64, 3), -1},
      {"odd pixel bytes", garbage, 5, VLS_PIXEL_WORD(128, 0), -1},
      {"not a zlib stream", garbage, 6, VLS_PIXEL_WORD(64, 1), -1},
      {"not a JPEG stream", garbage, 6, VLS_PIXEL_WORD(64, 2), -1},
      {"compression code 9", garbage, 6, VLS_PIXEL_WORD(64, 9), -316},
  };
  for (const Refusal &r : refusals) {
    SCOPED_TRACE(r.what);
    VL_ERROR_CODE rc = 0;
    decode(codec, r.stored, r.pixel_bytes, r.word, &rc, 1024);
    EXPECT_EQ(rc, r.expected);
  }
  // A destination too small for an uncompressed block.
  Bytes out(2);
  int32_t length = static_cast<int32_t>(garbage.size());
  EXPECT_EQ(VLS_pixel_data_decode(codec.state, garbage.data(), &length, out.data(), 2, 2,
                                  VLS_PIXEL_WORD(64, 0), nullptr, 0),
            -1);
}

TEST(PixelCodec, StateAndArgumentChecks)
{
  EXPECT_EQ(VLS_codec_init(nullptr), -65);
  EXPECT_EQ(VLS_codec_end(nullptr), -65);
  Codec codec;
  unsigned char block[4] = {};
  int32_t length = 4;
  EXPECT_EQ(VLS_pixel_data_encode(codec.state, block, &length, 5, VLS_PIXEL_WORD(64, 0), 0, 1, 1,
                                  nullptr, 0),
            -66); // more pixel bytes than the block
  EXPECT_EQ(VLS_pixel_data_encode(nullptr, block, &length, 4, 0, 0, 1, 1, nullptr, 0), -65);
}

} // namespace

} // namespace pixel_codec_test

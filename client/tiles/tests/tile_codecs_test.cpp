// Deflate and JPEG wrappers: complete streams, bounded outputs, state kinds
// and damaged input that must fail without ending the process.
#include "vlm_tile_codecs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tile_codecs_test
{

namespace
{

struct Deflater {
  VLS_ZSTREAM *state = nullptr;
  Deflater()
  {
    EXPECT_EQ(VLS_deflate_init(&state), 0);
  }
  ~Deflater()
  {
    EXPECT_EQ(VLS_deflate_end(state), 0);
  }
};

struct Inflater {
  VLS_ZSTREAM *state = nullptr;
  Inflater()
  {
    EXPECT_EQ(VLS_inflate_init(&state), 0);
  }
  ~Inflater()
  {
    EXPECT_EQ(VLS_inflate_end(state), 0);
  }
};

std::vector<unsigned char> ramp(size_t count, unsigned step)
{
  std::vector<unsigned char> bytes(count);
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<unsigned char>((i * step) & 0xFF);
  return bytes;
}

TEST(Deflate, EmptyInputIsACompleteStreamThatInflatesToNothing)
{
  Deflater deflater;
  Inflater inflater;
  unsigned char packed[64];
  int32_t packed_length = sizeof packed;
  ASSERT_EQ(VLS_deflate(deflater.state, packed, &packed_length, nullptr, 0), 0);
  EXPECT_GT(packed_length, 0);
  unsigned char out[8];
  int32_t out_length = sizeof out;
  ASSERT_EQ(VLS_inflate(inflater.state, out, &out_length, packed, packed_length), 0);
  EXPECT_EQ(out_length, 0);
}

TEST(Deflate, StatesAreReusedBlockAfterBlock)
{
  Deflater deflater;
  Inflater inflater;
  for (unsigned step : {1u, 7u, 13u}) {
    const auto input = ramp(3000, step);
    std::vector<unsigned char> packed(4000);
    int32_t packed_length = static_cast<int32_t>(packed.size());
    ASSERT_EQ(VLS_deflate(deflater.state, packed.data(), &packed_length, input.data(),
                          static_cast<int32_t>(input.size())),
              0);
    std::vector<unsigned char> out(input.size());
    int32_t out_length = static_cast<int32_t>(out.size());
    ASSERT_EQ(VLS_inflate(inflater.state, out.data(), &out_length, packed.data(), packed_length),
              0);
    EXPECT_EQ(out, input);
  }
}

TEST(Deflate, TooSmallOutputFailsAndTheStateRecovers)
{
  Deflater deflater;
  const auto input = ramp(1000, 37);
  unsigned char small[10];
  int32_t small_length = sizeof small;
  EXPECT_EQ(VLS_deflate(deflater.state, small, &small_length, input.data(), 1000), -1);
  EXPECT_EQ(small_length, 10);

  // The next block is a stream of its own, not the rest of the failed one.
  std::vector<unsigned char> packed(2000);
  int32_t packed_length = 2000;
  ASSERT_EQ(VLS_deflate(deflater.state, packed.data(), &packed_length, input.data(), 1000), 0);
  std::vector<unsigned char> out(1000);
  int32_t out_length = 1000;
  ASSERT_EQ(VLS_uncompress_lz77(out.data(), &out_length, packed.data(), packed_length), 0);
  EXPECT_EQ(out, input);
}

TEST(Deflate, InflateNeedsTheWholeStreamWithinTheOutput)
{
  Deflater deflater;
  Inflater inflater;
  const auto input = ramp(500, 3);
  std::vector<unsigned char> packed(1000);
  int32_t packed_length = 1000;
  ASSERT_EQ(VLS_deflate(deflater.state, packed.data(), &packed_length, input.data(), 500), 0);
  std::vector<unsigned char> out(500);
  int32_t out_length = 499;
  EXPECT_EQ(VLS_inflate(inflater.state, out.data(), &out_length, packed.data(), packed_length), -1);
  out_length = 500;
  EXPECT_EQ(VLS_inflate(inflater.state, out.data(), &out_length, packed.data(), packed_length - 1),
            -1);
  out_length = 500;
  EXPECT_EQ(VLS_inflate(inflater.state, out.data(), &out_length, packed.data(), packed_length), 0);
}

TEST(Deflate, StatesOfTheOtherKindAreRefused)
{
  Deflater deflater;
  Inflater inflater;
  unsigned char bytes[16] = {};
  int32_t length = sizeof bytes;
  EXPECT_EQ(VLS_inflate(deflater.state, bytes, &length, bytes, 4), -66);
  EXPECT_EQ(VLS_deflate(inflater.state, bytes, &length, bytes, 4), -66);
  EXPECT_EQ(VLS_deflate(nullptr, bytes, &length, bytes, 4), -66);
  EXPECT_EQ(VLS_inflate_end(deflater.state), -66);
  EXPECT_EQ(VLS_deflate_init(nullptr), -65);
}

TEST(Lz77, OneShotRoundTripAndShortOutput)
{
  const auto input = ramp(800, 5);
  std::vector<unsigned char> packed(1000);
  int32_t packed_length = 1000;
  ASSERT_EQ(VLS_compress_lz77(packed.data(), &packed_length, input.data(), 800), 0);
  std::vector<unsigned char> out(800);
  int32_t out_length = 799;
  EXPECT_EQ(VLS_uncompress_lz77(out.data(), &out_length, packed.data(), packed_length), -1);
  out_length = 800;
  ASSERT_EQ(VLS_uncompress_lz77(out.data(), &out_length, packed.data(), packed_length), 0);
  EXPECT_EQ(out, input);
}

struct JpegPair {
  VLS_JPEG_STATE *encoder = nullptr;
  VLS_JPEG_STATE *decoder = nullptr;
  JpegPair()
  {
    EXPECT_EQ(VLS_jpeg_compress_init(&encoder), 0);
    EXPECT_EQ(VLS_jpeg_decompress_init(&decoder), 0);
  }
  ~JpegPair()
  {
    EXPECT_EQ(VLS_jpeg_compress_end(encoder), 0);
    EXPECT_EQ(VLS_jpeg_decompress_end(decoder), 0);
  }
  std::vector<unsigned char> encode(const std::vector<unsigned char> &pixels, int32_t width,
                                    int32_t height, int32_t quality)
  {
    std::vector<unsigned char> out(4096);
    int32_t length = static_cast<int32_t>(out.size());
    EXPECT_EQ(
        VLS_jpeg_compress(encoder, out.data(), &length, pixels.data(), 0, width, height, quality),
        0);
    out.resize(static_cast<size_t>(length));
    return out;
  }
};

TEST(Jpeg, SixteenByEightTileDecodesTo128Samples)
{
  JpegPair jpeg;
  std::vector<unsigned char> pixels(128, 100);
  for (int quality : {0, 75, 100}) {
    const auto stream = jpeg.encode(pixels, 16, 8, quality);
    ASSERT_GT(stream.size(), 2u);
    EXPECT_EQ(stream[0], 0xFF);
    EXPECT_EQ(stream[1], 0xD8);
    std::vector<unsigned char> out(256, 0);
    int32_t out_length = 256;
    ASSERT_EQ(VLS_jpeg_decompress(jpeg.decoder, out.data(), &out_length, stream.data(),
                                  static_cast<int32_t>(stream.size())),
              0);
    EXPECT_EQ(out_length, 128);
    for (int i = 0; i < 128; ++i)
      EXPECT_NEAR(out[i], 100, 2) << i;
  }
}

TEST(Jpeg, QualityOutsideTheRangeTouchesNoOutput)
{
  JpegPair jpeg;
  std::vector<unsigned char> pixels(64, 1);
  for (int quality : {101, -1}) {
    unsigned char out[512];
    memset(out, 0xAB, sizeof out);
    int32_t length = sizeof out;
    EXPECT_EQ(VLS_jpeg_compress(jpeg.encoder, out, &length, pixels.data(), 64, 8, 8, quality), -66);
    EXPECT_EQ(length, 512);
    EXPECT_EQ(out[0], 0xAB);
  }
  int32_t length = 512;
  unsigned char out[512];
  EXPECT_EQ(VLS_jpeg_compress(jpeg.decoder, out, &length, pixels.data(), 64, 8, 8, 50), -66);
}

TEST(Jpeg, DamagedStreamsFailAndTheStateStaysUsable)
{
  JpegPair jpeg;
  std::vector<unsigned char> pixels = ramp(256, 9);
  const auto good = jpeg.encode(pixels, 16, 16, 80);

  std::vector<unsigned char> flipped = good;
  for (size_t i = good.size() / 2; i < good.size() - 2; ++i)
    flipped[i] ^= 0x5A;
  const std::vector<std::vector<unsigned char>> damaged = {
      {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'},
      std::vector<unsigned char>(good.begin(), good.begin() + 20),
      std::vector<unsigned char>(good.begin(), good.end() - 40),
      flipped,
  };
  std::vector<unsigned char> out(256);
  for (size_t i = 0; i < damaged.size(); ++i) {
    int32_t length = 256;
    EXPECT_EQ(VLS_jpeg_decompress(jpeg.decoder, out.data(), &length, damaged[i].data(),
                                  static_cast<int32_t>(damaged[i].size())),
              -1)
        << "case " << i;
  }
  int32_t length = 256;
  EXPECT_EQ(VLS_jpeg_decompress(jpeg.decoder, out.data(), &length, good.data(),
                                static_cast<int32_t>(good.size())),
            0);
  EXPECT_EQ(length, 256);
}

TEST(Jpeg, OutputLimitsAreKeptOnBothSides)
{
  JpegPair jpeg;
  std::vector<unsigned char> pixels = ramp(256, 11);
  unsigned char tiny[40];
  int32_t tiny_length = sizeof tiny;
  EXPECT_EQ(VLS_jpeg_compress(jpeg.encoder, tiny, &tiny_length, pixels.data(), 256, 16, 16, 90),
            -1);

  const auto good = jpeg.encode(pixels, 16, 16, 90);
  std::vector<unsigned char> out(255);
  int32_t length = 255;
  EXPECT_EQ(VLS_jpeg_decompress(jpeg.decoder, out.data(), &length, good.data(),
                                static_cast<int32_t>(good.size())),
            -1);
  // The encoder recovers from the full destination.
  EXPECT_FALSE(jpeg.encode(pixels, 16, 16, 90).empty());
}

} // namespace

} // namespace tile_codecs_test

// JPEG 2000 wrapper: lossless round trips of every sample kind, the quality
// scale, refused pixel types and damaged or oversized codestreams.
#include "vlm_errlog.h"
#include "vlm_tile_codecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace jpeg2000_codec_test
{

namespace
{

struct Jp2Pair {
  VLS_JP2_STATE *encoder = nullptr;
  VLS_JP2_STATE *decoder = nullptr;
  Jp2Pair()
  {
    EXPECT_EQ(VLS_jp2_compress_init(&encoder), 0);
    EXPECT_EQ(VLS_jp2_decompress_init(&decoder), 0);
  }
  ~Jp2Pair()
  {
    EXPECT_EQ(VLS_jp2_compress_end(encoder), 0);
    EXPECT_EQ(VLS_jp2_decompress_end(decoder), 0);
  }
  std::vector<unsigned char> encode(const std::vector<unsigned char> &pixels, int32_t width,
                                    int32_t height, int32_t type, int32_t quality)
  {
    std::vector<unsigned char> out(pixels.size() * 2 + 1024);
    int32_t length = static_cast<int32_t>(out.size());
    EXPECT_EQ(VLS_jp2_compress(encoder, out.data(), &length, pixels.data(), 0, width, height, type,
                               quality),
              0);
    out.resize(static_cast<size_t>(length));
    return out;
  }
  std::vector<unsigned char> decode(const std::vector<unsigned char> &stream, size_t capacity)
  {
    std::vector<unsigned char> out(capacity);
    int32_t length = static_cast<int32_t>(capacity);
    EXPECT_EQ(VLS_jp2_decompress(decoder, out.data(), &length, stream.data(),
                                 static_cast<int32_t>(stream.size())),
              0);
    out.resize(static_cast<size_t>(length));
    return out;
  }
};

// A tile with edges and noise-like values over the sample's whole range.
std::vector<unsigned char> tile(int32_t width, int32_t height, int bytes)
{
  std::vector<unsigned char> pixels(static_cast<size_t>(width * height * bytes));
  uint32_t seed = 12345;
  for (auto &byte : pixels) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<unsigned char>(seed >> 16);
  }
  return pixels;
}

TEST(Jpeg2000, QualityZeroIsLosslessForEverySampleKind)
{
  struct Case {
    int32_t type;
    int bytes;
    int32_t width, height;
  };
  const Case cases[] = {
      {VLS_JP2_UINT8, 1, 16, 8}, {VLS_JP2_INT8, 1, 33, 17}, {VLS_JP2_UINT16, 2, 16, 16},
      {VLS_JP2_INT16, 2, 7, 40}, {VLS_JP2_UINT8, 1, 1, 1},
  };
  Jp2Pair jp2;
  for (const Case &c : cases) {
    const auto pixels = tile(c.width, c.height, c.bytes);
    const auto stream = jp2.encode(pixels, c.width, c.height, c.type, 0);
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream[0], 0xFF); // raw codestream: SOC marker, no file boxes
    EXPECT_EQ(stream[1], 0x4F);
    EXPECT_EQ(jp2.decode(stream, pixels.size() + 16), pixels) << "type " << c.type;
    EXPECT_EQ(VLS_jp2_decoded_pixel_type(jp2.decoder), c.type);
  }
}

double error_of(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b)
{
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    sum += std::fabs(double(a[i]) - double(b[i]));
  return sum / static_cast<double>(a.size());
}

TEST(Jpeg2000, HigherQualityGivesLargerAndCloserCodestreams)
{
  Jp2Pair jp2;
  std::vector<unsigned char> pixels(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      pixels[static_cast<size_t>(y * 64 + x)] =
          static_cast<unsigned char>(128 + 100 * std::sin(x / 5.0) * std::cos(y / 7.0));
  const auto low = jp2.encode(pixels, 64, 64, VLS_JP2_UINT8, 1);
  const auto high = jp2.encode(pixels, 64, 64, VLS_JP2_UINT8, 255);
  EXPECT_LT(low.size(), high.size());
  const auto low_out = jp2.decode(low, pixels.size());
  const auto high_out = jp2.decode(high, pixels.size());
  ASSERT_EQ(high_out.size(), pixels.size());
  EXPECT_LT(error_of(high_out, pixels), error_of(low_out, pixels));
  EXPECT_LT(error_of(high_out, pixels), 1.5);

  // A budget of 500 thousandths of a bit per pixel: 64 x 64 x 8 x 0.5 / 8 bytes.
  const auto budget = jp2.encode(pixels, 64, 64, VLS_JP2_UINT8, -500);
  EXPECT_LE(budget.size(), 64u * 64u * 8u * 500u / 1000u / 8u + 64u);
  EXPECT_EQ(jp2.decode(budget, pixels.size()).size(), pixels.size());
}

TEST(Jpeg2000, RefusedArguments)
{
  Jp2Pair jp2;
  const auto pixels = tile(8, 8, 4);
  std::vector<unsigned char> out(1024);
  struct Case {
    VLS_JP2_STATE *state;
    int32_t type;
    int32_t quality;
    VL_ERROR_CODE expected;
  };
  const Case cases[] = {
      {jp2.encoder, VLS_JP2_UINT8, 256, -66},
      {jp2.encoder, VLS_JP2_UINT8, -16001, -66},
      {jp2.decoder, VLS_JP2_UINT8, 0, -66},
      {jp2.encoder, 256, 0, -1},
      {jp2.encoder, 66, 0, -1},
      {jp2.encoder, VLS_JP2_UINT8, -16000, 0},
  };
  for (const Case &c : cases) {
    int32_t length = static_cast<int32_t>(out.size());
    EXPECT_EQ(
        VLS_jp2_compress(c.state, out.data(), &length, pixels.data(), 0, 8, 8, c.type, c.quality),
        c.expected)
        << "type " << c.type << " quality " << c.quality;
  }
}

TEST(Jpeg2000, OutputLimitsAndDamagedStreams)
{
  Jp2Pair jp2;
  const auto pixels = tile(32, 32, 1);
  unsigned char small[64];
  int32_t small_length = sizeof small;
  EXPECT_EQ(VLS_jp2_compress(jp2.encoder, small, &small_length, pixels.data(), 0, 32, 32,
                             VLS_JP2_UINT8, 0),
            -1);

  const auto stream = jp2.encode(pixels, 32, 32, VLS_JP2_UINT8, 0);
  std::vector<unsigned char> out(pixels.size());
  int32_t length = static_cast<int32_t>(pixels.size()) - 1;
  EXPECT_EQ(VLS_jp2_decompress(jp2.decoder, out.data(), &length, stream.data(),
                               static_cast<int32_t>(stream.size())),
            -1);
  const std::vector<unsigned char> garbage = {0xFF, 0x4F, 0xFF, 0x51, 0, 1, 2, 3, 4, 5};
  length = static_cast<int32_t>(out.size());
  EXPECT_EQ(VLS_jp2_decompress(jp2.decoder, out.data(), &length, garbage.data(),
                               static_cast<int32_t>(garbage.size())),
            -1);
  EXPECT_EQ(jp2.decode(stream, pixels.size()), pixels);
}

// A peer that sends damaged codestreams again and again: one report per
// call at most, and a bounded number of lines in all, never a line per
// fault the codec finds.
TEST(Jpeg2000, DamagedStreamsDoNotFloodStandardError)
{
  Jp2Pair jp2;
  const auto pixels = tile(32, 32, 1);
  std::vector<unsigned char> damaged = jp2.encode(pixels, 32, 32, VLS_JP2_UINT8, 0);
  for (size_t i = damaged.size() / 2; i < damaged.size(); i += 3)
    damaged[i] ^= 0x5a;
  std::vector<unsigned char> out(pixels.size());
  testing::internal::CaptureStderr();
  for (int call = 0; call < 200; ++call) {
    int32_t length = static_cast<int32_t>(out.size());
    VLS_jp2_decompress(jp2.decoder, out.data(), &length, damaged.data(),
                       static_cast<int32_t>(damaged.size()));
  }
  const std::string printed = testing::internal::GetCapturedStderr();
  const auto lines = std::count(printed.begin(), printed.end(), '\n');
  EXPECT_LE(lines, VLS_PEER_FAULT_LINES) << printed.substr(0, 2000);
}

// The image size block that opens a codestream, rewritten to claim a grid
// of `side` x `side` in tiles of `tile` x `tile`, its one component
// sampled every `step` points.
std::vector<unsigned char> with_size_block(std::vector<unsigned char> stream, uint32_t side,
                                           uint32_t tile, uint8_t step)
{
  auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
      stream[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
  };
  put32(8, side);
  put32(12, side);
  put32(24, tile);
  put32(28, tile);
  stream[43] = stream[44] = step;
  return stream;
}

// The decoder sets up every tile a header names before it reads any data:
// a short codestream must not make it build tens of thousands of them,
// however few samples the image has.
TEST(Jpeg2000, HeadersNamingTooManyTilesAreRefused)
{
  Jp2Pair jp2;
  const auto pixels = tile(16, 12, 1);
  const auto stream = jp2.encode(pixels, 16, 12, VLS_JP2_UINT8, 0);
  ASSERT_EQ(stream[0], 0xFF);
  ASSERT_EQ(stream[3], 0x51); // the size block comes first
  // A grid of 65280 x 65280 in 65025 tiles, sampled every 255 points:
  // 256 x 256 samples, which the output holds.
  const auto claimed = with_size_block(stream, 65280, 256, 255);
  std::vector<unsigned char> out(256 * 256);
  int32_t length = static_cast<int32_t>(out.size());
  EXPECT_EQ(VLS_jp2_decompress(jp2.decoder, out.data(), &length, claimed.data(),
                               static_cast<int32_t>(claimed.size())),
            -1);
  EXPECT_EQ(jp2.decode(stream, pixels.size()), pixels);
}

} // namespace

} // namespace jpeg2000_codec_test

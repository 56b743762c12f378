#include "qran_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Collects every flushed byte.
int32_t Collect(uint8_t *destination, int32_t bytes, void *context)
{
  auto *out = static_cast<Bytes *>(context);
  out->insert(out->end(), destination, destination + bytes);
  return bytes;
}

int32_t Fail(uint8_t *, int32_t, void *)
{
  return -1;
}

struct Cursor {
  const Bytes *bytes;
  size_t position = 0;
};

int32_t ReadByte(void *context, uint8_t *byte)
{
  auto *cursor = static_cast<Cursor *>(context);
  if (cursor->position >= cursor->bytes->size())
    return -1;
  *byte = (*cursor->bytes)[cursor->position++];
  return 0;
}

TEST(QranRunLength, LongRunsAreSplitAt255AndSourceStaysIntact)
{
  const Bytes source(300, 7);
  const Bytes copy = source;
  uint8_t packed[16];
  EXPECT_EQ(RLE_Pack(1, source.data(), 300, packed, sizeof packed, nullptr, nullptr), 4);
  EXPECT_EQ(Bytes(packed, packed + 4), (Bytes{255, 7, 45, 7}));
  EXPECT_EQ(source, copy);
}

TEST(QranRunLength, PacksElementsAndFlushesAFullDestination)
{
  const Bytes source{1, 2, 1, 2, 3, 4, 1, 2};
  Bytes flushed;
  uint8_t small[4];
  EXPECT_EQ(RLE_Pack(2, source.data(), 8, small, sizeof small, Collect, &flushed), 9);
  EXPECT_EQ(flushed, (Bytes{2, 1, 2, 1, 3, 4, 1, 1, 2}));

  EXPECT_EQ(RLE_Pack(2, source.data(), 8, small, sizeof small, nullptr, nullptr), -1);
  EXPECT_EQ(RLE_Pack(2, source.data(), 8, small, sizeof small, Fail, nullptr), -1);

  Cursor cursor{&source};
  uint8_t packed[16];
  EXPECT_EQ(RLE_PackFromReader(2, ReadByte, &cursor, packed, sizeof packed, nullptr, nullptr), 9);
  EXPECT_EQ(Bytes(packed, packed + 9), flushed);
}

TEST(QranRunLength, UnpacksTheRequestedRange)
{
  const Bytes runs{3, 1, 2, 1, 5, 6};
  uint8_t out[4] = {};
  // Without a flush function the final flush fails, but the bytes are there.
  EXPECT_EQ(RLE_Unpack(2, runs.data(), 6, out, sizeof out, nullptr, nullptr, 2, 6), -1);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{1, 2, 1, 2}));

  Bytes flushed;
  uint8_t small[3];
  EXPECT_EQ(RLE_Unpack(2, runs.data(), 6, small, sizeof small, Collect, &flushed, 1, 100), 7);
  EXPECT_EQ(flushed, (Bytes{2, 1, 2, 1, 2, 5, 6}));

  Cursor cursor{&runs};
  flushed.clear();
  EXPECT_EQ(
      RLE_UnpackFromReader(2, ReadByte, &cursor, small, sizeof small, Collect, &flushed, 0, 4), 4);
  EXPECT_EQ(flushed, (Bytes{1, 2, 1, 2}));
}

TEST(QranRunLength, RoundTripThroughBothDirections)
{
  Bytes source;
  for (int i = 0; i < 600; ++i)
    source.push_back(static_cast<uint8_t>(i / 7 % 3));
  Bytes packed;
  uint8_t buffer[10];
  const int32_t packed_bytes = RLE_Pack(1, source.data(), static_cast<int32_t>(source.size()),
                                        buffer, sizeof buffer, Collect, &packed);
  ASSERT_EQ(packed_bytes, static_cast<int32_t>(packed.size()));
  Bytes unpacked;
  EXPECT_EQ(RLE_Unpack(1, packed.data(), packed_bytes, buffer, sizeof buffer, Collect, &unpacked, 0,
                       1 << 30),
            600);
  EXPECT_EQ(unpacked, source);
}

TEST(QranRunLength, UnusableArgumentsFail)
{
  uint8_t out[4];
  const uint8_t in[2] = {1, 1};
  EXPECT_EQ(RLE_Pack(0, in, 2, out, 4, nullptr, nullptr), -1);
  EXPECT_EQ(RLE_Pack(1, in, 2, nullptr, 4, nullptr, nullptr), -1);
  EXPECT_EQ(RLE_Unpack(1, in, 2, out, 0, nullptr, nullptr, 0, 4), -1);
  EXPECT_EQ(RLE_PackFromReader(1, nullptr, nullptr, out, 4, nullptr, nullptr), -1);
}

} // namespace

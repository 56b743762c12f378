// Raster requests with scripted operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "handler_harness.h"
#include "main/handlers/raster_operations.h"
#include "vlm_channel_records.h"
#include "vlm_tile_buffer.h"

namespace raster_handlers_test
{

namespace
{

using handler_test::Harness;

struct Seen {
  bool called = false;
  bool by_value = false;
  int32_t kind = 0, count = 0;
  std::vector<double> values;
  int32_t colormap = -1, statistics_block = -1;
};
Seen seen;

VL_ERROR_CODE noted_alter(Server_Connection *, VL_RASBANDINFO *, SV_BAND_BLOCK colormap,
                          SV_BAND_BLOCK statistics_block, SV_BAND_BLOCK, SV_BAND_BLOCK,
                          const SV_BAND_STATISTICS *statistics)
{
  seen.called = true;
  seen.colormap = colormap.length;
  seen.statistics_block = statistics_block.length;
  if (statistics) {
    seen.by_value = true;
    seen.kind = statistics->kind;
    seen.count = statistics->count;
    if (statistics->values)
      seen.values.assign(statistics->values, statistics->values + statistics->count - 1);
  }
  return 0;
}

VL_RASBANDINFO band_with(int32_t flags)
{
  VL_RASBANDINFO band{};
  std::memcpy(band.tag, "BnD", 4);
  band.band_id = 3;
  band.band_flags = flags;
  return band;
}

class RasterRequests : public ::testing::Test
{
protected:
  void SetUp() override
  {
    seen = Seen{};
    SV_raster_operations.rasterband_alter = noted_alter;
  }
  void TearDown() override
  {
    SV_raster_operations = SV_raster_operations_default;
  }
  void send_band(int32_t flags, int32_t mask)
  {
    VL_RASBANDINFO band = band_with(flags);
    ASSERT_EQ(CH_write_rasterband(h.client, &band), 0);
    ASSERT_EQ(CH_write_long(h.client, mask), 0);
  }
  void expect_answer(VL_ERROR_CODE status)
  {
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(137), status);
    EXPECT_EQ(h.read_long(), status);
    h.expect_next_command(43);
    EXPECT_EQ(h.waiting(), 0);
  }
  Harness h;
};

TEST_F(RasterRequests, BandAlterWithMaskZeroReadsTheBandAndTheMaskOnly)
{
  send_band(VL_RASBAND_STATISTICS | VL_RASBAND_COLORMAP, 0);
  expect_answer(0);
  EXPECT_FALSE(seen.by_value);
  EXPECT_EQ(seen.colormap, 0);
}

TEST_F(RasterRequests, StatisticsByValueOfKindFiveBringCountMinusOneFloats)
{
  send_band(VL_RASBAND_STATISTICS, 0x1);
  ASSERT_EQ(CH_write_long(h.client, 5), 0);
  ASSERT_EQ(CH_write_long(h.client, 4), 0);
  for (double v : {1.0, 2.0, 3.0})
    ASSERT_EQ(CH_write_lfloat(h.client, v), 0);
  expect_answer(0);
  EXPECT_TRUE(seen.by_value);
  EXPECT_EQ(seen.kind, 5);
  EXPECT_EQ(seen.values, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(RasterRequests, StatisticsByValueTakePrecedenceOverTheStatisticsBlock)
{
  send_band(VL_RASBAND_STATISTICS, 0x1 | 0x4);
  ASSERT_EQ(CH_write_long(h.client, 2), 0);
  ASSERT_EQ(CH_write_long(h.client, 0), 0);
  expect_answer(0);
  EXPECT_TRUE(seen.by_value);
  EXPECT_EQ(seen.statistics_block, 0);
}

// A colour map longer than MAXBLOBSIZE is read and dropped; a negative
// length is refused.
TEST_F(RasterRequests, AnnouncedBlockLengthsAreCheckedBeforeTheyAllocate)
{
  h.conn.max_blob_size = 16;
  const std::vector<uint8_t> bytes(10000, 7);
  send_band(VL_RASBAND_COLORMAP, 0x2);
  ASSERT_EQ(CH_write_long(h.client, 10000), 0);
  ASSERT_EQ(CH_write_block(h.client, bytes.data(), 10000), 0);
  expect_answer(-12);

  send_band(VL_RASBAND_COLORMAP, 0x2);
  ASSERT_EQ(CH_write_long(h.client, -5), 0);
  expect_answer(-66);
  EXPECT_FALSE(seen.called);

  send_band(VL_RASBAND_COLORMAP, 0x2);
  ASSERT_EQ(CH_write_long(h.client, 16), 0);
  ASSERT_EQ(CH_write_block(h.client, bytes.data(), 16), 0);
  expect_answer(0);
  EXPECT_EQ(seen.colormap, 16);
}

TEST_F(RasterRequests, AnObjectLongerThanItWasStoredIsRefusedWithItsKindsStatus)
{
  SV_raster_operations.rasterband_get_object = [](Server_Connection *, int32_t, int32_t, int32_t,
                                                  void **object, int32_t *stored) -> VL_ERROR_CODE {
    *object = std::malloc(1);
    *stored = 40;
    return 0;
  };
  static int32_t length = 0;
  SV_raster_operations.rasterband_object_serialized_length = [](int32_t, const void *) {
    return length;
  };
  SV_raster_operations.rasterband_object_serialize = [](int32_t, const void *,
                                                        void *bytes) -> VL_ERROR_CODE {
    std::memset(bytes, 9, static_cast<size_t>(length));
    return 0;
  };
  const struct {
    int32_t kind, length;
    VL_ERROR_CODE status;
  } cases[] = {{3, 41, -312}, {2, 41, -311}, {4, 41, -377}, {5, 41, -404},
               {9, 41, -1},   {3, 40, 0},    {3, 0, 0}};
  for (const auto &c : cases) {
    length = c.length;
    ASSERT_EQ(CH_write_long(h.client, 1), 0);
    ASSERT_EQ(CH_write_long(h.client, 3), 0);
    ASSERT_EQ(CH_write_long(h.client, c.kind), 0);
    EXPECT_EQ(h.run(249), c.status) << c.kind;
    EXPECT_EQ(h.read_long(), c.status);
    if (c.status == 0) {
      EXPECT_EQ(h.read_long(), c.length);
      std::vector<uint8_t> got(static_cast<size_t>(c.length) + 1);
      if (c.length > 0) {
        ASSERT_EQ(CH_read_block(h.client, got.data(), c.length), 0);
      }
    }
    EXPECT_EQ(h.waiting(), 0) << c.kind;
  }
}

TEST_F(RasterRequests, BandCreateReadsAColourMapOnlyForABandThatHasOne)
{
  static int32_t colormap_length = -1;
  SV_raster_operations.rasterband_create = [](Server_Connection *, VL_RASBANDINFO *band, int32_t,
                                              SV_BAND_BLOCK colormap) -> VL_ERROR_CODE {
    colormap_length = colormap.length;
    band->band_id = 77;
    return 0;
  };
  const uint8_t bytes[4] = {1, 2, 3, 4};
  for (int32_t flags : {0, VL_RASBAND_COLORMAP}) {
    VL_RASBANDINFO band = band_with(flags);
    ASSERT_EQ(CH_write_rasterband(h.client, &band), 0);
    if (flags) {
      ASSERT_EQ(CH_write_long(h.client, 4), 0);
      ASSERT_EQ(CH_write_block(h.client, bytes, 4), 0);
    }
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(138), 0);
    EXPECT_EQ(colormap_length, flags ? 4 : 0);
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(h.read_long(), 77);
    h.expect_next_command(43);
  }
}

TEST_F(RasterRequests, NextTileBufferOfAnUnknownStreamIsStreamNotFound)
{
  ASSERT_EQ(CH_write_long(h.client, 9), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(147), -107);
  EXPECT_EQ(h.read_long(), -107);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

// Without an open tile query the reply is still a tile buffer, empty and
// last, carrying -113: the client reads a buffer whatever happened.
TEST_F(RasterRequests, NextTileBufferWithoutATileQueryIsAnEmptyLastBuffer)
{
  Server_Stream stream{};
  stream.stream_id = 12;
  stream.connection = &h.conn;
  h.conn.streams = &stream;
  ASSERT_EQ(CH_write_long(h.client, 12), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(147), -113);
  RB_Buffer *buffer = nullptr;
  ASSERT_EQ(RB_init(&buffer, 64), 0);
  ASSERT_EQ(RB_receive_buffer(buffer, h.client), 0);
  EXPECT_EQ(RB_get_error(buffer), -113);
  EXPECT_NE(RB_is_last(buffer), 0);
  EXPECT_EQ(RB_get_num_tiles(buffer), 0);
  RB_free(&buffer);
  h.expect_next_command(43);
  h.conn.streams = nullptr;
}

} // namespace

} // namespace raster_handlers_test

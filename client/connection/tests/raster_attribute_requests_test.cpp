// The compression property of a raster read from a row, asked of the
// fake worker as an object of the raster's first band.
#include "test_connection.h"

#include "vlm_command.h"
#include "vlm_export_rasters.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr.h"

#include <gtest/gtest.h>

#include <string>

namespace raster_attribute_requests_test
{

namespace
{

using fake::Long;

constexpr int32_t kColumn = 3, kBand = 1, kPropertyObject = 6;

// A read record of one band of `compression` on the connection.
struct ReadRecord {
  VL_RASTERATTR *record = nullptr;
  ReadRecord(VL_CONNECTION *connection, int32_t compression)
  {
    EXPECT_EQ(VL_rasterattr_create(&record, 0), 0);
    record->connection = connection;
    EXPECT_EQ(VLS_rasterband_alloc(1, &record->band_list), 0);
    record->num_bands = 1;
    VL_RASBANDINFO &band = *record->band_list[0];
    band.band_id = kBand;
    band.rastercolumn_id = kColumn;
    band.band_types = VLS_PIXEL_WORD(VLS_PIXEL_TYPE_USHORT, compression);
  }
  ~ReadRecord()
  {
    VL_rasterattr_free(record);
  }
};

// Request 249 for the property, answered with an object whose last four
// bytes hold `property` most significant first.
fake::Step property_step(int32_t property, int32_t length = 8)
{
  const auto word = static_cast<uint32_t>(property);
  std::string object = {'\x7f',
                        '\x7f',
                        '\x7f',
                        '\x7f',
                        static_cast<char>(word >> 24),
                        static_cast<char>(word >> 16),
                        static_cast<char>(word >> 8),
                        static_cast<char>(word)};
  object.resize(static_cast<size_t>(length));
  return fake::request(RasterBandGetObject, {Long(kColumn), Long(kBand), Long(kPropertyObject)},
                       {Long(0), Long(length), fake::Block(object)});
}

TEST(CompressionProperty, TheBitRateComesBackInThousandthsOfABit)
{
  TestConnection c(CH_KIND_SOCKET, {property_step(-750), property_step(80)});
  ReadRecord jpeg2000(c.get(), VL_COMPRESSION_JP2);
  double rate = 0;
  ASSERT_EQ(VL_rasterattr_get_compression_property(jpeg2000.record, "bitrate", &rate), 0);
  EXPECT_EQ(rate, 0.75);
  int32_t quality = 0;
  ASSERT_EQ(VL_rasterattr_get_compression_property(jpeg2000.record, "quality", &quality), 0);
  EXPECT_EQ(quality, 80);
  EXPECT_EQ(c.worker->count(RasterBandGetObject), 2);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(CompressionProperty, AnObjectOfAnotherLengthOrAPropertyOfTheWrongSignFails)
{
  TestConnection c(CH_KIND_SOCKET,
                   {property_step(75), property_step(-750, 12), property_step(-2000)});
  ReadRecord jpeg2000(c.get(), VL_COMPRESSION_JP2);
  double rate = 0;
  EXPECT_EQ(VL_rasterattr_get_compression_property(jpeg2000.record, "bitrate", &rate), -1);
  EXPECT_EQ(VL_rasterattr_get_compression_property(jpeg2000.record, "bitrate", &rate), -1);
  // The longer object was dropped whole: the next answer reads in step.
  ASSERT_EQ(VL_rasterattr_get_compression_property(jpeg2000.record, "bitrate", &rate), 0);
  EXPECT_EQ(rate, 2.0);
  ReadRecord deflated(c.get(), VL_COMPRESSION_ZLIB);
  int32_t quality = 0;
  EXPECT_EQ(VL_rasterattr_get_compression_property(deflated.record, "quality", &quality), -1);
  EXPECT_EQ(c.worker->count(RasterBandGetObject), 3);
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace raster_attribute_requests_test

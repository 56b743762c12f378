// Band and raster requests against the fake worker: attachments fetched
// once on first use, what the band alter request sends by its update mask
// and the worker's release, the checks made before anything is sent, and
// band lists that cannot be held.
#include "test_connection.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_info_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_raster_transforms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace raster_band_requests_test
{

namespace
{

using fake::Long;

constexpr int32_t kColumn = 3, kBand = 1;
constexpr int32_t kAllAttachments =
    VL_RASBAND_STATISTICS | VL_RASBAND_COLORMAP | VL_RASBAND_TRANSFORMS | VL_RASBAND_METADATA;

VL_RASBANDINFO stored_band(int32_t flags, int32_t pixel_type = VLS_PIXEL_TYPE_USHORT)
{
  VL_RASBANDINFO band{};
  VLS_initialize_rasbandinfo(&band);
  band.band_id = kBand;
  band.rastercolumn_id = kColumn;
  band.sequence_nbr = 1;
  band.band_flags = flags;
  band.band_types = VLS_PIXEL_WORD(pixel_type, 0);
  band.band_width = band.band_height = band.tile_width = band.tile_height = 4;
  return band;
}

// Request 140 answered with `band`.
fake::Step read_band_step(const VL_RASBANDINFO &band)
{
  fake::Step step = fake::request(RasterBandGetById, {Long(kColumn), Long(kBand)}, {Long(0)});
  step.answer_more = [band](CHANLSYS *channel) { return CH_write_rasterband(channel, &band); };
  return step;
}

std::string block_of(void *bytes, int32_t length)
{
  std::string block(static_cast<const char *>(bytes), static_cast<size_t>(length));
  std::free(bytes);
  return block;
}

std::string stats_block(double min)
{
  const double histogram[2] = {3, 13};
  VL_RASSTATS stats{min, 40, 20, 5, 3, 2, nullptr, const_cast<double *>(histogram)};
  void *bytes = nullptr;
  int32_t length = 0;
  EXPECT_EQ(VLS_rasterband_stats_serialize(&stats, &bytes, &length), 0);
  return block_of(bytes, length);
}

// Request 249 (or an older worker's request) answered with `block`.
fake::Step object_step(int32_t code, std::vector<fake::Value> reads, const std::string &block)
{
  return fake::request(code, std::move(reads),
                       {Long(0), Long(static_cast<int32_t>(block.size())), fake::Block(block)});
}

struct Band {
  VL_RASBANDINFO *record = nullptr;
  Band()
  {
    EXPECT_EQ(VL_rasbandinfo_create(&record), 0);
  }
  ~Band()
  {
    VL_rasbandinfo_free(record);
  }
};

TEST(BandAttachmentFetch, StatisticsAreFetchedOnceOnFirstUse)
{
  TestConnection c(CH_KIND_SOCKET,
                   {read_band_step(stored_band(kAllAttachments)),
                    object_step(RasterBandGetObject, {Long(kColumn), Long(kBand), Long(2)},
                                stats_block(7.5))});
  Band band;
  ASSERT_EQ(VL_rasterband_get_info_by_id(c.get(), kColumn, kBand, band.record), 0);
  EXPECT_EQ(band.record->connection, c.get());
  EXPECT_EQ(VL_rasbandinfo_has_stats(band.record), 1);
  double min = 0, max = 0;
  ASSERT_EQ(VL_rasbandinfo_get_stats_min(band.record, &min), 0);
  EXPECT_EQ(min, 7.5);
  ASSERT_EQ(VL_rasbandinfo_get_stats_max(band.record, &max), 0);
  EXPECT_EQ(max, 40);
  EXPECT_EQ(c.worker->count(RasterBandGetObject), 1);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(BandAttachmentFetch, AnOlderWorkerIsAskedForStatisticsAndColourMapsByTheirOwnRequests)
{
  const VL_RASCOLORMAP colormap{1, 0, 1, const_cast<char *>("abc")};
  void *bytes = nullptr;
  int32_t length = 0;
  ASSERT_EQ(VLS_rasterband_colormap_serialize(&colormap, &bytes, &length), 0);
  fake::Options options;
  options.release = 89000;
  TestConnection c(CH_KIND_SOCKET,
                   {read_band_step(stored_band(kAllAttachments)),
                    object_step(RasterBandGetStats, {Long(kColumn), Long(kBand)}, stats_block(1)),
                    object_step(RasterBandGetColorMap, {Long(kColumn), Long(kBand)},
                                block_of(bytes, length))},
                   options);
  Band band;
  ASSERT_EQ(VL_rasterband_get_info_by_id(c.get(), kColumn, kBand, band.record), 0);
  double mean = 0;
  ASSERT_EQ(VL_rasbandinfo_get_stats_mean(band.record, &mean), 0);
  EXPECT_EQ(mean, 20);
  int32_t type = 0, data_type = 0, count = 0;
  void *entries = nullptr;
  ASSERT_EQ(VL_rasbandinfo_get_colormap(band.record, &type, &data_type, &count, &entries), 0);
  EXPECT_EQ(std::string(static_cast<char *>(entries), 3), "abc");
  VL_rasbandinfo_free_colormap(entries);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(BandAttachmentFetch, ABlockThatDoesNotRebuildLeavesTheBandWithout)
{
  // A metadata block whose own length differs from what came; blocks cut
  // short for the other kinds.
  std::string metadata("\0\0\0\x09\0abc", 8);
  struct Case {
    int32_t kind;
    std::string block;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {2, stats_block(1).substr(0, 30), -311},
      {3, std::string("\0\0\0\x10\0\0\0\x01", 8), -312},
      {4, std::string("\0\0\0\x0c\0\0\0\0\0\0\0\x01", 12), -377},
      {5, metadata, -404},
  };
  for (const Case &k : cases) {
    TestConnection c(CH_KIND_SOCKET,
                     {read_band_step(stored_band(kAllAttachments)),
                      object_step(RasterBandGetObject, {Long(kColumn), Long(kBand), Long(k.kind)},
                                  k.block)});
    Band band;
    ASSERT_EQ(VL_rasterband_get_info_by_id(c.get(), kColumn, kBand, band.record), 0);
    double value = 0;
    int32_t a = 0, b = 0, count = 0;
    void *data = nullptr;
    VL_TRANSFORMINFO **list = nullptr;
    VL_ERROR_CODE status = 0;
    switch (k.kind) {
    case 2:
      status = VL_rasbandinfo_get_stats_stddev(band.record, &value);
      break;
    case 3:
      status = VL_rasbandinfo_get_colormap(band.record, &a, &b, &count, &data);
      break;
    case 4:
      status = VL_rasbandinfo_get_transform_list(band.record, &list, &count);
      break;
    default:
      status = VL_rasbandinfo_get_tdb_metadata(band.record, &data, &count);
    }
    EXPECT_EQ(status, k.status) << k.kind;
    EXPECT_EQ(c->error.vlm_error, k.status);
    EXPECT_EQ(band.record->statistics, nullptr);
    EXPECT_EQ(band.record->colormap, nullptr);
    EXPECT_EQ(band.record->transforms, nullptr);
    EXPECT_EQ(band.record->metadata, nullptr);
    EXPECT_TRUE(c.worker->failures().empty());
  }
}

// Request 137 as the worker reads it: the band and its mask, then what
// `rest` reads.
fake::Step alter_step(uint32_t mask, std::vector<fake::Value> rest, fake::Hook more = {})
{
  fake::Step step = fake::request(RasterBandAlter, {}, {Long(0)});
  step.read_more = [mask, rest, more](CHANLSYS *channel) {
    VL_RASBANDINFO band{};
    int32_t sent_mask = 0;
    if (CH_read_rasterband(channel, &band) != 0 || CH_read_long(channel, &sent_mask) != 0 ||
        static_cast<uint32_t>(sent_mask) != mask)
      return -1;
    for (const fake::Value &value : rest) {
      int32_t number = 0;
      if (CH_read_long(channel, &number) != 0 || number != value.integer)
        return -1;
    }
    return more ? more(channel) : 0;
  };
  return step;
}

TEST(BandAlter, AComputationRequestSendsTheBinFunctionAndNoBlock)
{
  std::vector<double> breaks_read;
  TestConnection c(CH_KIND_SOCKET,
                   {read_band_step(stored_band(kAllAttachments)),
                    alter_step(VL_RASBAND_CHANGED_STATISTICS |
                                   VL_RASBAND_CHANGED_STATISTICS_BLOCK,
                               {Long(5), Long(4)},
                               [&](CHANLSYS *channel) {
                                 breaks_read.resize(3);
                                 return CH_read_lfloat_array(channel, breaks_read.data(), 3);
                               })});
  Band band;
  ASSERT_EQ(VL_rasterband_get_info_by_id(c.get(), kColumn, kBand, band.record), 0);
  // Computed values of two bins, then a request for four: the values are
  // not sent (nor read past their two bins).
  const double histogram[2] = {8, 8};
  ASSERT_EQ(VLS_rasbandinfo_set_stats_histogram(band.record, 3, 2, nullptr, histogram), 0);
  const double breaks[3] = {10, 20, 30};
  ASSERT_EQ(VL_rasbandinfo_set_bin_function(band.record, 5, 4, breaks), 0);
  ASSERT_EQ(VL_rasterband_alter(c.get(), band.record), 0);
  EXPECT_EQ(breaks_read, std::vector<double>({10, 20, 30}));
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(BandAlter, BinFunctionsAreCheckedAgainstThePixelTypeBeforeSending)
{
  struct Case {
    int32_t pixel_type;
    int32_t function;
    int32_t bins;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {VLS_PIXEL_TYPE_UCHAR, 3, 4, -310},  {VLS_PIXEL_TYPE_USHORT, 2, 0, -310},
      {VLS_PIXEL_TYPE_1BIT, 2, 0, 0},      {VLS_PIXEL_TYPE_FLOAT, 3, 4, 0},
      {VLS_PIXEL_TYPE_UCHAR, 1, 0, 0},     {VLS_PIXEL_TYPE_DOUBLE, 1, -1, 0},
  };
  for (const Case &k : cases) {
    fake::Script script;
    if (k.status == 0)
      script.push_back(alter_step(VL_RASBAND_CHANGED_STATISTICS, {Long(k.function), Long(k.bins)}));
    TestConnection c(CH_KIND_SOCKET, script);
    Band band;
    *band.record = stored_band(0, k.pixel_type);
    ASSERT_EQ(VL_rasbandinfo_set_bin_function(band.record, k.function, k.bins, nullptr), 0);
    EXPECT_EQ(VL_rasterband_alter(c.get(), band.record), k.status) << k.pixel_type;
    EXPECT_EQ(c.worker->count(RasterBandAlter), k.status == 0 ? 1 : 0);
    EXPECT_TRUE(c.worker->failures().empty());
  }
}

// A band that changed every attachment the program can set.
void change_everything(VL_RASBANDINFO *band)
{
  const double histogram[2] = {1, 2};
  ASSERT_EQ(VLS_rasbandinfo_set_stats_histogram(band, 3, 2, nullptr, histogram), 0);
  ASSERT_EQ(VL_rasbandinfo_set_colormap(band, 1, 0, 1, "rgb"), 0);
  ASSERT_EQ(VL_rasbandinfo_set_tdb_metadata(band, "meta", 4), 0);
  VL_TRANSFORMINFO *transform = nullptr;
  ASSERT_EQ(VL_transforminfo_create(&transform), 0);
  VL_TRANSFORMINFO *slots[2] = {transform, nullptr};
  ASSERT_EQ(VL_rasbandinfo_set_transform_list(band, slots, 1), 0);
  VL_transforminfo_free(transform);
}

TEST(BandAlter, WorkersBelow90000GetOnlyTheColourMap)
{
  constexpr uint32_t kMask = VL_RASBAND_CHANGED_STATISTICS_BLOCK | VL_RASBAND_CHANGED_COLORMAP |
                             VL_RASBAND_CHANGED_TRANSFORMS | VL_RASBAND_CHANGED_METADATA;
  for (const int32_t release : {89000, VL_CURRENT_RELEASE}) {
    std::vector<int32_t> lengths;
    fake::Options options;
    options.release = release;
    const int32_t blocks = release == 89000 ? 1 : 4;
    TestConnection c(CH_KIND_SOCKET,
                     {alter_step(kMask, {}, [&lengths, blocks](CHANLSYS *channel) {
                       for (int32_t i = 0; i < blocks; ++i) {
                         int32_t length = 0;
                         if (CH_read_long(channel, &length) != 0 || length < 4)
                           return -1;
                         std::string bytes(static_cast<size_t>(length), '\0');
                         if (CH_read_block(channel, bytes.data(), length) != 0)
                           return -1;
                         lengths.push_back(length);
                       }
                       return 0;
                     })},
                     options);
    Band band;
    *band.record = stored_band(0);
    change_everything(band.record);
    ASSERT_EQ(VL_rasterband_alter(c.get(), band.record), 0) << release;
    ASSERT_EQ(lengths.size(), static_cast<size_t>(blocks));
    EXPECT_EQ(lengths[0], 16 + 3); // the colour map comes first
    if (blocks == 4)
      EXPECT_EQ(lengths[3], 4 + 5); // the metadata block last
    EXPECT_TRUE(c.worker->failures().empty());
  }
}

TEST(BandRequests, ChecksFailBeforeAnythingIsSent)
{
  TestConnection c(CH_KIND_SOCKET, {});
  Band band;
  int32_t id = 0;
  EXPECT_EQ(VL_rasterband_create(c.get(), band.record, &id), -227);
  EXPECT_EQ(VL_rasterband_create(c.get(), band.record, nullptr), -65);
  EXPECT_EQ(VL_rasterband_get_info_by_id(c.get(), 0, 1, band.record), -227);
  EXPECT_EQ(VL_rasterband_get_info_by_id(c.get(), 1, 0, band.record), -246);
  // A changed colour map whose flag says there is none.
  band.record->rastercolumn_id = kColumn;
  band.record->update_mask = VL_RASBAND_CHANGED_COLORMAP;
  band.record->band_flags = VL_RASBAND_COLORMAP;
  EXPECT_EQ(VL_rasterband_alter(c.get(), band.record), -243);
  VL_RASTERINFO *raster = nullptr;
  ASSERT_EQ(VL_rasterinfo_create(&raster), 0);
  EXPECT_EQ(VL_raster_create(c.get(), raster, &id), -227);
  EXPECT_EQ(VL_raster_delete(c.get(), raster), -229);
  raster->rastercolumn_id = kColumn;
  raster->raster_id = 2;
  band.record->update_mask = 0;
  band.record->rastercolumn_id = kColumn + 1;
  EXPECT_EQ(VL_raster_add_band(c.get(), raster, band.record), -227);
  band.record->rastercolumn_id = kColumn;
  band.record->raster_id = 9;
  EXPECT_EQ(VL_raster_drop_band(c.get(), raster, band.record), -229);
  EXPECT_EQ(c->error.vlm_error, -229);
  VL_rasterinfo_free(raster);
  EXPECT_TRUE(c.worker->requests().empty());
}

TEST(BandRequests, RastersAreCreatedWithoutANumberAndNameTheirBandsAfterThemselves)
{
  fake::Step create = fake::request(RasterCreate, {}, {Long(0), Long(2)});
  create.read_more = [](CHANLSYS *channel) {
    VL_RASTERINFO sent{};
    return CH_read_raster(channel, &sent) == 0 && sent.raster_id == 0 &&
                   sent.rastercolumn_id == kColumn
               ? 0
               : -1;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {create,
                    fake::request(RasterAddBand, {Long(kColumn), Long(2), Long(kBand)}, {Long(0)}),
                    fake::request(RasterDropBand, {Long(kColumn), Long(2), Long(kBand)},
                                  {Long(-229)})});
  VL_RASTERINFO *raster = nullptr;
  ASSERT_EQ(VL_rasterinfo_create(&raster), 0);
  ASSERT_EQ(VL_rasterinfo_set_rascol_id(raster, kColumn), 0);
  int32_t raster_id = 0;
  ASSERT_EQ(VL_raster_create(c.get(), raster, &raster_id), 0);
  EXPECT_EQ(raster_id, 2);
  EXPECT_EQ(raster->raster_id, 0); // the record is not changed
  raster->raster_id = raster_id;
  Band band;
  *band.record = stored_band(0);
  EXPECT_EQ(VL_raster_add_band(c.get(), raster, band.record), 0);
  EXPECT_EQ(VL_raster_drop_band(c.get(), raster, band.record), -229); // the worker's word
  VL_rasterinfo_free(raster);
  EXPECT_TRUE(c.worker->failures().empty());
}

fake::Step band_list_step(int32_t announced, int32_t sent)
{
  fake::Step step =
      fake::request(RasterBandGetList, {Long(kColumn), Long(-1)}, {Long(0), Long(announced)});
  if (announced > 0)
    step.answer_more = [sent](CHANLSYS *channel) {
      std::vector<VL_RASBANDINFO> bands(static_cast<size_t>(sent), stored_band(0));
      return CH_write_rasterband_list(channel, bands.data(), sent);
    };
  return step;
}

TEST(BandRequests, ABandListThatCannotBeHeldIsReadAndDropped)
{
  TestConnection c(CH_KIND_SOCKET,
                   {band_list_step(0, 0), band_list_step(INT32_MAX, 2), band_list_step(2, 2)});
  VL_RASBANDINFO **list = nullptr;
  int32_t count = 5;
  ASSERT_EQ(VL_rasterband_get_info_list(c.get(), kColumn, &list, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(VL_rasterband_get_info_list(c.get(), kColumn, &list, &count), -13);
  ASSERT_EQ(VL_rasterband_get_info_list(c.get(), kColumn, &list, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[1]->connection, c.get());
  EXPECT_EQ(list[1]->band_id, kBand);
  VL_rasterband_free_info_list(count, list);
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace raster_band_requests_test

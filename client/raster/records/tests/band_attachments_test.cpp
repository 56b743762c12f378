// A band record's attachments without a worker: the bin function rules,
// statistics the program set, colour maps, metadata and transform lists
// kept as copies, and the update mask that tells the alter request what
// changed.
#include "listed_connection.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_transforms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace band_attachments_test
{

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

TEST(BandAttachments, BinFunctionsFollowTheirRules)
{
  ListedConnection listed;
  const double table[3] = {1, 2, 3};
  struct Case {
    int32_t function;
    int32_t bins;
    bool with_table;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {1, 0, false, 0},    {1, -4, false, 0},   {2, 0, false, 0},     {5, 4, true, 0},
      {3, 2, false, 0},    {2, 3, false, -66},  {3, 1, false, -66},   {5, 1, true, -66},
      {3, 4, true, -66},   {5, 4, false, -66},  {1, 0, true, -66},
  };
  for (const Case &k : cases) {
    Band band;
    EXPECT_EQ(VL_rasbandinfo_set_bin_function(band.record, k.function, k.bins,
                                              k.with_table ? table : nullptr),
              k.status)
        << k.function << "," << k.bins;
    EXPECT_EQ(band.record->update_mask, k.status == 0 ? uint32_t{VL_RASBAND_CHANGED_STATISTICS} : 0u);
  }
  VL_RASBANDINFO stack{};
  EXPECT_EQ(VL_rasbandinfo_set_bin_function(&stack, 1, 0, nullptr), -243);
}

TEST(BandAttachments, StatisticsNeedAConnectionAndAnUnchangedBinFunction)
{
  ListedConnection listed;
  Band band;
  double value = 0;
  EXPECT_EQ(VL_rasbandinfo_get_stats_min(band.record, nullptr), -65);
  EXPECT_EQ(VL_rasbandinfo_has_stats(band.record), 0);
  ASSERT_EQ(VLS_rasbandinfo_set_stats_min(band.record, 4.5), 0);
  EXPECT_EQ(VL_rasbandinfo_has_stats(band.record), 1);
  // Held, but a record the program built fetches nothing.
  EXPECT_EQ(VL_rasbandinfo_get_stats_min(band.record, &value), -296);

  int32_t placeholder = 0;
  band.record->connection = &placeholder; // a record read from a worker
  EXPECT_EQ(VL_rasbandinfo_get_stats_min(band.record, &value), 0);
  EXPECT_EQ(value, 4.5);
  const double breaks[2] = {10, 20};
  ASSERT_EQ(VL_rasbandinfo_set_bin_function(band.record, 5, 3, breaks), 0);
  EXPECT_EQ(VL_rasbandinfo_has_stats(band.record), 0);
  EXPECT_EQ(VL_rasbandinfo_get_stats_min(band.record, &value), -284);
  ASSERT_EQ(VL_rasbandinfo_set_bin_function(band.record, 0, 0, nullptr), 0);
  EXPECT_EQ(band.record->statistics, nullptr);
  EXPECT_EQ(band.record->band_flags & VL_RASBAND_STATISTICS, 0);
  band.record->connection = nullptr;
}

TEST(BandAttachments, AHistogramComesBackAsOneBlockWithItsBreakValuesBehind)
{
  ListedConnection listed;
  Band band;
  int32_t placeholder = 0;
  const double histogram[3] = {5, 6, 7}, breaks[2] = {1.5, 2.5};
  ASSERT_EQ(VLS_rasbandinfo_set_stats_histogram(band.record, 5, 3, breaks, histogram), 0);
  band.record->connection = &placeholder;
  int32_t function = 0, bins = 0;
  double *table = nullptr, *values = nullptr;
  ASSERT_EQ(VL_rasbandinfo_get_stats_histogram(band.record, &function, &bins, &table, &values), 0);
  EXPECT_EQ(function, 5);
  ASSERT_EQ(bins, 3);
  EXPECT_EQ(std::vector<double>(values, values + 3), std::vector<double>({5, 6, 7}));
  EXPECT_EQ(table, values + 3);
  EXPECT_EQ(std::vector<double>(table, table + 2), std::vector<double>({1.5, 2.5}));
  VL_rasbandinfo_free_stats_histogram(table, values);

  const double one[1] = {9};
  ASSERT_EQ(VLS_rasbandinfo_set_stats_histogram(band.record, 3, 1, nullptr, one), 0);
  ASSERT_EQ(VL_rasbandinfo_get_stats_histogram(band.record, &function, &bins, &table, &values), 0);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(VLS_rasbandinfo_set_stats_histogram(band.record, 3, -2, nullptr, one), -66);
  EXPECT_EQ(VLS_rasbandinfo_set_stats_histogram(band.record, 5, 1, breaks, one), -66);
  EXPECT_EQ(VLS_rasbandinfo_set_stats_histogram(band.record, 3, 1, nullptr, nullptr), -65);
  band.record->connection = nullptr;
}

TEST(BandAttachments, ColourMapsAreCopiedInAndOutAndRemovedByTypeZero)
{
  ListedConnection listed;
  Band band;
  std::vector<uint16_t> entries(4 * 256);
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i] = static_cast<uint16_t>(i * 7);
  EXPECT_EQ(VL_rasbandinfo_set_colormap(band.record, 2, 1, 0, entries.data()), -66);
  EXPECT_EQ(VL_rasbandinfo_set_colormap(band.record, 2, 1, 256, nullptr), -65);
  ASSERT_EQ(VL_rasbandinfo_set_colormap(band.record, 2, 1, 256, entries.data()), 0);
  EXPECT_EQ(VL_rasbandinfo_has_colormap(band.record), 1);
  int32_t type = 0, data_type = 0, count = 0;
  void *data = nullptr;
  ASSERT_EQ(VL_rasbandinfo_get_colormap(band.record, &type, &data_type, &count, &data), 0);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(data_type, 1);
  EXPECT_EQ(count, 256);
  EXPECT_EQ(std::memcmp(data, entries.data(), 2048), 0);
  VL_rasbandinfo_free_colormap(data);

  ASSERT_EQ(VL_rasbandinfo_set_colormap(band.record, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(VL_rasbandinfo_has_colormap(band.record), 0);
  EXPECT_EQ(VL_rasbandinfo_get_colormap(band.record, &type, &data_type, &count, &data), -309);
  EXPECT_EQ(band.record->update_mask, uint32_t{VL_RASBAND_CHANGED_COLORMAP});
}

TEST(BandAttachments, MetadataIsHeldAsItsBlockAndHandedOutAsItsData)
{
  ListedConnection listed;
  Band band;
  const char data[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(VL_rasbandinfo_set_tdb_metadata(band.record, data, -1), -66);
  EXPECT_EQ(VL_rasbandinfo_set_tdb_metadata(band.record, nullptr, 3), -65);
  ASSERT_EQ(VL_rasbandinfo_set_tdb_metadata(band.record, data, 10), 0);
  const auto *block = reinterpret_cast<const unsigned char *>(band.record->metadata);
  EXPECT_EQ(block[3], 15); // the length of the block, big-endian
  EXPECT_EQ(block[4], 0);
  void *copy = nullptr;
  int32_t length = 0;
  ASSERT_EQ(VL_rasbandinfo_get_tdb_metadata(band.record, &copy, &length), 0);
  ASSERT_EQ(length, 10);
  EXPECT_EQ(std::memcmp(copy, data, 10), 0);
  VL_rasbandinfo_free_tdb_metadata(copy);
  ASSERT_EQ(VL_rasbandinfo_set_tdb_metadata(band.record, nullptr, 0), 0);
  EXPECT_EQ(VL_rasbandinfo_get_tdb_metadata(band.record, &copy, &length), -403);
  EXPECT_NE(band.record->metadata, nullptr); // held until replaced or freed
}

TEST(BandAttachments, TransformListsKeepTheirEmptySlots)
{
  ListedConnection listed;
  Band band;
  VL_TRANSFORMINFO *first = nullptr, *second = nullptr;
  ASSERT_EQ(VL_transforminfo_create(&first), 0);
  ASSERT_EQ(VL_transforminfo_create(&second), 0);
  const double coefficients[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(VL_transforminfo_set_polynomial(first, 0, coefficients), 0);
  const char custom[3] = {'a', 'b', 'c'};
  ASSERT_EQ(VL_transforminfo_set_custom(second, 9, 3, custom), 0);
  VL_TRANSFORMINFO *slots[4] = {first, nullptr, second, nullptr};
  EXPECT_EQ(VL_rasbandinfo_set_transform_list(band.record, slots, 0), -66);
  EXPECT_EQ(VL_rasbandinfo_set_transform_list(band.record, nullptr, 2), -65);
  ASSERT_EQ(VL_rasbandinfo_set_transform_list(band.record, slots, 2), 0);
  VL_transforminfo_free(first);
  VL_transforminfo_free(second);
  EXPECT_EQ(VL_rasbandinfo_has_transform_list(band.record), 1);

  VL_TRANSFORMINFO **copy = nullptr;
  int32_t count = 0;
  EXPECT_EQ(VL_rasbandinfo_get_transform_list(band.record, &copy, &count), -296);
  int32_t placeholder = 0;
  band.record->connection = &placeholder;
  ASSERT_EQ(VL_rasbandinfo_get_transform_list(band.record, &copy, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(copy[1], nullptr);
  EXPECT_EQ(copy[3], nullptr);
  EXPECT_EQ(copy[0]->payload.polynomial.coefficients[5], 6);
  ASSERT_EQ(copy[2]->payload.custom.length, 3);
  EXPECT_EQ(std::memcmp(copy[2]->payload.custom.data, "abc", 3), 0);
  VL_rasbandinfo_free_transform_list(copy, count);

  ASSERT_EQ(VL_rasbandinfo_set_transform_list(band.record, nullptr, 0), 0);
  EXPECT_EQ(VL_rasbandinfo_get_transform_list(band.record, &copy, &count), -378);
  EXPECT_NE(band.record->transforms, nullptr); // released once with the band
  EXPECT_EQ(band.record->update_mask, uint32_t{VL_RASBAND_CHANGED_TRANSFORMS});
  band.record->connection = nullptr;
}

} // namespace band_attachments_test

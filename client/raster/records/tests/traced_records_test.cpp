// Traced entry points of the raster records: one call of each band
// operation, traced with values, against the golden trace (addresses
// masked), and the nested trace of an attribute getter.
#include "listed_connection.h"
#include "vlm_build_paths.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace traced_records_test
{

namespace
{

std::string file_text(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every band operation once, on records without a worker behind them:
// what the calls answer matters less than what the trace writes.
void call_each_band_operation()
{
  VL_RASBANDINFO *band = nullptr;
  VL_RASBANDINFO *copy = nullptr;
  EXPECT_EQ(VL_rasbandinfo_create(&band), 0);
  EXPECT_EQ(VL_rasbandinfo_create(&copy), 0);
  int32_t a = 0, b = 0, c = 0;
  double x = 0, y = 0;
  VL_ENVELOPE extent{0, 0, 99, 49};
  VL_rasbandinfo_set_band_size(band, 100, 50);
  VL_rasbandinfo_set_tile_size(band, 32, 16);
  VL_rasbandinfo_set_extent(band, &extent);
  VL_rasbandinfo_set_pixel_type(band, 8);
  VL_rasbandinfo_set_compression_type(band, 1);
  VL_rasbandinfo_set_max_level(band, 3, 1);
  VL_rasbandinfo_set_band_name(band, "red");
  VL_rasbandinfo_set_rascol_id(band, 4);
  VL_rasbandinfo_set_band_number(band, 2);
  VL_rasbandinfo_duplicate(band, copy);
  VL_rasbandinfo_get_id(band, &a);
  VL_rasbandinfo_get_band_number(band, &a);
  VL_rasbandinfo_get_raster_id(band, &a);
  VL_rasbandinfo_get_rascol_id(band, &a);
  VL_rasbandinfo_get_pixel_type(band, &a);
  VL_rasbandinfo_get_compression_type(band, &a);
  VL_rasbandinfo_get_tile_size(band, &a, &b);
  VL_rasbandinfo_get_band_size(band, &a, &b);
  VL_rasbandinfo_get_extent(band, &extent);
  VL_rasbandinfo_get_tile_origin(band, &x, &y);
  struct tm time {
  };
  VL_rasbandinfo_get_time(band, VL_RASBAND_CREATION_TIME, &time);
  VL_rasbandinfo_get_max_level(band, &a, &b);
  char name[64] = {};
  VL_rasbandinfo_get_band_name(band, name);
  VL_rasbandinfo_has_stats(band);
  VL_rasbandinfo_get_stats_min(band, &x);
  VL_rasbandinfo_get_stats_max(band, &x);
  VL_rasbandinfo_get_stats_mean(band, &x);
  VL_rasbandinfo_get_stats_stddev(band, &x);
  double *bins = nullptr, *histogram = nullptr;
  VL_rasbandinfo_get_stats_histogram(band, &a, &b, &bins, &histogram);
  VL_rasbandinfo_free_stats_histogram(nullptr, nullptr);
  VL_rasbandinfo_set_bin_function(band, 1, 4, nullptr);
  const unsigned char entries[3] = {1, 2, 3};
  VL_rasbandinfo_set_colormap(band, 1, 0, 1, entries);
  VL_rasbandinfo_has_colormap(band);
  void *data = nullptr;
  if (VL_rasbandinfo_get_colormap(band, &a, &b, &c, &data) == 0)
    VL_rasbandinfo_free_colormap(data);
  VL_TRANSFORMINFO **transforms = nullptr;
  VL_rasbandinfo_get_transform_list(band, &transforms, &a);
  VL_rasbandinfo_free_transform_list(nullptr, 0);
  VL_rasbandinfo_set_transform_list(band, nullptr, 0);
  VL_rasbandinfo_has_transform_list(band);
  VL_rasbandinfo_has_tdb_metadata(band);
  VL_rasbandinfo_set_tdb_metadata(band, "meta", 4);
  void *metadata = nullptr;
  if (VL_rasbandinfo_get_tdb_metadata(band, &metadata, &a) == 0)
    VL_rasbandinfo_free_tdb_metadata(metadata);
  VL_rasbandinfo_free(copy);
  VL_rasbandinfo_free(band);
}

// The trace, with values, of what `calls` does, addresses masked; written
// in a private folder that is removed after.
template <typename Calls> std::string traced(Calls calls)
{
  EXPECT_EQ(VLS_trace_init_data_mutex(), 0);
  char pattern[] = "/tmp/vlm_record_trace_XXXXXX";
  if (mkdtemp(pattern) == nullptr)
    return "no folder";
  const std::string folder = pattern;
  EXPECT_EQ(VL_trace_on((folder + "/").c_str(), "CV"), 0);
  calls();
  EXPECT_EQ(VL_trace_off(), 0);
  const std::string text =
      std::regex_replace(file_text(folder + "/vl_trace.001"), std::regex("0x[0-9a-f]+"), "0x?");
  std::filesystem::remove_all(folder);
  return text;
}

TEST(RecordTrace, EachBandOperationWritesItsArgumentsAsTheGoldenTrace)
{
  ListedConnection listed;
  const std::string text = traced(call_each_band_operation);
  const std::string golden = file_text(std::string(vlm_build::source_dir) +
                                       "/client/raster/records/tests/band_trace.golden");
  EXPECT_EQ(text, golden);
}

TEST(RecordTrace, WithTracingOffEachCallAnswersAsItsImplementation)
{
  ListedConnection listed;
  VL_RASBANDINFO *band = nullptr;
  ASSERT_EQ(VL_rasbandinfo_create(&band), 0);
  int32_t a = 0, b = 0;
  EXPECT_EQ(VL_rasbandinfo_get_max_level(band, &a, &b),
            VL_rasbandinfo_get_max_level_API(band, &a, &b));
  EXPECT_EQ(VL_rasbandinfo_set_tile_size(band, 0, 1), VL_rasbandinfo_set_tile_size_API(band, 0, 1));
  VL_rasbandinfo_free(band);
}

TEST(RecordTrace, TheMaximumLevelTracesItselfAndThePyramidCallItMakes)
{
  ListedConnection listed;
  VL_RASTERATTR *attr = nullptr;
  ASSERT_EQ(VL_rasterattr_create(&attr, 1), 0);
  const std::string text = traced([attr] {
    int32_t level = 0, skip = 0;
    EXPECT_EQ(VL_rasterattr_get_max_level(attr, &level, &skip), -296);
  });
  VL_rasterattr_free(attr);
  EXPECT_EQ(text, "\n~~Function: VL_rasterattr_get_max_level\n"
                  "Input Address:          VL_RASTERATTR handle 0x?\n"
                  "\n~~Function: VL_rasterattr_get_pyramid_info\n"
                  "Input Address:          VL_RASTERATTR handle 0x?\n"
                  "Return:                 -296 \n"
                  "Output Value:           LONG max_level 0\n"
                  "Return:                 -296 \n");
}

} // namespace

} // namespace traced_records_test

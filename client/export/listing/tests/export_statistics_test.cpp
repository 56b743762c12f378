// Statistics of the shapes of a file and the listing of one shape.
#include "export/handle/vlmx_handle.h"
#include "export/listing/vlmx_listing.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace export_statistics_test
{

namespace
{

struct HandleFree {
  void operator()(VL_VLMXINFO *handle) const
  {
    VL_vlmxinfo_free(handle);
  }
};
using Handle = std::unique_ptr<VL_VLMXINFO, HandleFree>;

const VL_COLUMN_DEF kColumns[2] = {{"ID", 2, 4, 0, 0, 3}, {"SHAPE", 8, 0, 0, 1, 3}};

// Captures the process-wide message stream for a scope.
class Messages
{
public:
  Messages()
  {
    stream_ = open_memstream(&text_, &size_);
    VL_vlmxfile_set_message_stream(stream_);
  }
  ~Messages()
  {
    VL_vlmxfile_set_message_stream(stderr);
    VLS_list_set_file_ptr(nullptr);
    std::fclose(stream_);
    std::free(text_);
  }
  std::string text()
  {
    std::fflush(stream_);
    return std::string(text_, size_);
  }

private:
  char *text_ = nullptr;
  size_t size_ = 0;
  FILE *stream_ = nullptr;
};

using Fill = void (*)(VL_SHAPE *shape, int16_t *indicator);

// A 9.0 file of lines and areas whose records are made by `fills`; the
// layer's coordinates start at -1000 with 1000 units.
void write_file(const std::string &name, std::initializer_list<Fill> fills)
{
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  VL_LAYERINFO layer{};
  std::memcpy(layer.tag, "LaY", 4);
  layer.eflags = 0x4001F;
  std::strcpy(layer.table, "ROADS");
  std::strcpy(layer.spatial_column, "SHAPE");
  ASSERT_EQ(GkCoordRefCreate(&layer.coordref), 0);
  layer.coordref->falseX = -1000;
  layer.coordref->falseY = -1000;
  layer.coordref->xyUnits = 1000;
  EXPECT_EQ(VL_vlmxinfo_set_column_def(handle, 2, kColumns), 0);
  EXPECT_EQ(VL_vlmxinfo_set_layerinfo(handle, &layer), 0);
  GkCoordRefFree(layer.coordref);
  EXPECT_EQ(VL_vlmxfile_create_handle(handle, name.c_str(), 900, 0), 0);
  EXPECT_EQ(VL_vlmxfile_write_header(handle), 0);
  EXPECT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  int32_t id = 0;
  for (Fill fill : fills) {
    *static_cast<int32_t *>(handle->values[0]) = ++id;
    handle->indicators[1] = 2;
    fill(handle->shape, &handle->indicators[1]);
    EXPECT_EQ(VL_vlmxfile_write_record(handle), 0);
  }
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
}

Handle reader(const std::string &name)
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  EXPECT_EQ(VL_vlmxfile_open_handle(handle, name.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(VL_vlmxfile_read_header(handle), 0);
  return Handle(handle);
}

void road(VL_SHAPE *shape, int16_t *)
{
  const VL_POINT points[2] = {{10, 20}, {13, 24}};
  ASSERT_EQ(GkShapeGenerateLine(2, 1, nullptr, points, nullptr, nullptr, &shape->geometry),
            GK_SUCCESS);
  shape->geometry.reserved[1] = 7;
}

void parcel(VL_SHAPE *shape, int16_t *)
{
  const VL_ENVELOPE box = {0, 0, 4, 3};
  ASSERT_EQ(GkShapeGenerateRectangle(&box, &shape->geometry), GK_SUCCESS);
  shape->geometry.reserved[1] = 9;
}

void nothing(VL_SHAPE *, int16_t *indicator)
{
  *indicator = 1;
}

bool has(const std::string &text, const std::string &part)
{
  return text.find(part) != std::string::npos;
}

TEST(ExportStatistics, ShapesAreCountedAndMeasuredInCoordinates)
{
  VlmTempFolder folder;
  const std::string name = folder.file("mixed");
  write_file(name, {road, nothing, parcel});
  Handle in = reader(name);
  Messages messages;
  VL_VLMXSTATS stats{};
  ASSERT_EQ(VL_vlmxfile_get_statistics(in.get(), VLX_LIST_OBJECTS_AND_NULLS, &stats), 0);
  EXPECT_EQ(stats.feature_count, 2);
  EXPECT_EQ(stats.line_count, 1u);
  EXPECT_EQ(stats.area_count, 1u);
  EXPECT_EQ(stats.min_fid, 7u);
  EXPECT_EQ(stats.max_fid, 9u);
  EXPECT_EQ(stats.min_points, 2);
  EXPECT_EQ(stats.max_points, 5);
  EXPECT_DOUBLE_EQ(stats.avg_points, 3.5);
  EXPECT_NEAR(stats.min_area, 12, 1e-6);
  EXPECT_NEAR(stats.avg_area, 6, 1e-6);
  EXPECT_NEAR(stats.min_length, 5, 1e-6);  // the road
  EXPECT_NEAR(stats.max_length, 14, 1e-6); // the parcel's perimeter
  EXPECT_NEAR(stats.minx, 0, 1e-6);
  EXPECT_NEAR(stats.miny, 0, 1e-6);
  EXPECT_NEAR(stats.maxx, 13, 1e-6);
  EXPECT_NEAR(stats.maxy, 24, 1e-6);

  const std::string text = messages.text();
  EXPECT_TRUE(has(text, "Feature Record:       1 \nFeature ID            ........... 7        \n"));
  EXPECT_TRUE(has(text, "Feature Record:       2   IS_NULL \n\n"));
  EXPECT_TRUE(has(text, "Total Spaghetti Features:\t         1 \n"
                        "Total Area Features:\t\t         1 \n"
                        "\t\t\t\t------------------------------\n"
                        "Total Features:\t\t\t         2\n"
                        "Num of NULL_VALUE Features:\t         1\n\n"
                        "Minimum Feature Number:\t\t         7\n"))
      << text;
  EXPECT_TRUE(has(text, "Minimum Polygon Area:                          12.00000 sq. \n"));
  EXPECT_TRUE(has(text, "Layer Envelope:\n\t\tminx:         0.00000,\tminy:         0.00000 \n"));
}

TEST(ExportStatistics, OnlyNullShapesGiveNoFeaturesAndAZeroEnvelope)
{
  VlmTempFolder folder;
  const std::string name = folder.file("nulls");
  write_file(name, {nothing, nothing});
  Handle in = reader(name);
  Messages messages;
  VL_VLMXSTATS stats{};
  ASSERT_EQ(VL_vlmxfile_get_statistics(in.get(), 0, &stats), 0);
  EXPECT_EQ(stats.feature_count, 0);
  EXPECT_EQ(stats.min_fid, 0u);
  EXPECT_EQ(stats.minx, 0);
  EXPECT_EQ(stats.maxy, 0);
  EXPECT_EQ(messages.text(), "Spatial Column Statistics: \n"
                             "Total Features:\t\t\t         0\n"
                             "Num of NULL_VALUE Features:\t         2\n\n");
}

TEST(ExportStatistics, AReadFailureEndsThePassAndIsReported)
{
  VlmTempFolder folder;
  const std::string name = folder.file("cut");
  write_file(name, {road, parcel});
  std::filesystem::resize_file(name, std::filesystem::file_size(name) - 6);
  Handle in = reader(name);
  Messages messages;
  VL_VLMXSTATS stats{};
  EXPECT_EQ(VL_vlmxfile_get_statistics(in.get(), 0, &stats), -1);
  EXPECT_EQ(stats.feature_count, 1);
  EXPECT_TRUE(has(messages.text(), "VL_vlmxfile_get_statistics(): read record error -1\n"));
  EXPECT_TRUE(has(messages.text(), "Total Features:\t\t\t         1\n"));

  // A layer whose column the file lacks.
  Handle other = reader(name);
  std::strcpy(other->layer.spatial_column, "GEOM");
  EXPECT_EQ(VL_vlmxfile_get_statistics(other.get(), 0, &stats), -38);
  char text[VL_ERROR_MSG1_SIZE] = "";
  VL_ERROR_CODE code = 0;
  int32_t ext = 0;
  EXPECT_EQ(VL_vlmxinfo_get_error(other.get(), &code, &ext, text, nullptr), 0);
  EXPECT_EQ(ext, -1);
  EXPECT_STREQ(text, "Spatial Column \"GEOM\" not found.");
}

TEST(ExportStatistics, AShapeIsListedWithItsPoints)
{
  VlmTempFolder folder;
  const std::string name = folder.file("road");
  write_file(name, {road});
  Handle in = reader(name);
  Messages messages;
  VL_VLMXSTATS stats{};
  ASSERT_EQ(VL_vlmxfile_get_statistics(in.get(), VLX_LIST_SHAPES_AND_VALUES, &stats), 0);
  const std::string rule(63, '-');
  const std::string expected =
      "Feature Record:       1 \n"
      "Feature ID            ........... 7        \n"
      "Feature Entity Type   ........... Line        \n"
      "Number of Points      ........... 2    \n"
      "Feature Envelope MinX ...........        10.00000 \n"
      "                 MinY ...........        20.00000 \n"
      "                 MaxX ...........        13.00000 \n"
      "                 MaxY ...........        24.00000 \n"
      "Line Length           ...........         5.00000  \n" +
      rule + "\nPoint          X                Y               2D Distance \n" + rule +
      "\n"
      "    1         10.00000         20.00000\n"
      "    2         13.00000         24.00000            5.000\n"
      "\n"
      "Attribute Record:     1\n"
      "ID                  = 1\n"
      "SHAPE               = 7\n"
      "\n";
  EXPECT_EQ(messages.text().substr(0, expected.size()), expected);
}

} // namespace

} // namespace export_statistics_test

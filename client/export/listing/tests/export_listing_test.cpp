#include "export/listing/vlmx_listing.h"

#include "gk_coordref.h"
#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// Runs `list` with the listing stream on a scratch file; what it wrote.
template <typename List> std::string listed(List list)
{
  FILE *stream = tmpfile();
  EXPECT_NE(stream, nullptr);
  VLS_list_set_file_ptr(stream);
  list(stream);
  VLS_list_set_file_ptr(nullptr);
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
    text.append(buffer, got);
  std::fclose(stream);
  return text;
}

bool has_line(const std::string &text, const std::string &line)
{
  return text.find(line + "\n") != std::string::npos;
}

TEST(ExportListing, BlobsShowTheirFirstBytesAsTextOrHexadecimal)
{
  std::string printable(100, 'x');
  VLMX_BLOB long_text{100, printable.data()};
  EXPECT_EQ(listed([&](FILE *) { VLS_list_attr_data(6, &long_text); }),
            "size [80/100]\n\t" + std::string(80, 'x') + "...\n");
  unsigned char bytes[3] = {0x00, 0x01, 0xFF};
  VLMX_BLOB binary{3, bytes};
  EXPECT_EQ(listed([&](FILE *) { VLS_list_attr_data(13, &binary); }), "size [3/3]\n\t0001FF\n");
  VLMX_BLOB empty{0, nullptr};
  EXPECT_EQ(listed([&](FILE *) { VLS_list_attr_data(6, &empty); }), "size [0/0]\n");
}

TEST(ExportListing, RecordValuesByType)
{
  VL_COLUMN_DEF columns[4] = {{"ID", 2, 4, 0, 0, 3},
                              {"NAME", 5, 10, 0, 1, 3},
                              {"BIG", 11, 8, 0, 1, 3},
                              {"GUID", 12, 38, 0, 1, 3}};
  int32_t id = 7;
  char name[] = "Main";
  int64_t big = -5;
  char guid[] = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
  void *values[4] = {&id, name, &big, guid};
  int16_t indicators[4] = {2, 1, 2, 2};
  EXPECT_EQ(listed([&](FILE *) {
              EXPECT_EQ(VLS_list_attr_data_record(4, columns, values, indicators), 0);
            }),
            "ID                  = 7\n"
            "NAME                = NULL\n"
            "BIG                 = -5\n"
            "GUID                = {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\n");
  EXPECT_EQ(VLS_list_attr_data_record(4, columns, nullptr, indicators), -1);
}

TEST(ExportListing, LayerEnvelopeAndCoordinateReferenceLines)
{
  VL_LAYERINFO layer{};
  layer.envelope = {10, 0, 5, 1};
  layer.grid_sizes[0] = 1000;
  layer.eflags = 0x4001F;
  std::string text = listed([&](FILE *) { VLS_list_layer_info(&layer); });
  EXPECT_TRUE(has_line(text, "Layer Envelope:        <EMPTY>")) << text;
  EXPECT_TRUE(has_line(text, "Grid Size 0, 1, 2:     1000,          0,          0 ")) << text;
  EXPECT_TRUE(has_line(text, "Entity Type:           npsla+ ")) << text;

  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
  ASSERT_EQ(GkCoordRefSetXY(coordref, -2.5, 3, 1000), 0);
  text = listed([&](FILE *) { VLS_list_coord_ref(coordref, 0x10000, 2); });
  GkCoordRefFree(coordref);
  EXPECT_TRUE(has_line(text, "XY False Origin:       -2.5, 3.0 ")) << text;
  EXPECT_TRUE(has_line(text, "XY System Units:       1000.0 ")) << text;
  EXPECT_TRUE(has_line(text, "Measure Offset:        <None>")) << text;
  EXPECT_TRUE(has_line(text, "Coordinate System:     UNKNOWN")) << text;
}

TEST(ExportListing, SchemaTable)
{
  VL_COLUMN_DEF columns[1] = {{"ID", 2, 4, 0, 0, 1}};
  std::string text = listed([&](FILE *) { EXPECT_EQ(VLS_list_attr_schema_list(1, columns), 0); });
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "VLM Attribute Columns: 1 \n");
  EXPECT_EQ(VLS_list_attr_schema_list(2, nullptr), -1);
}

TEST(ExportListing, XmlDocumentsOneElementALine)
{
  char text[] = "<a><b>x</b></a>";
  VL_XMLDOC document{{'X', 'd', 'N', 0}, 1, 15, 0, text};
  EXPECT_EQ(listed([&](FILE *stream) { VLS_list_xmldoc(stream, &document, 0, ""); }),
            "<a>\n  <b>x</b>\n</a>\n");
  VL_XMLDOC empty{{'X', 'd', 'N', 0}, 1, 0, 0, nullptr};
  EXPECT_EQ(listed([&](FILE *stream) { VLS_list_xmldoc(stream, &empty, 2, ""); }), "");
}

TEST(ExportListing, HeaderOfAFileBeingWrittenHasNoFileLine)
{
  VlmTempFolder folder;
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxfile_create_handle(handle, folder.file("new").c_str(), 812, 0), 0);
  std::string text = listed([&](FILE *stream) {
    handle->message_stream = stream;
    EXPECT_EQ(VL_vlmxfile_list_header(handle), 0);
  });
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  EXPECT_EQ(text.rfind("Version:               VLMX 8.1.2_1\n"
                       "Type:                  Final\n"
                       "Volume Type:           Single\n\n",
                       0),
            0u)
      << text;
  EXPECT_EQ(text.find("VLMX File:"), std::string::npos);
}

} // namespace

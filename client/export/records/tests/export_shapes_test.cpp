// Shapes in export records: the shape block of each file version with its
// annotation text, the layer's checks, and blocks from the file bounded.
#include "export/handle/vlmx_handle.h"
#include "export/records/vlmx_records.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "vlm_compressed_feature.h"
#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace export_shapes_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

struct HandleFree {
  void operator()(VL_VLMXINFO *handle) const
  {
    VL_vlmxinfo_free(handle);
  }
};
using Handle = std::unique_ptr<VL_VLMXINFO, HandleFree>;

constexpr int32_t kLines = 0x4 | 0x8;
constexpr int32_t kAnnotation = 0x200000;
const VL_COLUMN_DEF kColumns[2] = {{"ID", 2, 4, 0, 0, 3}, {"SHAPE", 8, 0, 0, 1, 3}};

VL_LAYERINFO layer(int32_t eflags)
{
  VL_LAYERINFO l{};
  std::memcpy(l.tag, "LaY", 4);
  l.layer_id = 3;
  l.envelope = {0, 0, 1000, 1000};
  l.eflags = eflags;
  std::strcpy(l.owner, "GIS");
  std::strcpy(l.table, "ROADS");
  std::strcpy(l.spatial_column, "SHAPE");
  l.minimum_id = 1;
  EXPECT_EQ(GkCoordRefCreate(&l.coordref), 0);
  l.coordref->falseX = -1000;
  l.coordref->falseY = -1000;
  l.coordref->xyUnits = 1000;
  return l;
}

Handle writer(const std::string &name, int32_t version, int32_t eflags)
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  VL_LAYERINFO l = layer(eflags);
  EXPECT_EQ(VL_vlmxinfo_set_column_def(handle, 2, kColumns), 0);
  EXPECT_EQ(VL_vlmxinfo_set_layerinfo(handle, &l), 0);
  GkCoordRefFree(l.coordref);
  EXPECT_EQ(VL_vlmxfile_create_handle(handle, name.c_str(), version, 0), 0);
  EXPECT_EQ(VL_vlmxfile_write_header(handle), 0);
  EXPECT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  return Handle(handle);
}

Handle reader(const std::string &name)
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  EXPECT_EQ(VL_vlmxfile_open_handle(handle, name.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(VL_vlmxfile_read_header(handle), 0);
  EXPECT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  return Handle(handle);
}

void close(Handle handle)
{
  ASSERT_EQ(VL_vlmxfile_close_handle(handle.release()), 0);
}

Bytes file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

int32_t word_at(const Bytes &bytes, size_t at)
{
  return static_cast<int32_t>(uint32_t{bytes.at(at)} << 24 | uint32_t{bytes.at(at + 1)} << 16 |
                              uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3));
}

const VL_POINT kRoad[3] = {{10, 20}, {30.5, 40}, {50, 20.25}};

void set_road(VL_VLMXINFO *handle, uint32_t fid, const char *label)
{
  ASSERT_EQ(GkShapeGenerateLine(3, 1, nullptr, kRoad, nullptr, nullptr, &handle->shape->geometry),
            GK_SUCCESS);
  handle->shape->geometry.reserved[1] = fid;
  if (handle->shape->anno != nullptr)
    std::strcpy(handle->shape->anno->text, label);
  *static_cast<int32_t *>(handle->values[0]) = static_cast<int32_t>(fid);
}

TEST(ExportShapes, EachVersionCarriesTheShapeAndItsAnnotationText)
{
  VlmTempFolder folder;
  for (int32_t version : {302, 812, 900}) {
    SCOPED_TRACE(version);
    const std::string name = folder.file("roads" + std::to_string(version));
    const std::string header_only = name + "-header";
    close(writer(header_only, version, kLines | kAnnotation));
    const size_t header = std::filesystem::file_size(header_only);
    std::vector<GkSysPoint> written;
    {
      Handle out = writer(name, version, kLines | kAnnotation);
      set_road(out.get(), 77, "Main St");
      const GkShape &road = out->shape->geometry;
      written.assign(road.points, road.points + road.numPoints);
      ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
      out->indicators[1] = 1; // a null shape carries nothing
      ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
      out->indicators[1] = 2;
      set_road(out.get(), 78, "");
      ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
      close(std::move(out));
    }
    // Indicators, ID, then the block: fid, points, kind, length, bytes.
    const Bytes bytes = file_bytes(name);
    size_t at = header + 4 + 4;
    EXPECT_EQ(word_at(bytes, at), 77);
    EXPECT_EQ(word_at(bytes, at + 4), 3);
    EXPECT_EQ(word_at(bytes, at + 8), GK_SHAPE_LINE);
    const int32_t length = word_at(bytes, at + 12);
    ASSERT_GE(length, 8);
    at += 16 + (static_cast<size_t>(length) + 3) / 4 * 4;
    if (version == 302) { // the word before the text
      EXPECT_EQ(word_at(bytes, at), 1);
      at += 4;
    }
    EXPECT_EQ(word_at(bytes, at), 7);
    EXPECT_EQ(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                          bytes.begin() + static_cast<std::ptrdiff_t>(at) + 11),
              "Main St");

    Handle in = reader(name);
    ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
    const GkShape &road = in->shape->geometry;
    EXPECT_EQ(road.reserved[1], 77u);
    EXPECT_EQ(road.kind, GK_SHAPE_LINE);
    ASSERT_EQ(road.numPoints, 3);
    for (size_t p = 0; p < written.size(); ++p) {
      EXPECT_EQ(road.points[p].x, written[p].x) << p;
      EXPECT_EQ(road.points[p].y, written[p].y) << p;
    }
    ASSERT_NE(in->shape->anno, nullptr);
    EXPECT_STREQ(in->shape->anno->text, "Main St");
    ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
    EXPECT_EQ(in->indicators[1], 1);
    ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
    EXPECT_EQ(in->shape->geometry.reserved[1], 78u);
    EXPECT_STREQ(in->shape->anno->text, "");
    EXPECT_EQ(VL_vlmxfile_read_record(in.get()), -4);
  }
}

TEST(ExportShapes, TheLayerDecidesWhatAShapeMayBe)
{
  VlmTempFolder folder;
  // Points only: a line is refused.
  Handle points = writer(folder.file("points"), 900, 0x2);
  set_road(points.get(), 1, "");
  EXPECT_EQ(VL_vlmxfile_write_record(points.get()), -35);
  close(std::move(points));
  // Without annotation in the layer the shape has no annotation record,
  // and nothing follows its compressed bytes.
  const std::string plain = folder.file("plain");
  Handle out = writer(plain, 900, kLines);
  EXPECT_EQ(out->shape->anno, nullptr);
  set_road(out.get(), 5, "");
  ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
  const int32_t compressed = VLS_get_compressed_buffer_size(out->shape);
  close(std::move(out));
  Handle in = reader(plain);
  ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
  EXPECT_EQ(in->shape->geometry.numPoints, 3);
  EXPECT_EQ(VL_vlmxfile_read_record(in.get()), -4);
  const size_t header =
      std::filesystem::file_size(plain) - 8 - 16 - (static_cast<size_t>(compressed) + 3) / 4 * 4;
  EXPECT_EQ(word_at(file_bytes(plain), header + 8), 5);
}

TEST(ExportShapes, ShapeBlocksFromTheFileAreBounded)
{
  VlmTempFolder folder;
  struct Case {
    const char *what;
    int32_t points, length;
    VL_ERROR_CODE status;
  } cases[] = {{"negative length", 3, -8, -156},
               {"shorter than the feature header", 3, 5, -156},
               {"beyond the largest feature", 3, 0x7fffff00, -156},
               {"negative point count", -1, 8, -156},
               {"feature bytes without the points", 3, 8, -27},
               {"length the file does not hold", 3, 4000, -1}};
  for (const Case &c : cases) {
    const std::string name = folder.file(c.what);
    close(writer(name, 900, kLines));
    {
      std::ofstream append(name, std::ios::binary | std::ios::app);
      const int32_t words[] = {0x02020000, 9, 1, c.points, GK_SHAPE_LINE, c.length};
      for (int32_t word : words) {
        const unsigned char big[4] = {
            static_cast<unsigned char>(word >> 24), static_cast<unsigned char>(word >> 16),
            static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
        append.write(reinterpret_cast<const char *>(big), 4);
      }
      append.write(std::string(8, '\0').data(), 8);
    }
    Handle in = reader(name);
    EXPECT_EQ(VL_vlmxfile_read_record(in.get()), c.status) << c.what;
  }
}

// A 3.0.0 file whose shapes carry no annotation word: its first record is
// read again in that form; a 3.0.2 file is read in one form only.
TEST(ExportShapes, AnOldFilesFirstRecordIsReadAgainWithoutTheAnnotationWord)
{
  VlmTempFolder folder;
  for (int32_t patch : {0, 2}) {
    SCOPED_TRACE(patch);
    const std::string name = folder.file("old" + std::to_string(patch));
    {
      Handle out = writer(name, 302, kLines);
      set_road(out.get(), 12, "");
      ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
      close(std::move(out));
    }
    // Without its last word (the 0 that says no text follows), as 3.0.0.
    std::filesystem::resize_file(name, std::filesystem::file_size(name) - 4);
    {
      std::fstream patched(name, std::ios::binary | std::ios::in | std::ios::out);
      patched.seekp(6);
      patched.put(static_cast<char>(patch));
    }
    char *messages = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&messages, &size);
    VL_vlmxfile_set_message_stream(stream);
    Handle in = reader(name);
    const VL_ERROR_CODE read = VL_vlmxfile_read_record(in.get());
    const VL_ERROR_CODE after = VL_vlmxfile_read_record(in.get());
    VL_vlmxfile_set_message_stream(stderr);
    std::fclose(stream);
    const std::string text(messages, size);
    std::free(messages);
    if (patch == 0) {
      ASSERT_EQ(read, 0);
      EXPECT_EQ(in->shape->geometry.reserved[1], 12u);
      EXPECT_EQ(in->anno_text_word, 0);
      EXPECT_EQ(after, -4);
      EXPECT_EQ(text, "*** WARNING ***  May be reading older version of export file.\n\n");
    } else {
      EXPECT_EQ(read, -1);
      EXPECT_EQ(text, "");
    }
  }
}

} // namespace

} // namespace export_shapes_test

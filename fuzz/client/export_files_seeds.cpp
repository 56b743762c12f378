// Seeds of fuzz_vlmclient_export_files: files of every version written
// by the export-file writers, in one volume and cut into two, and files
// whose records carry raster blocks laid out item by item.
#include "common/scratch_folder.h"
#include "common/seed_corpus.h"
#include "export/handle/vlmx_handle.h"
#include "export/records/vlmx_stream_rows.h"
#include "export/volumes/vlx_volume.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "vlm_raster_column_api.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "vlm_vlmxfile.h"
#include "vlm_xdrbuf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

vlm_fuzz::Bytes file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return vlm_fuzz::Bytes(std::istreambuf_iterator<char>(in), {});
}

// A line with an annotation text into the record's shape, when it has one.
void set_shape(VL_VLMXINFO *handle)
{
  VL_LAYERINFO layer{};
  if (VL_vlmxinfo_get_layerinfo(handle, &layer) != 0)
    return;
  GkCoordRefFree(layer.coordref);
  void **values = nullptr;
  int16_t *indicators = nullptr;
  if (VL_vlmxinfo_get_record(handle, &values, &indicators) != 0 || values == nullptr ||
      layer.spatial_column[0] == '\0')
    return;
  auto *shape = static_cast<VL_SHAPE *>(values[3]);
  const VL_POINT road[3] = {{10, 20}, {30.5, 40}, {50, 20.25}};
  GkShapeGenerateLine(3, 1, nullptr, road, nullptr, nullptr, &shape->geometry);
  shape->geometry.reserved[1] = 9;
  if (shape->anno != nullptr)
    std::strcpy(shape->anno->text, "Main St");
}

// Two records of the seed columns (ID, NAME, DAY and, with a layer, its
// shape), the second with nulls.
void write_records(VL_VLMXINFO *handle)
{
  void **values = nullptr;
  int16_t *indicators = nullptr;
  if (VL_vlmxfile_alloc_feature(handle) != 0 ||
      VL_vlmxinfo_get_record(handle, &values, &indicators) != 0 || values == nullptr)
    return;
  *static_cast<int32_t *>(values[0]) = 17;
  std::strcpy(static_cast<char *>(values[1]), "Main Street");
  auto *day = static_cast<struct tm *>(values[2]);
  day->tm_year = 126;
  day->tm_mday = 16;
  set_shape(handle);
  VL_vlmxfile_write_record(handle);
  indicators[1] = 1;
  indicators[2] = 1;
  VL_vlmxfile_write_record(handle);
}

struct Contents {
  bool layer = false;
  bool raster = false;
  bool xml = false;
};

// Writes a file of the version with the header the contents ask for; its
// bytes (of the first volume when a volume size is given).
vlm_fuzz::Bytes written(int32_t version, Contents contents, int64_t volume_size = 0)
{
  std::string path = vlm_fuzz::scratch_path("seed");
  std::filesystem::remove(path);
  VL_VLMXINFO *handle = nullptr;
  if (VL_vlmxinfo_create(&handle) != 0)
    return {};
  VL_COLUMN_DEF columns[4] = {{"ID", 2, 4, 0, 0, 1},
                              {"NAME", 5, 20, 0, 1, 3},
                              {"DAY", 7, 0, 0, 1, 3},
                              {"SHAPE", 8, 0, 0, 1, 3}};
  VL_vlmxinfo_set_column_def(handle, contents.layer ? 4 : 3, columns);
  VL_LAYERINFO layer{};
  VL_RASCOLINFO raster{};
  VL_XMLTAGINFO tag{};
  VL_XMLINDEXINFO index{};
  VL_XMLCOLUMNINFO xml{};
  if (contents.layer) {
    std::memcpy(layer.tag, "LaY", 4);
    std::strcpy(layer.table, "ROADS");
    std::strcpy(layer.spatial_column, "SHAPE");
    layer.eflags = 0x24001F; // with annotation
    layer.envelope = {0, 0, 100, 100};
    GkCoordRefCreate(&layer.coordref);
    layer.coordref->xyUnits = 1000;
    VL_vlmxinfo_set_layerinfo(handle, &layer);
    GkCoordRefFree(layer.coordref);
  }
  if (contents.raster) {
    VLS_initialize_rascolinfo(&raster);
    std::strcpy(raster.table_name, "IMAGES");
    std::strcpy(raster.raster_column, "RASTER");
    GkCoordRefCreate(&raster.coordref);
    VL_vlmxinfo_set_rascolinfo(handle, &raster);
  }
  if (contents.xml) {
    std::strcpy(tag.tag_name, "/doc/title");
    tag.data_type = 1;
    std::strcpy(index.index_name, "DOCS_IX");
    index.num_tags = 1;
    index.tags = &tag;
    std::strcpy(xml.table, "DOCS");
    std::strcpy(xml.column, "DOC");
    xml.index = &index;
    VL_vlmxinfo_set_xmlcolinfo(handle, &xml);
  }
  if (volume_size > 0)
    VL_vlmxinfo_set_volume_size(handle, volume_size);
  vlm_fuzz::Bytes bytes;
  if (VL_vlmxfile_create_handle(handle, path.c_str(), version, 0) == 0) {
    VL_vlmxfile_write_header(handle);
    write_records(handle);
    VL_vlmxfile_close_handle(handle);
    bytes = file_bytes(volume_size > 0 ? path + ".000" : path);
  }
  GkCoordRefFree(raster.coordref);
  std::filesystem::remove(path);
  std::filesystem::remove(path + ".000");
  return bytes;
}

// A raster block: 2 bands of 100 x 50 pixels of 8 bits in 32 x 32 tiles,
// 3 x 2 tiles at level 0 and 2 x 1 at level 1, a colour map on the first
// band, some tiles empty.
void write_raster_block(XDRBUF *stream)
{
  const auto longs = [stream](std::initializer_list<int32_t> values) {
    for (int32_t v : values)
      XDRBUF_long(stream, &v);
  };
  const auto doubles = [stream](std::initializer_list<double> values) {
    for (double v : values)
      XDRBUF_double(stream, &v);
  };
  const auto text = [stream](const char *value) {
    char *cursor = const_cast<char *>(value);
    XDRBUF_string(stream, &cursor, 64);
  };
  const int32_t types = (0x40 << 16) | (1 << 10);
  longs({1, 7});
  text("a raster");
  longs({3, 2, 2, 1, 0x2000, types, 2});
  for (int32_t band = 0; band < 2; ++band) {
    longs({21 + band, band + 1, 0, 0, (band == 0 ? 0x2000 : 0) | (1 << 16) | 1, types, 100, 50, 32,
           32});
    doubles({0, 49});
    longs({7, 5});
    doubles({0, 0, 99, 49});
    text("band");
    if (band == 0) {
      longs({2, 0, 4, 16});
      char colours[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
      XDRBUF_opaque(stream, colours, 16);
    }
  }
  char pixels[24] = {};
  for (int32_t tile = 0; tile < 16; ++tile) {
    const int32_t length = tile % 4 == 0 ? 0 : 8 + tile;
    longs({length});
    if (length > 0)
      XDRBUF_opaque(stream, pixels, static_cast<uint32_t>(length));
  }
}

// A 9.0 file with an id and a raster column: a record with a raster and
// one whose raster is null.
vlm_fuzz::Bytes written_rasters()
{
  std::string path = vlm_fuzz::scratch_path("seed");
  std::filesystem::remove(path);
  VL_VLMXINFO *handle = nullptr;
  if (VL_vlmxinfo_create(&handle) != 0)
    return {};
  const VL_COLUMN_DEF columns[2] = {{"ID", 2, 4, 0, 0, 3}, {"IMG", 9, 0, 0, 1, 3}};
  VL_vlmxinfo_set_column_def(handle, 2, columns);
  VL_RASCOLINFO raster{};
  VLS_initialize_rascolinfo(&raster);
  raster.rastercolumn_id = 5;
  std::strcpy(raster.table_name, "IMAGES");
  std::strcpy(raster.raster_column, "IMG");
  VL_vlmxinfo_set_rascolinfo(handle, &raster);
  vlm_fuzz::Bytes bytes;
  XDRBUF *stream = nullptr;
  if (VL_vlmxfile_create_handle(handle, path.c_str(), 900, 0) == 0) {
    VL_vlmxfile_write_header(handle);
    if (VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream) == 0)
      for (char present : {2, 1}) {
        char indicators[2] = {2, present};
        XDRBUF_opaque(stream, indicators, 2);
        int32_t id = present;
        XDRBUF_long(stream, &id);
        if (present == 2)
          write_raster_block(stream);
      }
    VL_vlmxfile_close_handle(handle);
    bytes = file_bytes(path);
  }
  std::filesystem::remove(path);
  return bytes;
}

// A 3.0.2 file of a text, a large object, wide text and a national large
// object, written from a row as a stream bound to the file writes it: one
// record with values, one with nulls.
vlm_fuzz::Bytes written_values()
{
  std::string path = vlm_fuzz::scratch_path("seed");
  std::filesystem::remove(path);
  VL_VLMXINFO *handle = nullptr;
  if (VL_vlmxinfo_create(&handle) != 0)
    return {};
  VL_COLUMN_DEF columns[4] = {{"NAME", 5, 20, 0, 1, 3},
                              {"NOTE", 6, 0, 0, 1, 3},
                              {"TITLE", 14, 10, 0, 1, 3},
                              {"TEXT", 15, 0, 0, 1, 3}};
  VL_vlmxinfo_set_column_def(handle, 4, columns);
  VL_LAYERINFO layer{};
  std::memcpy(layer.tag, "LaY", 4);
  GkCoordRefCreate(&layer.coordref);
  VL_vlmxinfo_set_layerinfo(handle, &layer);
  GkCoordRefFree(layer.coordref);
  vlm_fuzz::Bytes bytes;
  if (VL_vlmxfile_create_handle(handle, path.c_str(), 302, 0) == 0) {
    VL_vlmxfile_write_header(handle);
    char name[21] = "Harbour";
    unsigned char note[5] = {0, 1, 2, 0xFE, 0xFF};
    uint16_t title[11] = {'K', 0x00F6, 'l', 'n', 0x4E2D};
    uint16_t text[3] = {0x0100, 0x3042, 'a'}; // storage (big-endian) order
    VL_BLOB_INFO note_value = {5, note};
    VL_BLOB_INFO text_value = {6, reinterpret_cast<unsigned char *>(text)};
    int16_t indicators[4] = {2, 2, 2, 2};
    void *values[4] = {name, &note_value, title, &text_value};
    Row_Pointers row{};
    row.num_columns = 4;
    row.columns = columns;
    row.indicators = indicators;
    row.values = values;
    if (VL_vlmxfile_alloc_feature(handle) == 0 &&
        VLS_vlmxfile_init_stream_row_for_write(handle, 4, columns) == 0) {
      VLS_vlmxfile_write_stream_row(handle, &row);
      for (int16_t &indicator : indicators)
        indicator = 1;
      VLS_vlmxfile_write_stream_row(handle, &row);
    }
    VL_vlmxfile_close_handle(handle);
    bytes = file_bytes(path);
  }
  std::filesystem::remove(path);
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_export_files)
{
  struct Seed {
    const char *name;
    int32_t version;
    Contents contents;
  } seeds_made[] = {
      {"v302-layer", 302, {true, false, false}},       {"v812-columns", 812, {}},
      {"v812-layer-raster", 812, {true, true, false}}, {"v900-columns", 900, {}},
      {"v900-all", 900, {true, true, true}},           {"v900-xml", 900, {false, false, true}}};
  for (const Seed &seed : seeds_made) {
    vlm_fuzz::Bytes bytes = written(seed.version, seed.contents);
    if (bytes.empty())
      continue;
    seeds.add(seed.name, {0}, bytes);
    seeds.add(std::string(seed.name) + "-rows", {2}, bytes);
  }
  if (vlm_fuzz::Bytes values = written_values(); !values.empty())
    seeds.add("v302-values-rows", {2}, values);
  if (vlm_fuzz::Bytes rasters = written_rasters(); !rasters.empty()) {
    seeds.add("v900-rasters", {0}, rasters);
    seeds.add("v900-rasters-tiles", {4}, rasters);
  }
  // Two volumes: the first volume's header and a second that continues it.
  vlm_fuzz::Bytes first = written(900, {true, false, false}, 4096);
  if (!first.empty()) {
    vlm_fuzz::Bytes both = first;
    vlm_fuzz::Bytes second = {'V', 'L', 'M', 'X', 9, 0, 0, 10, 'V', 0, 0, 2,
                              0,   0,   0,   0,   0, 0, 0, 1,  0,   0, 0, 1};
    both.insert(both.end(), second.begin(), second.end());
    uint8_t cut = static_cast<uint8_t>(first.size() * 256 / both.size());
    seeds.add("v900-two-volumes", {1, cut}, both);
  }
}

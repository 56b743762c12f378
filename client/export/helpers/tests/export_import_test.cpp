// Imports into existing targets: the layer comparison, the column maps
// with their notes, and the value buffers dropped before a new binding.
#include "export/handle/vlmx_handle.h"
#include "export/import/vlmx_import.h"

#include "gk_coordref.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace export_import_test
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

struct Layer {
  VL_LAYERINFO info{};
  Layer()
  {
    std::memcpy(info.tag, "LaY", 4);
    info.eflags = 0x4001F;
    EXPECT_EQ(GkCoordRefCreate(&info.coordref), 0);
    info.coordref->xyUnits = 1000;
  }
  ~Layer()
  {
    GkCoordRefFree(info.coordref);
  }
};

TEST(ImportLayers, TheFilesLayerMustFitTheTargetsWithinTheTolerance)
{
  struct Case {
    const char *what;
    void (*change)(VL_LAYERINFO &target, VL_LAYERINFO &file);
    VL_ERROR_CODE status;
    int32_t ext_code;
    const char *text;
  } cases[] = {
      {"the same", [](VL_LAYERINFO &, VL_LAYERINFO &) {}, 0, 0, ""},
      {"false origins 1e-8 apart",
       [](VL_LAYERINFO &t, VL_LAYERINFO &) { t.coordref->falseY = 1e-8; }, 0, 0, ""},
      {"false origins 1e-7 apart",
       [](VL_LAYERINFO &t, VL_LAYERINFO &) { t.coordref->falseY = 1e-7; }, -24, -2,
       "INCOMPATIBLE_FALSE_ORIGIN_XY"},
      {"units", [](VL_LAYERINFO &t, VL_LAYERINFO &) { t.coordref->xyUnits = 100; }, -24, -3,
       "INCOMPATIBLE_SCALE_XY"},
      {"z origin", [](VL_LAYERINFO &t, VL_LAYERINFO &) { t.coordref->falseZ = 5; }, -24, -4,
       "INCOMPATIBLE_FALSE_ORIGIN_Z"},
      {"areas the target lacks", [](VL_LAYERINFO &t, VL_LAYERINFO &) { t.eflags &= ~0x10; }, -29,
       -6, "INCOMPATIBLE_ENTITY_TYPE"},
      {"bit 0x40 and the storage kind are not compared",
       [](VL_LAYERINFO &, VL_LAYERINFO &f) { f.eflags |= 0x40 | 0x1000000; }, 0, 0, ""},
      {"another coordinate system",
       [](VL_LAYERINFO &t, VL_LAYERINFO &) { t.coordref->text = strdup("PROJCS[\"GRID\"]"); }, -138,
       -7, "INCOMPATIBLE_COORDSYS"},
      {"the same system in another case",
       [](VL_LAYERINFO &t, VL_LAYERINFO &) { t.coordref->text = strdup("unknown"); }, 0, 0, ""},
  };
  for (const Case &c : cases) {
    Layer target, file;
    c.change(target.info, file.info);
    int32_t ext_code = 99;
    char text[VLMX_COMPAT_TEXT_SIZE] = "x";
    EXPECT_EQ(VLS_vlmxfile_check_layer_compat(&target.info, &file.info, &ext_code, text), c.status)
        << c.what;
    EXPECT_EQ(ext_code, c.ext_code) << c.what;
    EXPECT_STREQ(text, c.text) << c.what;
  }
}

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

const VL_COLUMN_DEF kFile[] = {{"ID", 2, 10, 0, 0, 3},       {"NAME", 5, 20, 0, 1, 3},
                               {"AREA", 4, 15, 2, 1, 3},     {"CODE", 1, 4, 0, 1, 3},
                               {"OBJECTID", 2, 10, 0, 0, 1}, {"REMARK", 5, 80, 0, 1, 3}};
const VL_COLUMN_DEF kTarget[] = {{"objectid", 2, 10, 0, 0, 1},
                                 {"id", 2, 10, 0, 0, 3},
                                 {"Name", 5, 30, 0, 1, 3},
                                 {"AREA", 1, 4, 0, 1, 3},
                                 {"CODE", 2, 10, 0, 1, 3}};

Handle file_handle()
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  EXPECT_EQ(VL_vlmxinfo_set_column_def(handle, 6, kFile), 0);
  std::strcpy(handle->rowid_column, "OBJECTID");
  return Handle(handle);
}

TEST(ImportColumns, PairsByNameNoteConversionsAndDropTheRowIdColumn)
{
  Messages messages;
  Handle handle = file_handle();
  int32_t exact = -1;
  ASSERT_EQ(VLS_vlmxfile_map_columns(handle.get(), VLX_OPCODE_APPEND, nullptr, nullptr, nullptr, 5,
                                     kTarget, &exact),
            0);
  EXPECT_EQ(exact, 0);
  ASSERT_EQ(handle->map_count, 4);
  const int16_t file_columns[] = {0, 1, 2, 3}, target_columns[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(handle->map_file_columns[i], file_columns[i]) << i;
    EXPECT_EQ(handle->map_target_columns[i], target_columns[i]) << i;
    EXPECT_STREQ(handle->map_column_names[i], kFile[i].column_name) << i;
  }
  EXPECT_EQ(handle->rowid_column_index, 4);
  EXPECT_EQ(handle->update_count, 0);
  EXPECT_EQ(messages.text(),
            "\"AREA\" column of VL_SMALLINT type, input data from VL_DOUBLE (warning)\n"
            "\"CODE\" column of VL_INTEGER type, input data from VL_SMALLINT \n"
            "ROWID colume \"OBJECTID\" exists in export file's attribute. Drop\n"
            "Warning: VLMX's column \"REMARK\" not found in target table.\n");
}

TEST(ImportColumns, UpdatesListTheirNonKeyPairsQuietly)
{
  Messages messages;
  Handle handle = file_handle();
  const char *keys[] = {"ID"};
  ASSERT_EQ(VL_vlmxinfo_set_key_columns(handle.get(), 1, keys), 0);
  handle->key_file_columns[0] = 0;
  int32_t exact = -1;
  ASSERT_EQ(VLS_vlmxfile_map_columns(handle.get(), VLX_OPCODE_UPDATE, nullptr, nullptr, nullptr, 5,
                                     kTarget, &exact),
            0);
  EXPECT_EQ(handle->map_count, 4);
  ASSERT_EQ(handle->update_count, 3);
  EXPECT_EQ(handle->update_file_columns[0], 1);
  EXPECT_STREQ(handle->update_column_names[2], "CODE");
  EXPECT_EQ(messages.text().find("Drop"), std::string::npos);
  EXPECT_EQ(messages.text().find("not found"), std::string::npos);
}

TEST(ImportColumns, PairsTheTargetCannotTakeAreRefused)
{
  Messages messages;
  struct Case {
    const char *what;
    VL_COLUMN_DEF file, target;
    VL_ERROR_CODE status;
    int32_t exact;
  } cases[] = {
      {"a longer string", {"C", 5, 40, 0, 1, 3}, {"C", 5, 30, 0, 1, 3}, -55, 1},
      {"a shorter string", {"C", 5, 20, 0, 1, 3}, {"C", 5, 30, 0, 1, 3}, 0, 1},
      {"a string into a number", {"C", 5, 4, 0, 1, 3}, {"C", 2, 10, 0, 1, 3}, -55, 1},
      {"an integer into a float", {"C", 2, 10, 0, 1, 3}, {"C", 3, 6, 0, 1, 3}, 0, 0},
      {"a 64-bit integer into a double", {"C", 11, 19, 0, 1, 3}, {"C", 4, 15, 0, 1, 3}, -55, 1},
      {"a date into a date", {"C", 7, 0, 0, 1, 3}, {"C", 7, 0, 0, 1, 3}, 0, 1},
      {"a BLOB into a CLOB", {"C", 6, 0, 0, 1, 3}, {"C", 13, 0, 0, 1, 3}, -55, 1},
  };
  for (const Case &c : cases) {
    VL_VLMXINFO *raw = nullptr;
    ASSERT_EQ(VL_vlmxinfo_create(&raw), 0);
    Handle handle(raw);
    ASSERT_EQ(VL_vlmxinfo_set_column_def(raw, 1, &c.file), 0);
    int32_t exact = -1;
    EXPECT_EQ(VLS_vlmxfile_map_columns(raw, VLX_OPCODE_APPEND, nullptr, nullptr, nullptr, 1,
                                       &c.target, &exact),
              c.status)
        << c.what;
    EXPECT_EQ(exact, c.exact) << c.what;
  }
}

TEST(ImportColumns, TheSpatialColumnMustBeOnBothSides)
{
  const VL_COLUMN_DEF file[] = {{"ID", 2, 10, 0, 0, 3}, {"SHAPE", 8, 0, 0, 1, 3}};
  const VL_COLUMN_DEF target[] = {{"ID", 2, 10, 0, 0, 3}, {"GEOM", 8, 0, 0, 1, 3}};
  VL_VLMXINFO *raw = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&raw), 0);
  Handle handle(raw);
  ASSERT_EQ(VL_vlmxinfo_set_column_def(raw, 2, file), 0);
  Layer layer;
  std::strcpy(layer.info.table, "ROADS");
  std::strcpy(layer.info.spatial_column, "SHAPE");
  ASSERT_EQ(VL_vlmxinfo_set_layerinfo(raw, &layer.info), 0);
  int32_t exact = 0;
  EXPECT_EQ(VLS_vlmxfile_map_columns(raw, VLX_OPCODE_APPEND, nullptr, nullptr, nullptr, 2, target,
                                     &exact),
            -55);
  EXPECT_EQ(
      VLS_vlmxfile_map_columns(raw, VLX_OPCODE_APPEND, "ID", nullptr, nullptr, 2, target, &exact),
      -55);
  // Named differently, the shape columns pair by role when asked to.
  raw->map_by_role = 1;
  ASSERT_EQ(
      VLS_vlmxfile_map_columns(raw, VLX_OPCODE_MERGE, "GEOM", nullptr, nullptr, 2, target, &exact),
      0);
  EXPECT_EQ(raw->spatial_column_index, 1);
  EXPECT_EQ(raw->target_spatial_column_index, 1);
  ASSERT_EQ(raw->map_count, 2);
  EXPECT_STREQ(raw->map_column_names[1], "GEOM");
  EXPECT_EQ(raw->update_count, 2);
}

TEST(ImportColumns, UnbindingDropsOrdinaryBuffersOnly)
{
  const VL_COLUMN_DEF columns[] = {
      {"ID", 2, 10, 0, 0, 3}, {"DATA", 6, 0, 0, 1, 3}, {"SHAPE", 8, 0, 0, 1, 3}};
  int32_t shape_cell = 0;
  void *values[3] = {std::malloc(4), std::calloc(1, sizeof(VLMX_BLOB)), &shape_cell};
  static_cast<VLMX_BLOB *>(values[1])->data = std::malloc(10);
  EXPECT_EQ(VLS_vlmxfile_unbind_values(3, columns, values, 1), 0);
  EXPECT_EQ(values[0], nullptr);
  EXPECT_EQ(values[1], nullptr);
  EXPECT_EQ(values[2], &shape_cell);
  const VL_COLUMN_DEF unknown[] = {{"ID", 2, 10, 0, 0, 3}, {"ODD", 99, 0, 0, 1, 3}};
  void *kept[2] = {&shape_cell, &shape_cell};
  EXPECT_EQ(VLS_vlmxfile_unbind_values(2, unknown, kept, 2), -53);
  EXPECT_EQ(kept[0], nullptr);
  EXPECT_EQ(kept[1], &shape_cell);
}

} // namespace

} // namespace export_import_test

// Export files through their description and streams bound to them: the
// description's refusals, files created and opened, and rows written
// through an insert stream and read back through a query stream. The
// fake worker only hands out the streams.
#include "stream_steps.h"
#include "test_connection.h"

#include "export/handle/vlmx_handle.h"
#include "vlm_column_values_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_file_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_shape_relate_api.h"
#include "vlm_stream_api.h"
#include "vlm_vlmxfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace file_streams_test
{

namespace
{

using streamtest::create;

// A point layer PLACES.SHAPE with a coordinate reference of 1000 units.
VL_LAYERINFO *places_layer()
{
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(VL_coordref_create(&coordref), 0);
  EXPECT_EQ(VL_coordref_set_xy(coordref, 0, 0, 1000), 0);
  VL_LAYERINFO *layer = nullptr;
  EXPECT_EQ(VL_layerinfo_create(coordref, &layer), 0);
  VL_coordref_free(coordref);
  std::strcpy(layer->table, "PLACES");
  std::strcpy(layer->spatial_column, "SHAPE");
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x3), 0); // nil and points
  return layer;
}

const std::vector<VL_COLUMN_DEF> kColumns = {{"OWNER", VL_STRING_TYPE, 32, 0, 1, 3},
                                             {"COUNT", VL_INT32_TYPE, 4, 0, 1, 3},
                                             {"SHAPE", VL_SHAPE_TYPE, 0, 0, 1, 3},
                                             {"NOTE", VL_BLOB_TYPE, 0, 0, 1, 3}};

// A typed description of `path` over the places layer.
VL_FILEINFO *described(const std::string &path)
{
  VL_FILEINFO *fileinfo = nullptr;
  EXPECT_EQ(VL_fileinfo_create(&fileinfo), 0);
  EXPECT_EQ(VL_fileinfo_set_name(fileinfo, path.c_str()), 0);
  EXPECT_EQ(VL_fileinfo_set_type(fileinfo, VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT, nullptr), 0);
  VL_LAYERINFO *layer = places_layer();
  EXPECT_EQ(VL_fileinfo_set_layerinfo(fileinfo, layer), 0);
  VL_layerinfo_free(layer);
  return fileinfo;
}

VL_STREAM *make_stream(TestConnection &c)
{
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_stream_create(c.get(), &stream), 0);
  return stream;
}

// Writes a file of another release through the export handle.
void write_release(const std::string &path, int32_t version)
{
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_column_def(handle, 1, &kColumns[1]), 0);
  VL_LAYERINFO *layer = places_layer();
  ASSERT_EQ(VL_vlmxinfo_set_layerinfo(handle, layer), 0);
  VL_layerinfo_free(layer);
  ASSERT_EQ(VL_vlmxfile_create_handle(handle, path.c_str(), version, 0), 0);
  ASSERT_EQ(VL_vlmxfile_write_header(handle), 0);
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);
}

TEST(FileInfo, UnnamedAndUntypedDescriptionsAreRefusedByEveryFileOperation)
{
  TestConnection c(CH_KIND_SOCKET, {});
  struct Case {
    const char *name;
    VL_ERROR_CODE status;
  } cases[] = {{"", -282}, {"places.vlx", -283}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    VL_FILEINFO *fileinfo = nullptr;
    ASSERT_EQ(VL_fileinfo_create(&fileinfo), 0);
    ASSERT_EQ(VL_fileinfo_set_name(fileinfo, k.name), 0);
    EXPECT_EQ(VL_file_create(fileinfo, 0, nullptr), k.status);
    EXPECT_EQ(VL_file_open(fileinfo), k.status);
    EXPECT_EQ(VL_file_close(fileinfo), k.status);
    int32_t status = 0;
    EXPECT_EQ(VL_file_exist(fileinfo, &status), 0);
    EXPECT_EQ(status, k.status);
    int32_t type = 7;
    char letters[128] = "x";
    EXPECT_EQ(VL_fileinfo_get_type(fileinfo, &type, letters), -283);
    EXPECT_EQ(type, 0);
    EXPECT_STREQ(letters, "");
    VL_fileinfo_free(fileinfo);
  }
}

TEST(FileInfo, TheTypeIsSetOnceAndTheUnbuiltTypesLeaveItUnset)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_FILEINFO *fileinfo = nullptr;
  ASSERT_EQ(VL_fileinfo_create(&fileinfo), 0);
  int32_t type = 0;
  char letters[128] = "";
  EXPECT_EQ(VL_fileinfo_set_type(fileinfo, VL_FILEINFO_OBJECT_TYPE_SHAPEFILE, nullptr), -83);
  EXPECT_EQ(VL_fileinfo_get_type(fileinfo, &type, letters), -283);
  EXPECT_EQ(VL_fileinfo_set_type(fileinfo, VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT, "pA"), 0);
  EXPECT_EQ(VL_fileinfo_set_type(fileinfo, VL_FILEINFO_OBJECT_TYPE_COVERAGE, nullptr), -160);
  EXPECT_EQ(VL_fileinfo_set_type(fileinfo, VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT, "q"), -66);
  EXPECT_EQ(VL_fileinfo_get_type(fileinfo, &type, letters), 0);
  EXPECT_EQ(type, 1);
  EXPECT_STREQ(letters, "pA");
  int32_t version = 0;
  EXPECT_EQ(VLS_fileinfo_get_version(fileinfo, &version), 0);
  EXPECT_EQ(version, 3);
  VL_fileinfo_free(fileinfo);
}

TEST(FileInfo, DuplicateNeedsColumnsAndTakesNoOpenFile)
{
  TestConnection c(CH_KIND_SOCKET, {});
  TempFolder folder;
  VL_FILEINFO *source = described((folder.path / "places").string());
  VL_FILEINFO *target = nullptr;
  ASSERT_EQ(VL_fileinfo_create(&target), 0);
  EXPECT_EQ(VL_fileinfo_duplicate(source, target), -66);
  EXPECT_STREQ(target->layerinfo.table, "PLACES"); // copied before the refusal
  ASSERT_EQ(VL_file_create(source, 4, const_cast<VL_COLUMN_DEF *>(kColumns.data())), 0);
  ASSERT_EQ(VL_fileinfo_duplicate(source, target), 0);
  EXPECT_EQ(target->extfile_handle, nullptr);
  EXPECT_EQ(target->num_columns, 4);
  EXPECT_NE(target->layerinfo.coordref, source->layerinfo.coordref);
  EXPECT_EQ(VL_file_close(source), 0);
  EXPECT_EQ(VL_file_close(target), -65); // it holds no file
  VL_fileinfo_free(source);
  VL_fileinfo_free(target);
}

TEST(ExportFile, CreatingOverAFileKeepsTheColumnsExistTellsWhyAndTheHeaderLists)
{
  TestConnection c(CH_KIND_SOCKET, {});
  TempFolder folder;
  const std::string path = (folder.path / "places.vlx").string();
  VL_FILEINFO *fileinfo = described(path);
  int32_t status = 0;
  EXPECT_EQ(VL_file_exist(fileinfo, &status), 0);
  EXPECT_EQ(status, -280);
  ASSERT_EQ(VL_file_create(fileinfo, 1, const_cast<VL_COLUMN_DEF *>(&kColumns[1])), 0);
  ASSERT_EQ(VL_file_close(fileinfo), 0);
  EXPECT_EQ(VL_file_exist(fileinfo, &status), 1);
  EXPECT_EQ(status, -281);

  VL_COLUMN_DEF owner = kColumns[0];
  owner.row_id_type = 1;
  EXPECT_EQ(VL_file_create(fileinfo, 1, &owner), -281);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(VL_file_describe(fileinfo, &count, &columns), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(columns[0].column_name, "OWNER");
  EXPECT_EQ(columns[0].row_id_type, 3);
  VL_file_free_descriptions(columns);

  // The header of the open file is listed on its message stream; without
  // an open file there is nothing to list.
  EXPECT_EQ(VLS_file_list_header(fileinfo), -282);
  ASSERT_EQ(VL_file_open(fileinfo), 0);
  char *listing = nullptr;
  size_t size = 0;
  fileinfo->extfile_handle->message_stream = open_memstream(&listing, &size);
  EXPECT_EQ(VLS_file_list_header(fileinfo), 0);
  std::fclose(fileinfo->extfile_handle->message_stream);
  fileinfo->extfile_handle->message_stream = stderr;
  const std::string text(listing, size);
  std::free(listing);
  EXPECT_NE(text.find("VLMX File:             " + path), std::string::npos) << text;
  EXPECT_NE(text.find("Version:               VLMX 3.0.2"), std::string::npos) << text;
  EXPECT_EQ(VL_file_close(fileinfo), 0);
  VL_fileinfo_free(fileinfo);
}

TEST(ExportFile, OtherReleasesAreRefusedOnOpenAndTheirVersionIsKept)
{
  TestConnection c(CH_KIND_SOCKET, {});
  TempFolder folder;
  struct Case {
    int32_t version;
    VL_ERROR_CODE status;
    int32_t major;
    const char *message;
  } cases[] = {{VLX_VERSION_812, -328, 8, "VLMX 8.x exportfile is not supported. \n"},
               {VLX_VERSION_900, -282, 9, ""}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.version);
    const std::string path = (folder.path / std::to_string(k.version)).string();
    write_release(path, k.version);
    VL_FILEINFO *fileinfo = described(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(VL_file_open(fileinfo), k.status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), k.message);
    EXPECT_EQ(fileinfo->file_version, k.major);
    EXPECT_EQ(fileinfo->extfile_handle, nullptr);
    // A description left at another release makes no file.
    const std::string fresh = path + ".new";
    ASSERT_EQ(VL_fileinfo_set_name(fileinfo, fresh.c_str()), 0);
    EXPECT_EQ(VL_file_create(fileinfo, 1, const_cast<VL_COLUMN_DEF *>(&kColumns[1])), -66);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    VL_fileinfo_free(fileinfo);
  }
}

// Three places inserted through a stream bound to a new file, then read
// back through a stream bound to the opened file.
TEST(FileStreams, RowsInsertedIntoAFileComeBackFromIt)
{
  constexpr int32_t kWriter = 3, kReader = 4;
  TestConnection c(CH_KIND_SOCKET, {create(kWriter), create(kReader), create(kReader + 1)});
  TempFolder folder;
  VL_FILEINFO *fileinfo = described((folder.path / "places").string());
  VL_STREAM *writer = make_stream(c);
  char owner[] = "OWNER", count[] = "COUNT", shape[] = "SHAPE", mixed[] = "Owner";
  char *exact[] = {owner, count, shape};
  char *folded[] = {mixed, count, shape};
  EXPECT_EQ(VL_stream_insert_into_file(writer, fileinfo, 3, exact), -282); // no file yet
  ASSERT_EQ(VL_file_create(fileinfo, 4, const_cast<VL_COLUMN_DEF *>(kColumns.data())), 0);
  EXPECT_EQ(VL_stream_insert_into_file(writer, fileinfo, 3, folded), -38);
  ASSERT_EQ(VL_stream_insert_into_file(writer, fileinfo, 3, exact), 0);
  VL_SHAPE *point = nullptr;
  ASSERT_EQ(VL_shape_create(fileinfo->layerinfo.coordref, &point), 0);
  const char *owners[] = {"ada", "bo", ""};
  for (int32_t i = 0; i < 3; ++i) {
    const VL_POINT at = {10.5 + i, 20.25 * i};
    ASSERT_EQ(VL_shape_generate_point(1, &at, nullptr, nullptr, point), 0);
    const int32_t n = 100 * i;
    ASSERT_EQ(VL_stream_set_string(writer, 1, owners[i]), 0);
    ASSERT_EQ(VL_stream_set_integer(writer, 2, &n), 0);
    ASSERT_EQ(VL_stream_set_shape(writer, 3, point), 0);
    ASSERT_EQ(VL_stream_execute(writer), 0) << i;
  }
  ASSERT_EQ(VL_file_close(fileinfo), 0);
  const int32_t late = 7;
  ASSERT_EQ(VL_stream_set_string(writer, 1, "late"), 0);
  ASSERT_EQ(VL_stream_set_integer(writer, 2, &late), 0);
  ASSERT_EQ(VL_stream_set_shape(writer, 3, point), 0);
  EXPECT_EQ(VL_stream_execute(writer), -282); // its file is closed
  // A stream in the middle of its operation is not bound again.
  EXPECT_EQ(VL_stream_query_from_file(writer, fileinfo, 3, exact), -52);

  ASSERT_EQ(VL_file_open(fileinfo), 0);
  EXPECT_EQ(fileinfo->num_columns, 4);
  VL_STREAM *reader = make_stream(c);
  char note[] = "note", empty[] = "";
  char *wanted[] = {mixed, note, shape, count};
  char *blank[] = {mixed, empty};
  char *missing[] = {mixed, nullptr};
  struct Refused {
    int16_t count;
    char **names;
    VL_ERROR_CODE status;
  } refused[] = {{0, wanted, -66}, {2, blank, -66}, {2, missing, -65}, {1, nullptr, -65}};
  for (const Refused &r : refused)
    EXPECT_EQ(VL_stream_query_from_file(reader, fileinfo, r.count, r.names), r.status);
  ASSERT_EQ(VL_stream_query_from_file(reader, fileinfo, 4, wanted), 0);
  ASSERT_EQ(VL_stream_execute(reader), 0);
  VL_SHAPE *read = nullptr;
  ASSERT_EQ(VL_shape_create(fileinfo->layerinfo.coordref, &read), 0);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(VL_stream_fetch(reader), 0);
    char text[64] = "";
    EXPECT_EQ(VL_stream_get_string(reader, 1, text), 0);
    EXPECT_STREQ(text, owners[i]);
    VL_BLOB_INFO blob{};
    EXPECT_EQ(VL_stream_get_blob(reader, 2, &blob), -1004); // never written: null
    ASSERT_EQ(VL_stream_get_shape(reader, 3, read), 0);
    const VL_POINT at = {10.5 + i, 20.25 * i};
    ASSERT_EQ(VL_shape_generate_point(1, &at, nullptr, nullptr, point), 0);
    EXPECT_EQ(VL_shape_is_equal(read, point), 1);
    int32_t n = -1;
    EXPECT_EQ(VL_stream_get_integer(reader, 4, &n), 0);
    EXPECT_EQ(n, 100 * i);
  }
  EXPECT_EQ(VL_stream_fetch(reader), -4);
  EXPECT_EQ(VL_stream_insert_into_file(make_stream(c), fileinfo, 3, exact), -128);
  VL_shape_free(point);
  VL_shape_free(read);
  ASSERT_EQ(VL_file_close(fileinfo), 0);
  VL_fileinfo_free(fileinfo);
  EXPECT_TRUE(c.worker->failures().empty());
}

// Every value type a file takes, written through an insert stream and
// read back through a query stream: a row of values, then a row of nulls.
TEST(FileStreams, ValuesOfEveryTypeAndNullsComeBackAsTheyWent)
{
  constexpr int32_t kWriter = 3, kReader = 4;
  TestConnection c(CH_KIND_SOCKET, {create(kWriter), create(kReader)});
  TempFolder folder;
  VL_FILEINFO *fileinfo = described((folder.path / "values").string());
  const std::vector<VL_COLUMN_DEF> columns = {
      {"SMALL", VL_INT16_TYPE, 4, 0, 1, 3},     {"RATIO", VL_FLOAT32_TYPE, 6, 2, 1, 3},
      {"LENGTH", VL_FLOAT64_TYPE, 15, 4, 1, 3}, {"SEEN", VL_DATE_TYPE, 0, 0, 1, 3},
      {"NOTE", VL_BLOB_TYPE, 0, 0, 1, 3},       {"TITLE", VL_NSTRING_TYPE, 10, 0, 1, 3},
      {"TEXT", VL_NCLOB_TYPE, 0, 0, 1, 3}};
  ASSERT_EQ(VL_file_create(fileinfo, static_cast<int16_t>(columns.size()),
                           const_cast<VL_COLUMN_DEF *>(columns.data())),
            0);
  std::vector<std::string> names;
  for (const VL_COLUMN_DEF &column : columns)
    names.emplace_back(column.column_name);
  std::vector<char *> requested;
  for (std::string &name : names)
    requested.push_back(name.data());
  const auto count = static_cast<int16_t>(requested.size());

  const int16_t small = -12;
  const float ratio = 2.5f;
  const double length = 1234.5678;
  struct tm seen {
  };
  seen.tm_year = 126;
  seen.tm_mon = 11;
  seen.tm_mday = 16;
  seen.tm_hour = 18;
  unsigned char note_bytes[] = {0, 1, 2, 0xFE, 0xFF};
  const VL_BLOB_INFO note = {5, note_bytes};
  const uint16_t title[] = {'K', 0x00F6, 'l', 'n', 0x4E2D, 0};
  uint16_t text_units[] = {0x0100, 0x3042, 'a'};
  const VL_NCLOB_INFO text = {6, text_units};
  VL_STREAM *writer = make_stream(c);
  ASSERT_EQ(VL_stream_insert_into_file(writer, fileinfo, count, requested.data()), 0);
  ASSERT_EQ(VL_stream_set_smallint(writer, 1, &small), 0);
  ASSERT_EQ(VL_stream_set_float(writer, 2, &ratio), 0);
  ASSERT_EQ(VL_stream_set_double(writer, 3, &length), 0);
  ASSERT_EQ(VL_stream_set_date(writer, 4, &seen), 0);
  ASSERT_EQ(VL_stream_set_blob(writer, 5, &note), 0);
  ASSERT_EQ(VL_stream_set_nstring(writer, 6, title), 0);
  ASSERT_EQ(VL_stream_set_nclob(writer, 7, &text), 0);
  ASSERT_EQ(VL_stream_execute(writer), 0);
  ASSERT_EQ(VL_stream_set_smallint(writer, 1, nullptr), 0);
  ASSERT_EQ(VL_stream_set_float(writer, 2, nullptr), 0);
  ASSERT_EQ(VL_stream_set_double(writer, 3, nullptr), 0);
  ASSERT_EQ(VL_stream_set_date(writer, 4, nullptr), 0);
  ASSERT_EQ(VL_stream_set_blob(writer, 5, nullptr), 0);
  ASSERT_EQ(VL_stream_set_nstring(writer, 6, nullptr), 0);
  ASSERT_EQ(VL_stream_set_nclob(writer, 7, nullptr), 0);
  ASSERT_EQ(VL_stream_execute(writer), 0);
  ASSERT_EQ(VL_file_close(fileinfo), 0);

  ASSERT_EQ(VL_file_open(fileinfo), 0);
  VL_STREAM *reader = make_stream(c);
  ASSERT_EQ(VL_stream_query_from_file(reader, fileinfo, count, requested.data()), 0);
  ASSERT_EQ(VL_stream_execute(reader), 0);
  ASSERT_EQ(VL_stream_fetch(reader), 0);
  int16_t small_back = 0;
  float ratio_back = 0;
  double length_back = 0;
  struct tm seen_back {
  };
  VL_BLOB_INFO note_back{};
  uint16_t title_back[11] = {};
  VL_NCLOB_INFO text_back{};
  EXPECT_EQ(VL_stream_get_smallint(reader, 1, &small_back), 0);
  EXPECT_EQ(small_back, small);
  EXPECT_EQ(VL_stream_get_float(reader, 2, &ratio_back), 0);
  EXPECT_EQ(ratio_back, ratio);
  EXPECT_EQ(VL_stream_get_double(reader, 3, &length_back), 0);
  EXPECT_EQ(length_back, length);
  EXPECT_EQ(VL_stream_get_date(reader, 4, &seen_back), 0);
  EXPECT_EQ(seen_back.tm_mday, 16);
  EXPECT_EQ(seen_back.tm_hour, 18);
  ASSERT_EQ(VL_stream_get_blob(reader, 5, &note_back), 0);
  ASSERT_EQ(note_back.blob_length, 5);
  EXPECT_EQ(std::memcmp(note_back.blob_buffer, note_bytes, 5), 0);
  EXPECT_EQ(VL_stream_get_nstring(reader, 6, title_back), 0);
  EXPECT_EQ(std::memcmp(title_back, title, sizeof title), 0);
  ASSERT_EQ(VL_stream_get_nclob(reader, 7, &text_back), 0);
  ASSERT_EQ(text_back.nclob_length, 6);
  EXPECT_EQ(std::memcmp(text_back.nclob_buffer, text_units, 6), 0) << "in the program's order";
  std::free(note_back.blob_buffer);
  std::free(text_back.nclob_buffer);

  ASSERT_EQ(VL_stream_fetch(reader), 0);
  VL_BLOB_INFO null_note{};
  EXPECT_EQ(VL_stream_get_smallint(reader, 1, &small_back), -1004);
  EXPECT_EQ(VL_stream_get_date(reader, 4, &seen_back), -1004);
  EXPECT_EQ(VL_stream_get_blob(reader, 5, &null_note), -1004);
  EXPECT_EQ(VL_stream_get_nstring(reader, 6, title_back), -1004);
  EXPECT_EQ(VL_stream_fetch(reader), -4);
  ASSERT_EQ(VL_file_close(fileinfo), 0);
  VL_fileinfo_free(fileinfo);
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace file_streams_test

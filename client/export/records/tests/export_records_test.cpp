#include "export/handle/vlmx_handle.h"
#include "export/records/scsu.h"
#include "export/records/vlmx_records.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct HandleFree {
  void operator()(VL_VLMXINFO *handle) const
  {
    VL_vlmxinfo_free(handle);
  }
};
using Handle = std::unique_ptr<VL_VLMXINFO, HandleFree>;

// A file of 9.0 with the columns, its header written and buffers bound.
Handle writer(const std::string &name, int32_t count, const VL_COLUMN_DEF *columns)
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  EXPECT_EQ(VL_vlmxinfo_set_column_def(handle, count, columns), 0);
  EXPECT_EQ(VL_vlmxfile_create_handle(handle, name.c_str(), 900, 0), 0);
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

// Bytes of the records: what follows the header of `header_size` bytes.
Bytes records_of(const std::string &name, size_t header_size)
{
  Bytes bytes = file_bytes(name);
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(header_size), bytes.end());
}

size_t header_size(int32_t count, const VL_COLUMN_DEF *columns, const std::string &folder)
{
  std::string name = folder + "/header-only";
  close(writer(name, count, columns));
  size_t size = std::filesystem::file_size(name);
  std::filesystem::remove(name);
  return size;
}

const VL_COLUMN_DEF kEveryType[] = {
    {"I16", 1, 2, 0, 1, 3},    {"I32", 2, 4, 0, 1, 3},   {"F32", 3, 4, 0, 1, 3},
    {"F64", 4, 8, 2, 1, 3},    {"TEXT", 5, 12, 0, 1, 3}, {"DATA", 6, 0, 0, 1, 3},
    {"DAY", 7, 0, 0, 1, 3},    {"DOC", 10, 0, 0, 1, 3},  {"I64", 11, 8, 0, 1, 3},
    {"GUID", 12, 38, 0, 1, 3}, {"NOTE", 13, 0, 0, 1, 3}, {"NTEXT", 14, 8, 0, 1, 3},
    {"NNOTE", 15, 0, 0, 1, 3}};
constexpr int32_t kTypes = 13;

const char kUuid[] = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
const uint16_t kNational[] = {0x4D, 0xF6, 0x441, 0x3042, 0x20, 0x20, 0};

void fill(VL_VLMXINFO *handle, int32_t row)
{
  void **v = handle->values;
  *static_cast<int16_t *>(v[0]) = static_cast<int16_t>(-7 - row);
  *static_cast<int32_t *>(v[1]) = 123456 + row;
  *static_cast<float *>(v[2]) = 1.5f;
  *static_cast<double *>(v[3]) = -2.25;
  std::strcpy(static_cast<char *>(v[4]), row == 0 ? "twelve chars" : "");
  auto *blob = static_cast<VLMX_BLOB *>(v[5]);
  std::free(blob->data);
  blob->data = std::malloc(3);
  std::memcpy(blob->data, "\x00\x01\xff", 3);
  blob->length = 3;
  auto *day = static_cast<struct tm *>(v[6]);
  *day = {};
  day->tm_year = 126;
  day->tm_mon = 11;
  day->tm_mday = 16;
  VL_XMLDOC *document = handle->xmldoc;
  static char text[] = "<a>b</a>";
  document->doc_id = 44;
  document->text = text;
  document->length = 8;
  *static_cast<int64_t *>(v[8]) = INT64_MIN + row;
  std::strcpy(static_cast<char *>(v[9]), kUuid);
  auto *note = static_cast<VLMX_BLOB *>(v[10]);
  std::free(note->data);
  note->data = strdup("clob text");
  note->length = 9;
  std::memcpy(v[11], kNational, sizeof kNational);
  auto *nnote = static_cast<VLMX_BLOB *>(v[12]);
  std::free(nnote->data);
  nnote->data = std::malloc(sizeof kNational);
  std::memcpy(nnote->data, kNational, sizeof kNational);
  nnote->length = 8; // four units
}

class ExportRecords : public ::testing::Test
{
protected:
  VlmTempFolder folder_;
  std::string file_ = folder_.file("records");
};

TEST_F(ExportRecords, EveryTypeRoundTripsWithNulls)
{
  {
    Handle out = writer(file_, kTypes, kEveryType);
    fill(out.get(), 0);
    ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
    fill(out.get(), 1);
    for (int i = 0; i < kTypes; i += 2)
      out->indicators[i] = 1;
    ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
    out->xmldoc->text = nullptr; // the test's own text
    out->xmldoc->length = 0;
    close(std::move(out));
  }
  Handle in = reader(file_);
  ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
  void **v = in->values;
  for (int i = 0; i < kTypes; ++i)
    EXPECT_EQ(in->indicators[i], 2) << i;
  EXPECT_EQ(*static_cast<int16_t *>(v[0]), -7);
  EXPECT_EQ(*static_cast<int32_t *>(v[1]), 123456);
  EXPECT_EQ(*static_cast<float *>(v[2]), 1.5f);
  EXPECT_EQ(*static_cast<double *>(v[3]), -2.25);
  EXPECT_STREQ(static_cast<char *>(v[4]), "twelve chars");
  auto *blob = static_cast<VLMX_BLOB *>(v[5]);
  ASSERT_EQ(blob->length, 3);
  EXPECT_EQ(std::memcmp(blob->data, "\x00\x01\xff", 3), 0);
  EXPECT_EQ(static_cast<struct tm *>(v[6])->tm_mday, 16);
  EXPECT_EQ(static_cast<struct tm *>(v[6])->tm_year, 126);
  EXPECT_EQ(in->xmldoc->doc_id, 44);
  EXPECT_EQ(std::string(in->xmldoc->text, 8), "<a>b</a>");
  EXPECT_EQ(*static_cast<int64_t *>(v[8]), INT64_MIN);
  EXPECT_STREQ(static_cast<char *>(v[9]), kUuid);
  EXPECT_EQ(static_cast<VLMX_BLOB *>(v[10])->length, 9);
  // Trailing blanks are not kept; the national text survives whole.
  const uint16_t *national = static_cast<uint16_t *>(v[11]);
  EXPECT_EQ(std::vector<uint16_t>(national, national + 5),
            (std::vector<uint16_t>{0x4D, 0xF6, 0x441, 0x3042, 0}));
  auto *nnote = static_cast<VLMX_BLOB *>(v[12]);
  ASSERT_EQ(nnote->length, 8);
  EXPECT_EQ(std::memcmp(nnote->data, kNational, 8), 0);

  ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
  for (int i = 0; i < kTypes; ++i)
    EXPECT_EQ(in->indicators[i], i % 2 == 0 ? 1 : 2) << i;
  EXPECT_EQ(*static_cast<int32_t *>(v[1]), 123457);
  EXPECT_EQ(VL_vlmxfile_read_record(in.get()), -4);
  EXPECT_EQ(VL_vlmxfile_read_record(in.get()), -4);
}

TEST_F(ExportRecords, EmptyDocumentsAndNationalTextsRoundTrip)
{
  const VL_COLUMN_DEF columns[] = {{"DOC", 10, 0, 0, 1, 3}, {"NTEXT", 14, 8, 0, 1, 3}};
  {
    Handle out = writer(file_, 2, columns);
    static char empty[] = "";
    out->xmldoc->doc_id = 5;
    out->xmldoc->text = empty;
    out->xmldoc->length = 0;
    static_cast<uint16_t *>(out->values[1])[0] = 0;
    ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
    out->xmldoc->text = nullptr; // the test's own text
    close(std::move(out));
  }
  Handle in = reader(file_);
  ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
  EXPECT_EQ(in->xmldoc->doc_id, 5);
  EXPECT_EQ(in->xmldoc->length, 0);
  EXPECT_STREQ(in->xmldoc->text, "");
  EXPECT_EQ(static_cast<uint16_t *>(in->values[1])[0], 0);
}

TEST_F(ExportRecords, IndicatorBytesArePaddedAndNullsCarryNothing)
{
  for (int32_t count : {4, 5}) {
    std::string name = file_ + std::to_string(count);
    size_t header = header_size(count, kEveryType, folder_.path());
    Handle out = writer(name, count, kEveryType);
    for (int i = 0; i < count; ++i)
      out->indicators[i] = 1;
    ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
    out->indicators[0] = 2;
    *static_cast<int16_t *>(out->values[0]) = 0x1234;
    ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
    close(std::move(out));
    Bytes padding(static_cast<size_t>(count == 4 ? 0 : 3), 0);
    Bytes expected(static_cast<size_t>(count), 1);
    expected.insert(expected.end(), padding.begin(), padding.end());
    Bytes second(static_cast<size_t>(count), 1);
    second[0] = 2;
    second.insert(second.end(), padding.begin(), padding.end());
    second.insert(second.end(), {0, 0, 0x12, 0x34});
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(records_of(name, header), expected) << count;
  }
}

TEST_F(ExportRecords, EmptyDatesAreNullAndUuidsTakeFortyBytes)
{
  VL_COLUMN_DEF columns[2] = {{"DAY", 7, 0, 0, 1, 3}, {"GUID", 12, 38, 0, 1, 3}};
  size_t header = header_size(2, columns, folder_.path());
  Handle out = writer(file_, 2, columns);
  std::strcpy(static_cast<char *>(out->values[1]), kUuid);
  ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
  EXPECT_EQ(out->indicators[0], 1);
  close(std::move(out));
  Bytes records = records_of(file_, header);
  ASSERT_EQ(records.size(), 4u + 40u);
  EXPECT_EQ(records[0], 1);
  EXPECT_EQ(std::string(records.begin() + 4, records.begin() + 42), kUuid);
  // Fields far from zero are a date, whatever their sum would overflow to.
  Handle big = writer(file_ + "2", 2, columns);
  auto *day = static_cast<struct tm *>(big->values[0]);
  day->tm_sec = INT32_MAX;
  day->tm_min = INT32_MAX;
  big->indicators[1] = 1;
  ASSERT_EQ(VL_vlmxfile_write_record(big.get()), 0);
  EXPECT_EQ(big->indicators[0], 2);
  close(std::move(big));
  EXPECT_TRUE(VLS_vlmxfile_has_date_column(2, columns));
  EXPECT_FALSE(VLS_vlmxfile_has_date_column(1, columns + 1));
}

// Records as another writer puts them: a date of nine zero fields with
// its indicator set reads as null, a date beside it as a date; a UUID
// text shorter than its 38 bytes, padded with zeros, reads as that text.
TEST_F(ExportRecords, RecordsOfAnotherWriterAreReadAsTheyStand)
{
  VL_COLUMN_DEF columns[2] = {{"DAY", 7, 0, 0, 1, 3}, {"GUID", 12, 38, 0, 1, 3}};
  close(writer(file_, 2, columns));
  const auto date = [](int32_t day_of_month) {
    Bytes fields(36, 0);
    fields[15] = static_cast<unsigned char>(day_of_month); // the fourth int, big-endian
    return fields;
  };
  const std::string short_uuid = "{0A1B}";
  Bytes image;
  for (const auto &[day, uuid] : {std::pair{0, std::string(kUuid)}, std::pair{16, short_uuid}}) {
    image.insert(image.end(), {2, 2, 0, 0});
    const Bytes fields = date(day);
    image.insert(image.end(), fields.begin(), fields.end());
    Bytes text(40, 0);
    std::copy(uuid.begin(), uuid.end(), text.begin());
    image.insert(image.end(), text.begin(), text.end());
  }
  {
    std::ofstream append(file_, std::ios::binary | std::ios::app);
    append.write(reinterpret_cast<const char *>(image.data()),
                 static_cast<std::streamsize>(image.size()));
  }
  Handle in = reader(file_);
  ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
  EXPECT_EQ(in->indicators[0], 1);
  EXPECT_EQ(in->indicators[1], 2);
  EXPECT_STREQ(static_cast<char *>(in->values[1]), kUuid);
  ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
  EXPECT_EQ(in->indicators[0], 2);
  EXPECT_EQ(static_cast<struct tm *>(in->values[0])->tm_mday, 16);
  EXPECT_STREQ(static_cast<char *>(in->values[1]), short_uuid.c_str());
  EXPECT_EQ(VL_vlmxfile_read_record(in.get()), -4);
}

// A UUID text of other than 38 characters is refused, and the refused
// record leaves nothing in the file: the next record reads back first.
TEST_F(ExportRecords, AUuidOfAnotherLengthIsRefusedWithoutATrace)
{
  VL_COLUMN_DEF columns[2] = {{"ID", 2, 4, 0, 1, 3}, {"GUID", 12, 38, 0, 1, 3}};
  {
    Handle out = writer(file_, 2, columns);
    auto *uuid = static_cast<char *>(out->values[1]);
    for (const std::string &text : {std::string(kUuid).substr(0, 37), std::string(kUuid) + "0"}) {
      *static_cast<int32_t *>(out->values[0]) = 1;
      std::strcpy(uuid, text.c_str());
      EXPECT_EQ(VL_vlmxfile_write_record(out.get()), -1) << text;
    }
    *static_cast<int32_t *>(out->values[0]) = 2;
    std::strcpy(uuid, kUuid);
    ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
    close(std::move(out));
  }
  Handle in = reader(file_);
  ASSERT_EQ(VL_vlmxfile_read_record(in.get()), 0);
  EXPECT_EQ(*static_cast<int32_t *>(in->values[0]), 2);
  EXPECT_STREQ(static_cast<char *>(in->values[1]), kUuid);
  EXPECT_EQ(VL_vlmxfile_read_record(in.get()), -4);
}

TEST_F(ExportRecords, ARecordCutShortIsAnErrorNotTheEnd)
{
  VL_COLUMN_DEF columns[2] = {{"ID", 2, 4, 0, 1, 3}, {"DATA", 6, 0, 0, 1, 3}};
  Handle out = writer(file_, 2, columns);
  auto *blob = static_cast<VLMX_BLOB *>(out->values[1]);
  blob->data = std::calloc(1, 100);
  blob->length = 100;
  ASSERT_EQ(VL_vlmxfile_write_record(out.get()), 0);
  close(std::move(out));
  std::filesystem::resize_file(file_, std::filesystem::file_size(file_) - 50);
  Handle in = reader(file_);
  EXPECT_EQ(VL_vlmxfile_read_record(in.get()), -1);
}

TEST_F(ExportRecords, LengthsFromTheFileAreBounded)
{
  VL_COLUMN_DEF columns[1] = {{"DATA", 6, 0, 0, 1, 3}};
  Handle out = writer(file_, 1, columns);
  close(std::move(out));
  {
    std::ofstream append(file_, std::ios::binary | std::ios::app);
    // Indicators, then a length of -5; then a second record claiming
    // 2 GiB that the file does not hold.
    append.write("\x02\0\0\0\xff\xff\xff\xfb", 8);
  }
  Handle in = reader(file_);
  EXPECT_EQ(VL_vlmxfile_read_record(in.get()), -156);

  std::filesystem::remove(file_);
  close(writer(file_, 1, columns));
  {
    std::ofstream append(file_, std::ios::binary | std::ios::app);
    append.write("\x02\0\0\0\x7f\xff\xff\xf0", 8);
  }
  Handle big = reader(file_);
  EXPECT_EQ(VL_vlmxfile_read_record(big.get()), -1);
}

TEST_F(ExportRecords, ARasterValueNeedsTheExportQueryItsTilesComeFrom)
{
  VL_COLUMN_DEF columns[1] = {{"RASTER", 9, 0, 0, 1, 3}};
  Handle out = writer(file_, 1, columns);
  EXPECT_EQ(VL_vlmxfile_write_record(out.get()), -65);
  out->indicators[0] = 1;
  EXPECT_EQ(VL_vlmxfile_write_record(out.get()), 0);
  close(std::move(out));
}

TEST(Scsu, DecodesTheFormsOfTheScheme)
{
  struct Case {
    const char *what;
    Bytes bytes;
    std::vector<uint16_t> units;
  } cases[] = {{"Latin-1 in window 0",
                {0xD6, 0x6C, 0x20, 0x66, 0x6C, 0x69, 0x65, 0xDF, 0x74},
                {0xD6, 0x6C, 0x20, 0x66, 0x6C, 0x69, 0x65, 0xDF, 0x74}},
               {"Cyrillic window",
                {0x12, 0x9C, 0xBE, 0xC1, 0xBA, 0xB2, 0xB0},
                {0x041C, 0x043E, 0x0441, 0x043A, 0x0432, 0x0430}},
               {"Unicode mode and back", {0x0F, 0x30, 0x42, 0xE0, 0x41}, {0x3042, 0x41}},
               {"defined window", {0x18, 0x68, 0x81}, {0xE001}},
               {"quoted control", {0x01, 0x07, 0x41}, {0x07, 0x41}},
               {"supplementary window", {0x0B, 0x00, 0x02, 0x80}, {0xD800, 0xDD00}}};
  for (const Case &c : cases) {
    std::vector<uint16_t> units;
    ASSERT_TRUE(vlmx_scsu::decode(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), &units))
        << c.what;
    EXPECT_EQ(units, c.units) << c.what;
  }
  std::vector<uint16_t> units;
  Bytes bad = {0x0C};
  EXPECT_FALSE(vlmx_scsu::decode(bad.data(), 1, &units));
  Bytes cut = {0x0E, 0x30};
  EXPECT_FALSE(vlmx_scsu::decode(cut.data(), 2, &units));
}

TEST(Scsu, EncodingRoundTrips)
{
  std::vector<uint16_t> text = {0x41, 0x07, 0xE9, 0x0430, 0xD83D, 0xDE00, 0xF0, 0x0D};
  std::vector<unsigned char> bytes =
      vlmx_scsu::encode(text.data(), static_cast<int32_t>(text.size()));
  std::vector<uint16_t> back;
  ASSERT_TRUE(vlmx_scsu::decode(bytes.data(), static_cast<int32_t>(bytes.size()), &back));
  EXPECT_EQ(back, text);
  EXPECT_EQ(bytes.size(), 1u + 2u + 1u + 3u + 3u + 3u + 1u + 1u);
}

} // namespace

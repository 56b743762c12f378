// Fetching the rows of an executed stream batch by batch, reading and
// binding their values, and fetching one row by id, against the fake
// worker whose batches are written with the row buffer writers.
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "gk_coordref.h"
#include "util/geometry/geometry_services.h"
#include "vlm_client_routines.h"
#include "vlm_compressed_feature.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"
#include "vlm_tile_codecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace fetch_test
{

namespace
{

using fake::Long;
using queryanswers::batch;
using queryanswers::column;
using queryanswers::out_of_band;
using queryanswers::RowFiller;
using streamtest::create;
using streamtest::define_query;

constexpr int32_t kId = 3;

VL_STREAM *make_stream(TestConnection &c)
{
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_stream_create(c.get(), &stream), 0);
  return stream;
}

fake::Step execute()
{
  return fake::request(ExecuteSpatialQuery, {Long(kId)}, {Long(0)});
}

fake::Step next(fake::Hook answer)
{
  fake::Step step = fake::request(NextBuffer, {Long(kId)});
  step.answer_more = std::move(answer);
  return step;
}

const std::vector<VL_COLUMN_DEF> kIdAndName = {column("ID", 2), column("NAME", 5, 64)};

void id_and_name(Row_Pointers &row, int i)
{
  *static_cast<int32_t *>(row.storage[0]) = 100 + i;
  // Row 2 is too long for the small buffer the worker uses for it.
  const std::string name = i == 2 ? std::string(60, 'x') : "row " + std::to_string(i);
  std::strcpy(static_cast<char *>(row.storage[1]), name.c_str());
}

TEST(StreamFetch, BatchesAndAnOutOfBandRowComeBackInOrderThenTheEnd)
{
  for (const CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    SCOPED_TRACE(kind);
    TestConnection c(kind,
                     {create(kId), execute(), next(batch(kIdAndName, id_and_name, 0, 2, false)),
                      next(out_of_band(kIdAndName, id_and_name, 2)),
                      next(batch(kIdAndName, id_and_name, 3, 1, true))});
    VL_STREAM *stream = make_stream(c);
    define_query(stream, kIdAndName);
    EXPECT_EQ(VL_stream_fetch(stream), -113); // not executed yet
    EXPECT_EQ(stream->state, VL_STREAM_STATE_SET_UP);
    ASSERT_EQ(VL_stream_execute(stream), 0);
    std::vector<int32_t> ids;
    std::vector<std::string> names;
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_fetch(stream)) == 0) {
      int32_t id = 0;
      char name[65] = {};
      ASSERT_EQ(VL_stream_get_integer(stream, 1, &id), 0);
      ASSERT_EQ(VL_stream_get_string(stream, 2, name), 0);
      ids.push_back(id);
      names.push_back(name);
    }
    EXPECT_EQ(status, -4);
    EXPECT_EQ(ids, (std::vector<int32_t>{100, 101, 102, 103}));
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[2], std::string(60, 'x'));
    EXPECT_EQ(names[3], "row 3");
    EXPECT_EQ(stream->state, VL_STREAM_STATE_FINISHED);
    EXPECT_EQ(stream->row_buffer, nullptr); // back in the pool
    EXPECT_EQ(VL_stream_fetch(stream), -113);
    EXPECT_EQ(c.worker->count(NextBuffer), 3);
    EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
  }
}

TEST(StreamFetch, OperationsWithoutRowsRefuseTheFetch)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = make_stream(c);
  EXPECT_EQ(VL_stream_fetch(stream), -113); // fresh
  struct Case {
    int32_t operation;
    VL_ERROR_CODE expected;
  } cases[] = {{VL_STREAM_OP_PREPARED_SQL, -112},
               {VL_STREAM_OP_INSERT, -128},
               {VL_STREAM_OP_SET_ROW, -107},
               {VL_STREAM_OP_FETCH_ROW, -107}};
  for (const Case &k : cases) {
    stream->operation = k.operation;
    stream->state = VL_STREAM_STATE_EXECUTED;
    EXPECT_EQ(VL_stream_fetch(stream), k.expected) << k.operation;
    EXPECT_EQ(stream->state, VL_STREAM_STATE_FINISHED);
  }
  stream->operation = VL_STREAM_OP_NONE;
  stream->state = VL_STREAM_STATE_FRESH;
}

const std::vector<VL_COLUMN_DEF> kSimple = {
    column("S", 1), column("I", 2),  column("F", 3),      column("D", 4),    column("T", 5, 8),
    column("W", 7), column("L", 11), column("U", 12, 38), column("N", 14, 4)};

constexpr char kUuid[] = "{12345678-1234-1234-1234-123456789ABC}";

void simple_values(Row_Pointers &row, int i)
{
  *static_cast<int16_t *>(row.storage[0]) = static_cast<int16_t>(-7 - i);
  *static_cast<int32_t *>(row.storage[1]) = 70000 + i;
  *static_cast<float *>(row.storage[2]) = 1.5f;
  *static_cast<double *>(row.storage[3]) = 2.25;
  std::strcpy(static_cast<char *>(row.storage[4]), "ABCDEFGHIJKL"); // longer than its column
  auto *date = static_cast<struct tm *>(row.storage[5]);
  date->tm_year = 126;
  date->tm_mon = 11;
  date->tm_mday = 14;
  date->tm_hour = 19;
  *static_cast<int64_t *>(row.storage[6]) = int64_t{1} << 40;
  std::strcpy(static_cast<char *>(row.storage[7]), kUuid);
  const uint16_t wide[] = {0x3b1, 0x3b2, 0};
  std::memcpy(row.storage[8], wide, sizeof wide);
  if (i == 1)
    row.indicators[0] = VL_IND_NULL;
}

TEST(StreamFetch, GettersAndBoundVariablesReceiveEveryType)
{
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), execute(), next(batch(kSimple, simple_values, 0, 2, true))});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, kSimple);
  int16_t bound_short = 11;
  int16_t short_indicator = 0;
  char bound_text[16];
  std::memset(bound_text, '#', sizeof bound_text);
  int16_t text_indicator = 0;
  struct tm bound_date {
  };
  int16_t date_indicator = 0;
  ASSERT_EQ(VL_stream_bind_output_column(stream, 1, &bound_short, &short_indicator), 0);
  ASSERT_EQ(VL_stream_bind_output_column(stream, 5, bound_text, &text_indicator), 0);
  ASSERT_EQ(VL_stream_bind_output_column(stream, 6, &bound_date, &date_indicator), 0);
  EXPECT_EQ(VL_stream_bind_output_column(stream, 10, &bound_short, &short_indicator), -66);
  EXPECT_EQ(VL_stream_bind_output_column(stream, 1, nullptr, &short_indicator), -65);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  EXPECT_EQ(VL_stream_bind_output_column(stream, 2, &bound_short, &short_indicator), -113);

  EXPECT_EQ(bound_short, -7);
  EXPECT_EQ(short_indicator, 2);
  EXPECT_STREQ(bound_text, "ABCDEFGH"); // the column's size and a NUL
  EXPECT_EQ(bound_text[9], '#');
  EXPECT_EQ(bound_date.tm_year, 126);
  EXPECT_EQ(bound_date.tm_hour, 19);
  int32_t i = 0;
  float f = 0;
  double d = 0;
  int64_t l = 0;
  char uuid[41];
  std::memset(uuid, '#', sizeof uuid);
  uint16_t wide[5] = {};
  EXPECT_EQ(VL_stream_get_integer(stream, 2, &i), 0);
  EXPECT_EQ(i, 70000);
  EXPECT_EQ(VL_stream_get_float(stream, 3, &f), 0);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(VL_stream_get_double(stream, 4, &d), 0);
  EXPECT_EQ(d, 2.25);
  EXPECT_EQ(VL_stream_get_int64(stream, 7, &l), 0);
  EXPECT_EQ(l, int64_t{1} << 40);
  EXPECT_EQ(VL_stream_get_uuid(stream, 8, uuid), 0);
  EXPECT_STREQ(uuid, kUuid);
  EXPECT_EQ(uuid[39], '#'); // exactly 39 bytes written
  EXPECT_EQ(VL_stream_get_nstring(stream, 9, wide), 0);
  EXPECT_EQ(wide[0], 0x3b1);
  EXPECT_EQ(wide[2], 0);
  // Wrong getter, columns outside the result, a bound column.
  EXPECT_EQ(VL_stream_get_smallint(stream, 2, &bound_short), -114);
  EXPECT_EQ(VL_stream_get_integer(stream, 0, &i), -66);
  EXPECT_EQ(VL_stream_get_integer(stream, 10, &i), -66);
  EXPECT_EQ(VL_stream_get_integer(stream, 2, nullptr), -65);
  int16_t s = 0;
  EXPECT_EQ(VL_stream_get_smallint(stream, 1, &s), -32);

  // The next row's smallint is NULL: the bound variable keeps its value.
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  EXPECT_EQ(bound_short, -7);
  EXPECT_EQ(short_indicator, 1);
  EXPECT_EQ(VL_stream_get_integer(stream, 2, &i), 0);
  EXPECT_EQ(i, 70001);
  EXPECT_EQ(VL_stream_fetch(stream), -4);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

// National strings of a column of 4 characters: one as long as the column,
// one longer (cut to the column), one shorter.
const std::vector<VL_COLUMN_DEF> kNational = {column("N", 14, 4)};
const std::vector<std::vector<uint16_t>> kNationalValues = {
    {0x3b1, 0x3b2, 0x3b3, 0x3b4}, {0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, {0x61}};

void national_values(Row_Pointers &row, int i)
{
  std::vector<uint16_t> units = kNationalValues[static_cast<size_t>(i)];
  units.push_back(0);
  std::memcpy(row.storage[0], units.data(), units.size() * sizeof(uint16_t));
}

TEST(StreamFetch, ANationalStringComesWholeUpToItsColumnsLength)
{
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), execute(), next(batch(kNational, national_values, 0, 3, true))});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, kNational);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  const std::vector<std::vector<uint16_t>> expected = {
      {0x3b1, 0x3b2, 0x3b3, 0x3b4}, {0x41, 0x42, 0x43, 0x44}, {0x61}};
  for (const std::vector<uint16_t> &units : expected) {
    ASSERT_EQ(VL_stream_fetch(stream), 0);
    uint16_t wide[8];
    std::fill(std::begin(wide), std::end(wide), uint16_t{0xffff});
    ASSERT_EQ(VL_stream_get_nstring(stream, 1, wide), 0);
    EXPECT_EQ(std::vector<uint16_t>(wide, wide + units.size()), units);
    EXPECT_EQ(wide[units.size()], 0) << "the terminator";
    EXPECT_EQ(wide[units.size() + 1], 0xffff) << "nothing written after the terminator";
  }
  EXPECT_EQ(VL_stream_fetch(stream), -4);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamFetch, ANullValueLeavesTheGettersOutput)
{
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), execute(), next(batch(kSimple, simple_values, 1, 1, true))});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, kSimple);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  int16_t s = 42;
  EXPECT_EQ(VL_stream_get_smallint(stream, 1, &s), -1004);
  EXPECT_EQ(s, 42);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FETCHING); // getters keep the state
}

// A stored XML block: the text's length, flags, and the text plain or
// deflated.
std::string xml_block(const std::string &text, bool plain)
{
  std::string block(8, '\0');
  VLS_encode_varLONG(static_cast<int32_t>(text.size()),
                     reinterpret_cast<unsigned char *>(block.data()));
  block[5] = plain ? 0x02 : 0;
  if (plain)
    return block + text;
  VLS_ZSTREAM *deflate = nullptr;
  EXPECT_EQ(VLS_deflate_init(&deflate), 0);
  std::string packed(text.size() + 64, '\0');
  int32_t length = static_cast<int32_t>(packed.size());
  EXPECT_EQ(
      VLS_deflate(deflate, packed.data(), &length, text.data(), static_cast<int32_t>(text.size())),
      0);
  VLS_deflate_end(deflate);
  return block + packed.substr(0, static_cast<size_t>(length));
}

TEST(StreamFetch, XmlStoredPlainOrCompressedGivesTheSameDocument)
{
  const std::string text = "<parcel id=\"7\">" + std::string(300, 'z') + "</parcel>";
  std::vector<std::string> blocks = {xml_block(text, true), xml_block(text, false),
                                     xml_block(text, true), xml_block(text, false),
                                     xml_block(text, false)};
  blocks[2][0] = 0x3f; // claims 63 bytes more than the block holds after it
  blocks[2].resize(8 + 10);
  // Deflated texts that claim more, and fewer, bytes than they inflate to.
  VLS_encode_varLONG(static_cast<int32_t>(text.size()) + 5,
                     reinterpret_cast<unsigned char *>(blocks[3].data()));
  VLS_encode_varLONG(static_cast<int32_t>(text.size()) - 5,
                     reinterpret_cast<unsigned char *>(blocks[4].data()));
  const std::vector<VL_COLUMN_DEF> columns = {column("DOC", 10)};
  RowFiller filler = [blocks](Row_Pointers &row, int i) {
    auto *doc = static_cast<VL_XMLDOC *>(row.storage[0]);
    doc->text = const_cast<char *>(blocks[static_cast<size_t>(i)].data());
    doc->length = static_cast<int32_t>(blocks[static_cast<size_t>(i)].size());
    doc->capacity = 0;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), execute(), next(batch(columns, filler, 0, 5, true))});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, columns);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  VL_XMLDOC doc{};
  for (int row = 0; row < 2; ++row) {
    ASSERT_EQ(VL_stream_fetch(stream), 0);
    ASSERT_EQ(VL_stream_get_xml(stream, 1, &doc), 0) << row;
    EXPECT_EQ(std::string(doc.text, static_cast<size_t>(doc.length)), text) << row;
  }
  for (const VL_ERROR_CODE expected : {-10, -10, -1}) {
    ASSERT_EQ(VL_stream_fetch(stream), 0);
    EXPECT_EQ(VL_stream_get_xml(stream, 1, &doc), expected);
  }
  std::free(doc.text);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

const std::vector<VL_COLUMN_DEF> kLobs = {column("B", 6), column("N", 15), column("R", 6)};
const std::string kBlob = "blob bytes";
const std::string kRemote(70000, 'r');

// Column 0 and 1 travel in the buffer; column 2 stays on the worker.
fake::Hook lob_batch()
{
  return [](CHANLSYS *channel) {
    SB_Buffer *buffer = nullptr;
    if (SB_init(SB_TYPE_FILL, 8192, 8192, 100, queryanswers::encoding_of(channel), channel,
                &buffer) != 0)
      return -1;
    queryanswers::WorkerRow row(kLobs);
    row.fill([](Row_Pointers &, int) {}, 0);
    int rc = SB_put_row(&row.row, 0, buffer) == SB_BLOBS_FOLLOW ? 0 : -1;
    const unsigned char wide[] = {0x03, 0xb1, 0x00, 0x41}; // storage order
    if (rc == 0)
      rc = SB_put_blob(static_cast<int32_t>(kBlob.size()), kBlob.data(), 0, SB_LAST_PIECE, buffer);
    if (rc == 0)
      rc = SB_put_blob(4, wide, 1, SB_LAST_PIECE, buffer);
    if (rc == 0)
      rc = SB_set_last_buffer(buffer);
    if (rc == 0)
      rc = SB_send_buffer(channel, buffer);
    SB_free(buffer);
    return rc;
  };
}

TEST(StreamFetch, LargeObjectsFromTheBufferAndFromTheWorker)
{
  fake::Step send_blob = fake::request(SendBlob, {Long(kId), fake::Short(2)});
  send_blob.answer_more = [](CHANLSYS *channel) {
    VL_BLOB_INFO value{static_cast<int32_t>(kRemote.size()),
                       reinterpret_cast<unsigned char *>(const_cast<char *>(kRemote.data()))};
    return VLS_write_direct_blob(channel, &value);
  };
  TestConnection c(CH_KIND_SOCKET, {create(kId), execute(), next(lob_batch()), send_blob});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, kLobs);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  VL_BLOB_INFO blob{};
  ASSERT_EQ(VL_stream_get_blob(stream, 1, &blob), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(blob.blob_buffer),
                        static_cast<size_t>(blob.blob_length)),
            kBlob);
  EXPECT_EQ(VL_stream_get_blob(stream, 1, &blob), -113); // once per row
  VL_NCLOB_INFO nclob{};
  ASSERT_EQ(VL_stream_get_nclob(stream, 2, &nclob), 0);
  ASSERT_EQ(nclob.nclob_length, 4);
  EXPECT_EQ(nclob.nclob_buffer[0], 0x3b1);
  EXPECT_EQ(nclob.nclob_buffer[1], 0x41);
  // A small buffer of the caller's grows.
  VL_BLOB_INFO remote{4, static_cast<unsigned char *>(std::malloc(4))};
  ASSERT_EQ(VL_stream_get_blob(stream, 3, &remote), 0);
  EXPECT_EQ(remote.blob_length, static_cast<int32_t>(kRemote.size()));
  EXPECT_EQ(remote.blob_buffer[69999], 'r');
  EXPECT_EQ(c.worker->count(SendBlob), 1);
  std::free(blob.blob_buffer);
  std::free(nclob.nclob_buffer);
  std::free(remote.blob_buffer);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamFetch, AnEmptyBoundBlobSetsItsIndicatorNull)
{
  const std::vector<VL_COLUMN_DEF> columns = {column("B", 6)};
  fake::Hook empty = [columns](CHANLSYS *channel) {
    SB_Buffer *buffer = nullptr;
    if (SB_init(SB_TYPE_FILL, 8192, 8192, 100, queryanswers::encoding_of(channel), channel,
                &buffer) != 0)
      return -1;
    queryanswers::WorkerRow row(columns);
    row.fill([](Row_Pointers &, int) {}, 0);
    int rc = SB_put_row(&row.row, 0, buffer) == SB_BLOBS_FOLLOW ? 0 : -1;
    if (rc == 0)
      rc = SB_put_blob(0, "", 0, SB_LAST_PIECE, buffer);
    if (rc == 0)
      rc = SB_set_last_buffer(buffer);
    if (rc == 0)
      rc = SB_send_buffer(channel, buffer);
    SB_free(buffer);
    return rc;
  };
  TestConnection c(CH_KIND_SOCKET, {create(kId), execute(), next(empty)});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, columns);
  VL_BLOB_INFO bound{};
  int16_t indicator = 0;
  ASSERT_EQ(VL_stream_bind_output_column(stream, 1, &bound, &indicator), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  EXPECT_EQ(indicator, 1);
  EXPECT_EQ(bound.blob_length, 0);
  std::free(bound.blob_buffer);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamFetch, AShapeOfA3DLayerWithoutZValuesGetsThem)
{
  const std::vector<VL_COLUMN_DEF> columns = {column("SHAPE", 8)};
  RowFiller line = [](Row_Pointers &row, int) {
    auto *shape = static_cast<VL_SHAPE *>(row.storage[0]);
    GkShape &g = shape->geometry;
    std::memcpy(g.tag, "HiL", 4);
    GksShapeAllocate(&g, 3, 0, 0);
    g.numPoints = 3;
    g.kind = GK_SHAPE_LINE;
    for (int32_t i = 0; i < 3; ++i)
      g.points[i] = GkSysPoint{1000 + i * 10, 2000 - i * 10};
    VLS_feature_compress(shape, 0);
  };
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), execute(), next(batch(columns, line, 0, 1, true))});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, columns, VL_ENTITY_Z);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  VL_SHAPE *shape = nullptr;
  ASSERT_EQ(VL_shape_create(nullptr, &shape), 0);
  EXPECT_EQ(VL_stream_get_shape(stream, 1, nullptr), -134);
  ASSERT_EQ(VL_stream_get_shape(stream, 1, shape), 0);
  ASSERT_EQ(shape->geometry.numPoints, 3);
  EXPECT_EQ(shape->geometry.kind, GK_SHAPE_LINE);
  EXPECT_EQ(shape->geometry.points[2].x, 1020);
  EXPECT_NE(shape->geometry.zValues, nullptr);
  VL_shape_free(shape);
  // A freed shape cannot be bound.
  int16_t indicator = 0;
  stream->state = VL_STREAM_STATE_EXECUTED;
  VL_SHAPE dead{};
  EXPECT_EQ(VL_stream_bind_output_column(stream, 1, &dead, &indicator), -134);
  EXPECT_EQ(stream->bind_info[0].kind, VL_COLUMN_BIND_CALL);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamFetch, PlugInRowsCarryTheirCoordinateReference)
{
  const std::vector<VL_COLUMN_DEF> columns = {column("ID", 2), column("SHAPE", 8)};
  fake::Hook rows = [columns](CHANLSYS *channel) {
    SB_Buffer *buffer = nullptr;
    if (SB_init(SB_TYPE_FILL, 8192, 8192, 100, queryanswers::encoding_of(channel), channel,
                &buffer) != 0)
      return -1;
    queryanswers::WorkerRow row(columns);
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    int rc = 0;
    for (int i = 0; i < 2 && rc == 0; ++i) {
      row.fill([](Row_Pointers &r, int k) { *static_cast<int32_t *>(r.storage[0]) = k; }, i);
      row.row.indicators[1] = VL_IND_NULL;
      coordref->xyUnits = 100 * (i + 1);
      VLS_prepare_coordsys_for_transmission(coordref); // as a worker sends it
      rc = SB_put_coordref(&row.row, i == 0 ? SB_COORDREF_FOLLOWS : 0, coordref, 0, buffer);
      if (rc == 0)
        rc = SB_put_row(&row.row, 0, buffer);
    }
    GkCoordRefFree(coordref);
    if (rc == 0)
      rc = SB_set_last_buffer(buffer);
    if (rc == 0)
      rc = SB_send_buffer(channel, buffer);
    SB_free(buffer);
    return rc;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), fake::request(SsaExecute, {Long(kId)}, {Long(0)}), next(rows)});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, columns);
  stream->operation = VL_STREAM_OP_PLUGIN_CALL;
  stream->ssa_input_from_query = 1;
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  ASSERT_NE(stream->column_coordrefs, nullptr);
  ASSERT_NE(stream->column_coordrefs[1], nullptr);
  EXPECT_EQ(stream->column_coordrefs[1]->xyUnits, 100);
  int32_t id = -1;
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  ASSERT_NE(stream->column_coordrefs[1], nullptr);
  EXPECT_EQ(stream->column_coordrefs[1]->xyUnits, 100); // the same as the row before
  EXPECT_EQ(VL_stream_get_integer(stream, 1, &id), 0);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(VL_stream_fetch(stream), -4);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamFetch, SpatialMasksComeWithEachRow)
{
  RowFiller masked = [](Row_Pointers &row, int i) {
    id_and_name(row, i);
    row.row_ids[0] = 1;
    row.row_ids[1] = i;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), execute(), next(batch(kIdAndName, masked, 0, 2, true, 2))});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, kIdAndName);
  int32_t masks[2] = {};
  ASSERT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(VL_stream_get_spatial_masks(stream, masks), -113);
  stream->row.num_row_ids = 2;
  stream->row.row_ids = static_cast<int32_t *>(std::calloc(2, sizeof(int32_t)));
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  ASSERT_EQ(VL_stream_get_spatial_masks(stream, masks), 0);
  EXPECT_EQ(masks[0], 1);
  EXPECT_EQ(masks[1], 1);
  EXPECT_EQ(VL_stream_get_spatial_masks(stream, nullptr), -65);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamFetch, NoSpatialMasksWithoutFilters)
{
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), execute(), next(batch(kIdAndName, id_and_name, 0, 1, true))});
  VL_STREAM *stream = make_stream(c);
  define_query(stream, kIdAndName);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  int32_t masks[1] = {};
  EXPECT_EQ(VL_stream_get_spatial_masks(stream, masks), -130);
}

fake::Step fetch_row_step(const std::string &table, bool with_row)
{
  fake::Step step = fake::request(FetchRow,
                                  {Long(kId), fake::String(table), Long(12), fake::Short(2),
                                   fake::DynamicString("ID"), fake::DynamicString("NAME")},
                                  {Long(0)});
  step.answer_more = [with_row](CHANLSYS *channel) {
    if (CH_write_column_def(channel, 2, kIdAndName.data()) != 0)
      return -1;
    if (!with_row)
      return 0;
    queryanswers::WorkerRow row(kIdAndName);
    row.fill(id_and_name, 12);
    return VLS_write_out_of_band_row(channel, &row.row);
  };
  return step;
}

TEST(StreamFetchRow, OneRowByIdBecomesCurrent)
{
  const std::string longest(226, 't');
  TestConnection c(CH_KIND_SOCKET, {create(kId), fetch_row_step(longest, true),
                                    streamtest::close(kId, 1), fetch_row_step("T", false)});
  VL_STREAM *stream = make_stream(c);
  char id[] = "ID";
  char name[] = "NAME";
  char *columns[] = {id, name};
  ASSERT_EQ(VL_stream_fetch_row(stream, longest.c_str(), 12, 2, columns), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_FETCH_ROW);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FETCHING);
  int32_t value = 0;
  ASSERT_EQ(VL_stream_get_integer(stream, 1, &value), 0);
  EXPECT_EQ(value, 112);
  EXPECT_EQ(VL_stream_fetch(stream), -107);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  stream->logfile_only = 1;
  ASSERT_EQ(VL_stream_fetch_row(stream, "T", 12, 2, columns), 0);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FINISHED);
  EXPECT_EQ(stream->row.values, nullptr);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamFetchRow, ArgumentsAreChecked)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = make_stream(c);
  const std::string too_long(227, 't');
  char id[] = "ID";
  char empty[] = "";
  char *columns[] = {id, empty};
  EXPECT_EQ(VL_stream_fetch_row(stream, "T", 0, 1, columns), -66);
  EXPECT_EQ(VL_stream_fetch_row(stream, "T", 1, 0, columns), -66);
  EXPECT_EQ(VL_stream_fetch_row(stream, nullptr, 1, 1, columns), -65);
  EXPECT_EQ(VL_stream_fetch_row(stream, too_long.c_str(), 1, 1, columns), -66);
  EXPECT_EQ(VL_stream_fetch_row(stream, "T", 1, 1, nullptr), -65);
  EXPECT_EQ(VL_stream_fetch_row(stream, "T", 1, 2, columns), -66);
  EXPECT_EQ(c.worker->count(FetchRow), 0);
}

} // namespace

} // namespace fetch_test

// Column values of written rows: the setters, input binds, shapes made
// ready for writing, and dynamic parameters, against the fake worker.
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"
#include "write_steps.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"
#include "vlm_column_values_api.h"
#include "vlm_compressed_feature.h"
#include "vlm_query_api.h"
#include "vlm_shape.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace column_values_test
{

namespace
{

using fake::Long;
using queryanswers::column;
using writesteps::kStreamId;
using writesteps::Names;

VL_COLUMN_DEF system_id(const char *name)
{
  VL_COLUMN_DEF def = column(name, VL_INT32_TYPE, 4);
  def.row_id_type = 1;
  return def;
}

// A connection whose stream was set up to insert into `columns` through
// request 59, its steps followed by `more`.
struct InsertStream {
  std::vector<VL_COLUMN_DEF> columns;
  TestConnection connection;
  VL_STREAM *stream = nullptr;

  InsertStream(std::vector<VL_COLUMN_DEF> defs, fake::Script more = {}, int32_t shape_flags = 0,
               int32_t max_blob = 0)
      : columns(std::move(defs)), connection(CH_KIND_SOCKET, script(columns, more, shape_flags))
  {
    if (max_blob > 0)
      connection->max_blob_size = max_blob;
    std::vector<std::string> text;
    for (const VL_COLUMN_DEF &def : columns)
      text.emplace_back(def.column_name);
    Names names(text);
    EXPECT_EQ(VL_stream_create(connection.get(), &stream), 0);
    EXPECT_EQ(VL_stream_insert_table(stream, "T", names.count(), names.get()), 0);
  }
  static fake::Script script(const std::vector<VL_COLUMN_DEF> &defs, const fake::Script &more,
                             int32_t shape_flags)
  {
    std::vector<std::string> names;
    for (const VL_COLUMN_DEF &def : defs)
      names.emplace_back(def.column_name);
    fake::Script steps = {streamtest::create(kStreamId),
                          writesteps::insert_request("T", names, defs, 0, shape_flags)};
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  }
  ~InsertStream()
  {
    connection.free();
    connection.worker->wait_until_done();
    for (const std::string &failure : connection.worker->failures())
      ADD_FAILURE() << failure;
  }
};

TEST(ColumnSetters, CheckEachValueAgainstItsColumn)
{
  InsertStream s({column("S", VL_STRING_TYPE, 4), column("D", VL_FLOAT64_TYPE, 8),
                  system_id("OBJECTID"), column("B", VL_BLOB_TYPE), column("N", VL_NCLOB_TYPE),
                  column("I", VL_INT32_TYPE, 4)},
                 {}, 0, 100);
  VL_STREAM *stream = s.stream;
  const int32_t one = 1;
  const double half = 0.5;
  unsigned char bytes[200] = {};
  uint16_t wide[4] = {0x41, 0x42, 0, 0};
  const VL_BLOB_INFO empty_blob{0, bytes};
  const VL_BLOB_INFO largest_blob{100, bytes};
  const VL_BLOB_INFO large_blob{101, bytes};
  uint16_t units[64] = {};
  const VL_NCLOB_INFO largest_nclob{100, units};
  const VL_NCLOB_INFO large_nclob{102, units};
  const VL_BLOB_INFO no_buffer{4, nullptr};
  const VL_NCLOB_INFO odd{3, wide};
  const VL_NCLOB_INFO even{4, wide};
  int16_t indicator = VL_IND_VALUE;
  ASSERT_EQ(VL_stream_bind_input_column(stream, 6, const_cast<int32_t *>(&one), &indicator), 0);
  struct Case {
    const char *what;
    std::function<VL_ERROR_CODE()> call;
    VL_ERROR_CODE status;
  };
  const std::vector<Case> cases = {
      {"string of the column size", [&] { return VL_stream_set_string(stream, 1, "abcd"); }, 0},
      {"string one longer", [&] { return VL_stream_set_string(stream, 1, "abcde"); }, -41},
      {"column 0", [&] { return VL_stream_set_string(stream, 0, "a"); }, -66},
      {"column past the last", [&] { return VL_stream_set_integer(stream, 7, &one); }, -66},
      {"integer into a double", [&] { return VL_stream_set_integer(stream, 2, &one); }, -114},
      {"double", [&] { return VL_stream_set_double(stream, 2, &half); }, 0},
      {"system row id", [&] { return VL_stream_set_integer(stream, 3, &one); }, -170},
      {"blob of the largest size", [&] { return VL_stream_set_blob(stream, 4, &largest_blob); }, 0},
      {"blob above the largest", [&] { return VL_stream_set_blob(stream, 4, &large_blob); }, -80},
      {"national clob of the largest size",
       [&] { return VL_stream_set_nclob(stream, 5, &largest_nclob); }, 0},
      {"national clob above the largest",
       [&] { return VL_stream_set_nclob(stream, 5, &large_nclob); }, -80},
      {"blob without buffer", [&] { return VL_stream_set_blob(stream, 4, &no_buffer); }, -41},
      {"national clob of odd length", [&] { return VL_stream_set_nclob(stream, 5, &odd); }, -41},
      {"national clob", [&] { return VL_stream_set_nclob(stream, 5, &even); }, 0},
      {"bound column", [&] { return VL_stream_set_integer(stream, 6, &one); }, -32},
  };
  for (const Case &k : cases)
    EXPECT_EQ(k.call(), k.status) << k.what;
  EXPECT_STREQ(static_cast<char *>(stream->row.values[0]), "abcd");
  EXPECT_EQ(stream->bind_info[0].kind, VL_COLUMN_BIND_CALL);
  EXPECT_EQ(stream->row.indicators[2], VL_IND_NULL); // the refused values left nothing
  EXPECT_EQ(stream->bind_info[2].kind, VL_COLUMN_BIND_NONE);
  // The national CLOB is kept in storage order, the program's text as it was.
  const auto *copy = static_cast<const VL_BLOB_INFO *>(stream->row.values[4]);
  ASSERT_EQ(copy->blob_length, 4);
  EXPECT_EQ(copy->blob_buffer[0], 0x00);
  EXPECT_EQ(copy->blob_buffer[1], 0x41);
  EXPECT_EQ(wide[0], 0x41);
  // A BLOB of length 0 is NULL.
  ASSERT_EQ(VL_stream_set_blob(stream, 4, &empty_blob), 0);
  EXPECT_EQ(stream->row.indicators[3], VL_IND_NULL);
  // Binding a column set for this row.
  EXPECT_EQ(VL_stream_bind_input_column(stream, 1, bytes, &indicator), -32);
  stream->state = VL_STREAM_STATE_FRESH;
  EXPECT_EQ(VL_stream_set_string(stream, 1, "a"), -113);
  stream->state = VL_STREAM_STATE_SET_UP;
}

TEST(ColumnSetters, ClobCopyHoldsExactlyItsLength)
{
  InsertStream s({column("C", VL_CLOB_TYPE)});
  char text[] = "abc"; // ends before the length the program gives
  const VL_CLOB_INFO clob{6, text};
  ASSERT_EQ(VL_stream_set_clob(s.stream, 1, &clob), 0);
  const auto *copy = static_cast<const VL_BLOB_INFO *>(s.stream->row.values[0]);
  ASSERT_EQ(copy->blob_length, 6);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(copy->blob_buffer), 6),
            std::string("abc\0\0\0", 6));
  // Set again: the new copy replaces the old one.
  const VL_CLOB_INFO shorter{2, text};
  ASSERT_EQ(VL_stream_set_clob(s.stream, 1, &shorter), 0);
  EXPECT_EQ(copy->blob_length, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(copy->blob_buffer), 2), "ab");
}

// The worker reads one row sent on its own: its integers, -1 for NULL.
fake::Step insert_row(std::vector<VL_COLUMN_DEF> defs, std::vector<int32_t> expected)
{
  fake::Step step = fake::request(ExecuteInsertTable, {Long(kStreamId)}, {Long(0)});
  step.read_more = [=](CHANLSYS *channel) {
    queryanswers::WorkerRow row(defs);
    if (VLS_read_out_of_band_row(channel, &row.row, 1) != 0)
      return -1;
    for (int16_t i = 0; i < row.row.num_columns; ++i) {
      const int32_t got =
          row.row.indicators[i] == VL_IND_VALUE ? *static_cast<int32_t *>(row.row.values[i]) : -1;
      if (got != expected[static_cast<size_t>(i)])
        return -1;
    }
    return 0;
  };
  return step;
}

TEST(ColumnSetters, SetValuesLastOneRowBindsTheOperation)
{
  const std::vector<VL_COLUMN_DEF> defs = {column("A", VL_INT32_TYPE, 4),
                                           column("B", VL_INT32_TYPE, 4)};
  InsertStream s(defs, {insert_row(defs, {7, 40}), insert_row(defs, {-1, 41})});
  VL_STREAM *stream = s.stream;
  int32_t bound = 40;
  int16_t indicator = VL_IND_VALUE;
  const int32_t seven = 7;
  ASSERT_EQ(VL_stream_bind_input_column(stream, 2, &bound, &indicator), 0);
  ASSERT_EQ(VL_stream_set_integer(stream, 1, &seven), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(stream->bind_info[0].kind, VL_COLUMN_BIND_NONE);
  EXPECT_EQ(stream->row.indicators[0], VL_IND_NULL);
  EXPECT_EQ(stream->bind_info[1].kind, VL_COLUMN_BIND_BOUND);
  // Column A must be given again: NULL this time.
  EXPECT_EQ(VL_stream_execute(stream), -90);
  ASSERT_EQ(VL_stream_set_integer(stream, 1, nullptr), 0);
  bound = 41;
  ASSERT_EQ(VL_stream_execute(stream), 0);
  // After the row was sent, the set column may be bound.
  EXPECT_EQ(VL_stream_bind_input_column(stream, 1, &bound, &indicator), 0);
  EXPECT_EQ(VL_stream_bind_input_column(stream, 1, &bound, nullptr), -65);
}

TEST(InputBinds, TheRowIdOfAnUpdateByRowIdIsNotTheProgramsToBind)
{
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kStreamId)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  streamtest::define_query(
      stream, {column("A", VL_INT32_TYPE, 4), column("B", VL_INT32_TYPE, 4),
               column("C", VL_INT32_TYPE, 4), column("OBJECTID", VL_INT32_TYPE, 4)});
  ASSERT_EQ(VLS_allocate_row_pointers(&stream->row, 0), 0);
  stream->operation = VL_STREAM_OP_UPDATE_BY_ID;
  int32_t value = 1;
  int16_t indicator = VL_IND_VALUE;
  EXPECT_EQ(VL_stream_bind_input_column(stream, 3, &value, &indicator), 0);
  EXPECT_EQ(VL_stream_bind_input_column(stream, 4, &value, &indicator), -66);
  stream->operation = VL_STREAM_OP_QUERY;
  EXPECT_EQ(VL_stream_bind_input_column(stream, 1, &value, &indicator), -128);
}

// A shape handle of one point (two points: a multipoint) in `coordref`.
VL_SHAPE *point_shape(const VL_COORDREF *coordref, int32_t count = 1)
{
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
  const VL_POINT points[2] = {{10, 20}, {30, 40}};
  EXPECT_EQ(GkShapeGeneratePoint(count, points, nullptr, nullptr, &shape->geometry), GK_SUCCESS);
  return shape;
}

TEST(InputShapes, ShapesAreCheckedAndStoredCompressed)
{
  constexpr int32_t points_only = 0x2;
  InsertStream s({column("SHAPE", VL_SHAPE_TYPE)}, {}, points_only);
  VL_STREAM *stream = s.stream;
  VL_COORDREF *same = nullptr;
  VL_COORDREF *other = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&same), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefCreate(&other), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetXY(other, -1000, -1000, 100), GK_SUCCESS);
  VL_SHAPE *point = point_shape(same);
  VL_SHAPE *elsewhere = point_shape(other);
  VL_SHAPE *multipoint = point_shape(same, 2);

  EXPECT_EQ(VL_stream_set_shape(stream, 1, elsewhere), -138);
  EXPECT_EQ(VL_stream_set_shape(stream, 1, multipoint), -35);
  int32_t not_a_shape[32] = {};
  int16_t indicator = VL_IND_VALUE;
  EXPECT_EQ(VL_stream_bind_input_column(stream, 1, not_a_shape, &indicator), -134);
  ASSERT_EQ(VL_stream_set_shape(stream, 1, point), 0);
  const auto *stored = static_cast<const VL_SHAPE *>(stream->row.values[0]);
  EXPECT_NE(stored, point);
  EXPECT_GT(VLS_get_compressed_buffer_size(stored), VLS_COMP_HEADER_SIZE);
  // The compressed form reads back as the point.
  VL_SHAPE decoded{};
  decoded.compressed = stored->compressed;
  decoded.compressed_capacity = stored->compressed_capacity;
  decoded.geometry.numPoints = 1;
  ASSERT_EQ(VLS_comp_feature_alloc(&decoded, 1, 0, 1), 0);
  decoded.compressed = stored->compressed; // the alloc kept the larger buffer
  ASSERT_EQ(VLS_feature_uncompress(1, &decoded), 0);
  EXPECT_EQ(decoded.geometry.points[0].x, point->geometry.points[0].x);
  EXPECT_EQ(decoded.geometry.points[0].y, point->geometry.points[0].y);
  decoded.compressed = nullptr;
  VLS_comp_feature_free(&decoded);

  for (VL_SHAPE *shape : {point, elsewhere, multipoint})
    VL_shape_free(shape);
  GkCoordRefFree(same);
  GkCoordRefFree(other);
}

TEST(DynamicBinds, ParametersGrowBeforeTheFirstExecuteOnly)
{
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kStreamId)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  int32_t value = 3;
  int16_t indicator = VL_IND_VALUE;
  // A fresh stream takes them for the statement to come.
  ASSERT_EQ(VL_stream_set_dynamic_bind(stream, 3, VL_INT32_TYPE, 4, &value, &indicator), 0);
  EXPECT_EQ(stream->row.num_params, 3);
  EXPECT_EQ(stream->row.param_values[0].indicator, nullptr);
  EXPECT_EQ(VL_stream_set_dynamic_bind(stream, 0, VL_INT32_TYPE, 4, &value, &indicator), -66);
  EXPECT_EQ(VL_stream_set_dynamic_bind(stream, 1, VL_INT32_TYPE, 4, &value, nullptr), -65);
  EXPECT_EQ(VL_stream_set_dynamic_bind(stream, 1, VL_BLOB_TYPE, 4, &value, &indicator), -53);
  // A query whose first two positions were never bound sends nothing.
  streamtest::define_query(stream, {column("A", VL_INT32_TYPE, 4)});
  EXPECT_EQ(VL_stream_execute(stream), -66);
  // Once it ran, only existing positions are taken.
  stream->state = VL_STREAM_STATE_EXECUTED;
  EXPECT_EQ(VL_stream_set_dynamic_bind(stream, 2, VL_INT32_TYPE, 4, &value, &indicator), 0);
  EXPECT_EQ(VL_stream_set_dynamic_bind(stream, 4, VL_INT32_TYPE, 4, &value, &indicator), -66);
  EXPECT_EQ(stream->row.num_params, 3);
  stream->state = VL_STREAM_STATE_FETCHING;
  EXPECT_EQ(VL_stream_set_dynamic_bind(stream, 1, VL_INT32_TYPE, 4, &value, &indicator), -113);
  stream->state = VL_STREAM_STATE_SET_UP;
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(DynamicBinds, NeedRelease90000)
{
  fake::Options old;
  old.release = 89999;
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kStreamId)}, old);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  int32_t value = 3;
  int16_t indicator = VL_IND_VALUE;
  EXPECT_EQ(VL_stream_set_dynamic_bind(stream, 1, VL_INT32_TYPE, 4, &value, &indicator), -88);
}

} // namespace

} // namespace column_values_test

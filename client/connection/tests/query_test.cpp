// Defining reads on a stream (queries, log-file queries, queries from a
// description, prepared statements), the result description, execute,
// the read settings and row ids by UUID, against the fake worker.
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "vlm_channel_composite.h"
#include "vlm_query_api.h"
#include "vlm_query_values.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace query_test
{

namespace
{

using fake::DynamicString;
using fake::Long;
using fake::Short;
using queryanswers::column;
using queryanswers::description;
using queryanswers::expect_construct;
using streamtest::create;

constexpr int32_t kId = 9;

fake::Options peer(int32_t release)
{
  fake::Options options;
  options.release = release;
  return options;
}

VL_STREAM *make_stream(TestConnection &c)
{
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_stream_create(c.get(), &stream), 0);
  return stream;
}

struct Query {
  std::vector<char *> columns{const_cast<char *>("NAME"), const_cast<char *>("SHAPE")};
  std::vector<char *> tables{const_cast<char *>("ROADS")};
  VL_SQL_CONSTRUCT construct{1, tables.data(), const_cast<char *>("ID > 3")};
};

fake::Step answer_query(CH_COMMAND_CODE code, std::vector<fake::Value> reads, fake::Hook read_more,
                        fake::Hook answer)
{
  fake::Step step = fake::request(code, std::move(reads), {Long(0)});
  step.read_more = std::move(read_more);
  step.answer_more = std::move(answer);
  return step;
}

const std::vector<VL_COLUMN_DEF> kNameAndShape = {column("NAME", 5, 32), column("SHAPE", 8)};

TEST(StreamQuery, OlderPeerGetsCountNamesAndConstruct)
{
  Query q;
  TestConnection c(
      CH_KIND_SOCKET,
      {create(kId),
       answer_query(QueryLayer,
                    {Long(kId), Short(2), DynamicString("NAME"), DynamicString("SHAPE")},
                    expect_construct({"ROADS"}, "ID > 3"), description(kNameAndShape, 0x10002))},
      peer(83001));
  VL_STREAM *stream = make_stream(c);
  ASSERT_EQ(VL_stream_query(stream, 2, q.columns.data(), &q.construct), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_QUERY);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_SET_UP);
  ASSERT_EQ(stream->row.num_columns, 2);
  EXPECT_EQ(stream->column_shape_flags[1], 0x10002);
  EXPECT_NE(stream->column_coordrefs[1], nullptr);
  EXPECT_EQ(stream->column_coordrefs[0], nullptr);
  ASSERT_NE(stream->bind_info, nullptr);
  EXPECT_EQ(stream->bind_info[1].kind, VL_COLUMN_BIND_NONE);
  EXPECT_NE(stream->row_buffer, nullptr);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamQuery, Release90PeerGetsOneQueryInfoRecordWithTheDynamicBinds)
{
  Query q;
  int32_t value = 5;
  int16_t indicator = 2;
  VL_INPUT_DESC def{2, 4};
  VL_INPUT_VALUE param{&value, &indicator};
  auto read_info = [](CHANLSYS *channel) {
    VL_QUERYINFO got{};
    int rc = CH_read_query_info(channel, &got);
    if (rc == 0 && (got.num_columns != 2 || std::string(got.columns[1]) != "SHAPE" ||
                    got.construct == nullptr || got.construct->num_tables != 1 ||
                    got.num_params != 1 || got.param_descs[0].vlm_type != 2))
      rc = -1;
    VLS_free_queryinfo_wire_fields(&got);
    return rc;
  };
  TestConnection c(
      CH_KIND_SOCKET,
      {create(kId), answer_query(QueryLayer, {Long(kId)}, read_info, description(kNameAndShape))},
      peer(90000));
  VL_STREAM *stream = make_stream(c);
  stream->row.num_params = 1;
  stream->row.param_defs = static_cast<VL_INPUT_DESC *>(std::calloc(1, sizeof def));
  stream->row.param_values = static_cast<VL_INPUT_VALUE *>(std::calloc(1, sizeof param));
  stream->row.param_defs[0] = def;
  stream->row.param_values[0] = param;
  ASSERT_EQ(VL_stream_query(stream, 2, q.columns.data(), &q.construct), 0);
  EXPECT_EQ(stream->row.num_params, 1);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamQuery, ArgumentsAreRefusedBeforeTheChannelIsTouched)
{
  Query q;
  std::vector<char *> many(257, const_cast<char *>("C"));
  std::vector<char *> empty_table{const_cast<char *>("")};
  std::vector<char *> null_table{nullptr};
  VL_SQL_CONSTRUCT empty{1, empty_table.data(), nullptr};
  VL_SQL_CONSTRUCT null_entry{1, null_table.data(), nullptr};
  std::vector<char *> with_empty{const_cast<char *>("A"), const_cast<char *>("")};
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = make_stream(c);
  struct Case {
    int16_t count;
    char **columns;
    const VL_SQL_CONSTRUCT *construct;
    VL_ERROR_CODE expected;
  } cases[] = {
      {0, q.columns.data(), &q.construct, -66},  {257, many.data(), &q.construct, -66},
      {2, nullptr, &q.construct, -65},           {2, q.columns.data(), nullptr, -65},
      {2, q.columns.data(), &empty, -66},        {2, q.columns.data(), &null_entry, -65},
      {2, with_empty.data(), &q.construct, -66},
  };
  for (const Case &k : cases) {
    EXPECT_EQ(VL_stream_query(stream, k.count, k.columns, k.construct), k.expected) << k.count;
    EXPECT_EQ(stream->last_error.vlm_error, k.expected);
  }
  stream->state = VL_STREAM_STATE_SET_UP;
  EXPECT_EQ(VL_stream_query(stream, 2, q.columns.data(), &q.construct), -52);
  stream->state = VL_STREAM_STATE_FRESH;
  EXPECT_EQ(c.worker->count(QueryLayer), 0);
}

TEST(StreamQuery, TheLargestColumnCountIsSent)
{
  Query q;
  std::vector<char *> many(256, const_cast<char *>("C"));
  fake::Step step = fake::request(QueryLayer, {Long(kId), Short(256)}, {Long(-37)});
  step.read_more = [](CHANLSYS *channel) {
    for (int i = 0; i < 256; ++i) {
      char *name = nullptr;
      if (CH_read_dynamic_string(channel, &name) != 0)
        return -1;
      std::free(name);
    }
    VL_SQL_CONSTRUCT got{};
    const int rc = CH_read_construct(channel, &got);
    std::free(got.tables); // one block: pointers, then names
    std::free(got.where);
    return rc;
  };
  TestConnection c(CH_KIND_SOCKET, {create(kId), step}, peer(83001));
  VL_STREAM *stream = make_stream(c);
  EXPECT_EQ(VL_stream_query(stream, 256, many.data(), &q.construct), -37);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FRESH);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_NONE);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamQuery, ARasterColumnSendsItsIdOnlyToTheQuery)
{
  Query q;
  std::vector<VL_COLUMN_DEF> columns = {column("NAME", 5, 32), column("IMAGE", 9)};
  TestConnection c(
      CH_KIND_SOCKET,
      {create(kId),
       answer_query(QueryLayer,
                    {Long(kId), Short(2), DynamicString("NAME"), DynamicString("SHAPE")},
                    expect_construct({"ROADS"}, "ID > 3"), description(columns, 0, true, 41)),
       streamtest::close(kId, 1),
       answer_query(QueryLogfile,
                    {Long(kId), DynamicString("picked"), Short(2), DynamicString("NAME"),
                     DynamicString("SHAPE")},
                    expect_construct({"ROADS"}, "ID > 3"), description(columns, 0, false))},
      peer(83001));
  VL_STREAM *stream = make_stream(c);
  ASSERT_EQ(VL_stream_query(stream, 2, q.columns.data(), &q.construct), 0);
  EXPECT_EQ(stream->raster_column_id, 41);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_query_logfile(stream, "picked", 2, q.columns.data(), &q.construct), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_LOG_QUERY);
  EXPECT_EQ(stream->raster_column_id, 0);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamQuery, LogFileNamesAreChecked)
{
  Query q;
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = make_stream(c);
  const std::string too_long(257, 'l');
  EXPECT_EQ(VL_stream_query_logfile(stream, nullptr, 2, q.columns.data(), &q.construct), -65);
  EXPECT_EQ(VL_stream_query_logfile(stream, "", 2, q.columns.data(), &q.construct), -66);
  EXPECT_EQ(VL_stream_query_logfile(stream, too_long.c_str(), 2, q.columns.data(), &q.construct),
            -66);
}

TEST(StreamQuery, QueryWithInfoFallsBackToTheOlderRequestsBelow81000)
{
  Query q;
  VL_QUERYINFO *info = nullptr;
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), answer_query(QueryLogfile,
                                              {Long(kId), DynamicString("kept"), Short(2),
                                               DynamicString("NAME"), DynamicString("SHAPE")},
                                              expect_construct({"ROADS"}, "ID > 3"),
                                              description(kNameAndShape, 0, false))},
                   peer(80000));
  VL_STREAM *stream = make_stream(c);
  ASSERT_EQ(VL_queryinfo_create(&info), 0);
  EXPECT_EQ(VL_stream_query_with_info(stream, info), -260);
  ASSERT_EQ(VL_queryinfo_set_columns(info, 2, q.columns.data()), 0);
  ASSERT_EQ(VL_queryinfo_set_tables(info, 1, q.tables.data(), nullptr), 0);
  ASSERT_EQ(VL_queryinfo_set_where_clause(info, "ID > 3"), 0);
  ASSERT_EQ(VL_queryinfo_set_logfile(info, "kept"), 0);
  ASSERT_EQ(VL_stream_query_with_info(stream, info), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_LOG_QUERY);
  VL_queryinfo_free(info);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamQuery, QueryWithInfoSendsTheDescriptionAndTakesItsBinds)
{
  Query q;
  int32_t value = 3;
  int16_t indicator = 2;
  VL_QUERYINFO *info = nullptr;
  auto read_info = [](CHANLSYS *channel) {
    VL_QUERYINFO got{};
    int rc = CH_read_query_info(channel, &got);
    if (rc == 0 && (got.num_columns != 2 || got.num_params != 1 || got.construct == nullptr ||
                    got.construct->num_tables != 1))
      rc = -1;
    VLS_free_queryinfo_wire_fields(&got);
    return rc;
  };
  TestConnection c(CH_KIND_XDR,
                   {create(kId), answer_query(QueryWithInfo, {Long(kId)}, read_info,
                                              description(kNameAndShape))},
                   peer(90000));
  VL_STREAM *stream = make_stream(c);
  ASSERT_EQ(VL_queryinfo_create(&info), 0);
  ASSERT_EQ(VL_queryinfo_set_columns(info, 2, q.columns.data()), 0);
  ASSERT_EQ(VL_queryinfo_set_tables(info, 1, q.tables.data(), nullptr), 0);
  ASSERT_EQ(VL_queryinfo_set_dynamic_bind(info, 1, 2, 4, &value, &indicator), 0);
  ASSERT_EQ(VL_stream_query_with_info(stream, info), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_QUERY);
  ASSERT_EQ(stream->row.num_params, 1);
  EXPECT_NE(stream->row.param_defs, info->param_descs); // the stream's own arrays
  EXPECT_EQ(stream->row.param_values[0].value, &value); // pointing at the program's variable
  VL_queryinfo_free(info);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamQuery, PreparedUpdateHasNoResultColumns)
{
  fake::Step prepare =
      fake::request(PrepareSql, {Long(kId), DynamicString("UPDATE T SET A = 1")}, {Long(0)});
  prepare.answer_more = [](CHANLSYS *channel) { return CH_write_column_def(channel, 0, nullptr); };
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), prepare, fake::request(ExecuteSql, {Long(kId)}, {Long(0)})});
  VL_STREAM *stream = make_stream(c);
  int16_t count = 7;
  EXPECT_EQ(VL_stream_num_result_columns(stream, &count), -113);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(VL_stream_prepare_sql(stream, "UPDATE T SET A = 1"), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_PREPARED_SQL);
  EXPECT_EQ(stream->row.num_columns, 0);
  count = 7;
  EXPECT_EQ(VL_stream_num_result_columns(stream, &count), -112);
  EXPECT_EQ(count, 0);
  VL_COLUMN_DEF def{};
  EXPECT_EQ(VL_stream_describe_column(stream, 1, &def), -112);
  EXPECT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_EXECUTED);
  EXPECT_EQ(VL_stream_prepare_sql(stream, ""), -66);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamQuery, ResultColumnsAreDescribed)
{
  Query q;
  TestConnection c(
      CH_KIND_SOCKET,
      {create(kId),
       answer_query(QueryLayer,
                    {Long(kId), Short(2), DynamicString("NAME"), DynamicString("SHAPE")},
                    expect_construct({"ROADS"}, "ID > 3"), description(kNameAndShape))},
      peer(83001));
  VL_STREAM *stream = make_stream(c);
  ASSERT_EQ(VL_stream_query(stream, 2, q.columns.data(), &q.construct), 0);
  int16_t count = 0;
  ASSERT_EQ(VL_stream_num_result_columns(stream, &count), 0);
  EXPECT_EQ(count, 2);
  VL_COLUMN_DEF def{};
  ASSERT_EQ(VL_stream_describe_column(stream, 1, &def), 0);
  EXPECT_STREQ(def.column_name, "NAME");
  EXPECT_EQ(def.vlm_type, 5);
  EXPECT_EQ(def.size, 32);
  EXPECT_EQ(VL_stream_describe_column(stream, 0, &def), -66);
  EXPECT_EQ(VL_stream_describe_column(stream, 3, &def), -66);
  EXPECT_EQ(VL_stream_describe_column(stream, 1, nullptr), -65);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

} // namespace

} // namespace query_test

// Setting streams up for row writes and the row operations of one
// request, against the fake worker.
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"
#include "write_steps.h"

#include "vlm_connection_api.h"
#include "vlm_query_api.h"
#include "vlm_shape.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace write_setup_test
{

namespace
{

using fake::DynamicString;
using fake::Long;
using fake::Short;
using fake::String;
using queryanswers::column;
using streamtest::create;
using writesteps::concat;
using writesteps::insert_request;
using writesteps::Names;
using writesteps::names_sent;
using writesteps::setup_reply;

constexpr int32_t kId = writesteps::kStreamId;

fake::Options peer(int32_t release)
{
  fake::Options options;
  options.release = release;
  return options;
}

TEST(WriteSetUp, InsertReadsTheColumnDescriptionAndPreparesTheStream)
{
  const std::vector<VL_COLUMN_DEF> reply = {
      column("ID", VL_INT32_TYPE, 4), column("SHAPE", VL_SHAPE_TYPE),
      column("IMAGE", VL_RASTER_TYPE), column("NAME", VL_STRING_TYPE, 20)};
  Names names({"ID", "SHAPE", "IMAGE", "NAME"});
  const std::string table(193, 't');
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), insert_request(table, names.text, reply, 0, 0x200002),
                    streamtest::close(kId, 1)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  stream->rowid_count = 3; // what an earlier insert may have left
  EXPECT_EQ(VL_stream_insert_table(stream, (table + "t").c_str(), names.count(), names.get()), -66);
  ASSERT_EQ(VL_stream_insert_table(stream, table.c_str(), names.count(), names.get()), 0);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_SET_UP);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_INSERT);
  EXPECT_EQ(stream->registration_id, 77);
  EXPECT_EQ(stream->raster_column_id, 31);
  EXPECT_EQ(stream->rowid_count, 0);
  ASSERT_EQ(stream->row.num_columns, 4);
  EXPECT_EQ(stream->column_shape_flags[1], 0x200002);
  ASSERT_NE(stream->column_coordrefs[1], nullptr);
  EXPECT_EQ(stream->column_coordrefs[0], nullptr);
  EXPECT_NE(static_cast<VL_SHAPE *>(stream->row.storage[1])->anno, nullptr); // annotation layer
  ASSERT_NE(stream->row_buffer, nullptr);
  for (int16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(stream->row.indicators[i], VL_IND_NULL) << i;
    EXPECT_EQ(stream->row.values[i], stream->row.storage[i]) << i;
    EXPECT_EQ(stream->bind_info[i].kind, VL_COLUMN_BIND_NONE) << i;
  }
  // One operation at a time.
  EXPECT_EQ(VL_stream_insert_table(stream, table.c_str(), names.count(), names.get()), -52);
  EXPECT_EQ(VL_stream_close(stream, 1), 0);
  c.free(); // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_EQ(c.worker->count(InsertTable), 1);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(WriteSetUp, ARefusedInsertLeavesTheStreamAsItWas)
{
  Names names({"A"});
  TestConnection c(CH_KIND_SOCKET, {create(kId), insert_request("T", names.text, {}, -37)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  stream->rowid_count = 4;
  EXPECT_EQ(VL_stream_insert_table(stream, "T", names.count(), names.get()), -37);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FRESH);
  EXPECT_EQ(stream->rowid_count, 0);
  EXPECT_EQ(stream->row.num_columns, 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(WriteSetUp, ArgumentsAreCheckedBeforeAnythingIsSent)
{
  struct Case {
    const char *what;
    std::function<VL_ERROR_CODE(VL_STREAM *)> call;
    VL_ERROR_CODE status;
  };
  static Names one({"A"});
  static Names empty({""});
  static Names long_name({std::string(260, 'c')});
  static Names null_name({"A"});
  null_name.pointers[0] = nullptr;
  static int32_t rowid = 1;
  static const int32_t ids[] = {4, 0};
  const std::string t227(227, 't');
  const std::vector<Case> cases = {
      {"insert null table",
       [](VL_STREAM *s) { return VL_stream_insert_table(s, nullptr, 1, one.get()); }, -65},
      {"insert null columns",
       [](VL_STREAM *s) { return VL_stream_insert_table(s, "T", 1, nullptr); }, -65},
      {"insert empty table",
       [](VL_STREAM *s) { return VL_stream_insert_table(s, "", 1, one.get()); }, -66},
      {"insert no columns",
       [](VL_STREAM *s) { return VL_stream_insert_table(s, "T", 0, one.get()); }, -66},
      {"insert null column",
       [](VL_STREAM *s) { return VL_stream_insert_table(s, "T", 1, null_name.get()); }, -65},
      {"insert empty column",
       [](VL_STREAM *s) { return VL_stream_insert_table(s, "T", 1, empty.get()); }, -66},
      {"update empty column",
       [](VL_STREAM *s) { return VL_stream_update_table(s, "T", 1, empty.get(), nullptr); }, -66},
      {"set row 227",
       [t227](VL_STREAM *s) { return VL_stream_set_row(s, t227.c_str(), 1, 1, one.get()); }, -66},
      {"set row id 0", [](VL_STREAM *s) { return VL_stream_set_row(s, "T", 0, 1, one.get()); },
       -66},
      {"set row column 260",
       [](VL_STREAM *s) { return VL_stream_set_row(s, "T", 1, 1, long_name.get()); }, -66},
      {"set row empty column",
       [](VL_STREAM *s) { return VL_stream_set_row(s, "T", 1, 1, empty.get()); }, -66},
      {"update row null id",
       [](VL_STREAM *s) { return VL_stream_update_row(s, "T", nullptr, 1, one.get()); }, -65},
      {"update row column 260",
       [](VL_STREAM *s) { return VL_stream_update_row(s, "T", &rowid, 1, long_name.get()); }, -66},
      {"ordered null list",
       [](VL_STREAM *s) {
         return VL_stream_update_ordered(s, "T", &rowid, nullptr, 1, 1, one.get());
       },
       -65},
      {"ordered no ids",
       [](VL_STREAM *s) { return VL_stream_update_ordered(s, "T", &rowid, ids, 0, 1, one.get()); },
       -66},
      {"delete table empty", [](VL_STREAM *s) { return VL_stream_delete_table(s, "", nullptr); },
       -66},
      {"delete row id 0", [](VL_STREAM *s) { return VL_stream_delete_row(s, "T", 0); }, -66},
      {"delete where 227",
       [t227](VL_STREAM *s) { return VL_stream_delete_from_table(s, t227.c_str(), nullptr); }, -66},
      {"delete ids none", [](VL_STREAM *s) { return VL_stream_delete_by_id_list(s, "T", ids, 0); },
       -66},
      {"restore an id of 0", [](VL_STREAM *s) { return VL_stream_restore_rows(s, "T", ids, 2); },
       -66},
      {"copy null list", [](VL_STREAM *s) { return VL_stream_copy_state_rows(s, "T", nullptr, 1); },
       -65},
      {"dimension update empty", [](VL_STREAM *s) { return VL_stream_update_sdodim_table(s, ""); },
       -20},
  };
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  for (const Case &k : cases)
    EXPECT_EQ(k.call(stream), k.status) << k.what;
  // Every operation but the dimension update refuses a stream in progress.
  stream->state = VL_STREAM_STATE_EXECUTED;
  EXPECT_EQ(VL_stream_insert_table(stream, "T", 1, one.get()), -52);
  EXPECT_EQ(VL_stream_delete_row(stream, "T", 1), -52);
  EXPECT_EQ(VL_stream_restore_rows(stream, "T", ids, 1), -52);
  stream->state = VL_STREAM_STATE_FRESH;
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty()); // nothing was sent
}

TEST(WriteSetUp, NamesAndWhereClausesTravelAsGiven)
{
  Names insert_names({std::string(300, 'n')});
  Names named({"A"});
  const std::vector<VL_COLUMN_DEF> reply = {column("A", VL_INT32_TYPE, 4)};
  const std::string t226(226, 't');
  fake::Step update = fake::request(
      UpdateTable,
      concat(concat({Long(kId), DynamicString("T")}, names_sent({"A"})), {DynamicString("")}),
      {Long(0)});
  update.answer_more = setup_reply(reply);
  fake::Step set_row = fake::request(
      SetRow, concat({Long(kId), String(t226), Long(9)}, names_sent({"A"})), {Long(0)});
  set_row.answer_more = setup_reply(reply);
  // The XDR form tells an empty dynamic string from a null one.
  TestConnection c(
      CH_KIND_XDR,
      {create(kId), insert_request("T", insert_names.text, reply), streamtest::close(kId, 1),
       update, streamtest::close(kId, 1), set_row, streamtest::close(kId, 1),
       fake::request(StreamDeleteWhere, {Long(kId), String("T"), fake::NullString()}, {Long(0)}),
       fake::request(DeleteRow, {Long(kId), String("T"), Long(12)}, {Long(-22)})});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  ASSERT_EQ(VL_stream_insert_table(stream, "T", 1, insert_names.get()), 0);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_update_table(stream, "T", 1, named.get(), nullptr), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_UPDATE_WHERE);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_set_row(stream, t226.c_str(), 9, 1, named.get()), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_SET_ROW);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_delete_from_table(stream, "T", nullptr), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_DELETED);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FRESH);
  stream->operation = VL_STREAM_OP_NONE;
  EXPECT_EQ(VL_stream_delete_row(stream, "T", 12), -22);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_NONE); // only a delete that ran changes it
  c.free();
  c.worker->wait_until_done();
  for (const std::string &f : c.worker->failures())
    ADD_FAILURE() << f;
}

// Reads a long count and that many feature ids, and checks them.
fake::Hook expect_ids(std::vector<int32_t> ids)
{
  return [=](CHANLSYS *channel) {
    int32_t count = 0;
    if (CH_read_long(channel, &count) != 0 || count != static_cast<int32_t>(ids.size()))
      return -1;
    std::vector<int32_t> got(ids.size());
    if (CH_read_fid_array(channel, got.data(), count) != 0)
      return -1;
    return got == ids ? 0 : -1;
  };
}

TEST(WriteSetUp, UpdateRowBindsTheWorkersExtraColumnToTheProgramsRowId)
{
  const std::vector<VL_COLUMN_DEF> reply = {
      column("A", VL_INT32_TYPE, 4), column("B", VL_INT32_TYPE, 4),
      column("C", VL_INT32_TYPE, 4), column("OBJECTID", VL_INT32_TYPE, 4)};
  Names names({"A", "B", "C"});
  fake::Step ordered = fake::request(UpdateOrdered, {Long(kId), String("T")}, {Long(0)});
  ordered.read_more = [ids = expect_ids({8, 3}), rest = names_sent(names.text)](CHANLSYS *ch) {
    if (ids(ch) != 0)
      return -1;
    int16_t count = 0;
    if (CH_read_short(ch, &count) != 0 || count != 3)
      return -1;
    for (int i = 0; i < 3; ++i) {
      char *name = nullptr;
      if (CH_read_dynamic_string(ch, &name) != 0)
        return -1;
      std::free(name);
    }
    return 0;
  };
  ordered.answer_more = setup_reply(reply);
  // The id list in its XDR form.
  TestConnection c(CH_KIND_XDR, {create(kId), ordered, streamtest::close(kId, 1)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  int32_t rowid = 0;
  const int32_t ids[] = {8, 3};
  ASSERT_EQ(VL_stream_update_ordered(stream, "T", &rowid, ids, 2, names.count(), names.get()), 0);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_UPDATE_BY_ID);
  ASSERT_EQ(stream->row.num_columns, 4);
  const Column_Bind &bind = stream->bind_info[3];
  EXPECT_EQ(bind.kind, VL_COLUMN_BIND_BOUND);
  EXPECT_EQ(bind.data, &rowid);
  ASSERT_NE(bind.indicator, nullptr);
  EXPECT_EQ(*bind.indicator, VL_IND_VALUE);
  EXPECT_EQ(VL_stream_close(stream, 1), 0); // frees the indicator
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(WriteSetUp, TableDeleteIsPreparedEvenWhenTheWorkerRefuses)
{
  {
    TestConnection c(CH_KIND_SOCKET, {create(kId)}, peer(89999));
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
    EXPECT_EQ(VL_stream_delete_table(stream, "T", "A > 1"), -88);
    const int32_t ids[] = {1};
    EXPECT_EQ(VL_stream_restore_rows_from_lineage_by_rowid(stream, "T", ids, 1), -88);
    EXPECT_TRUE(c.worker->failures().empty());
  }
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId),
                    fake::request(StreamDeleteTable,
                                  {Long(kId), String("T"), DynamicString("A > 1")}, {Long(-20)}),
                    streamtest::close(kId, 1)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  EXPECT_EQ(VL_stream_delete_table(stream, "T", "A > 1"), -20);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_SET_UP);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_DELETE_TABLE);
  EXPECT_EQ(VL_stream_close(stream, 1), 0);
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RowRequests, ListedRowsTravelAsACountAndFeatureIds)
{
  const int32_t ids[] = {4, 9, 2};
  fake::Script script = {create(kId)};
  for (const CH_COMMAND_CODE code : {StreamDeleteByIds, StreamRestoreRows,
                                     StreamRestoreRowsFromLineageByRowid, StreamCopyStateRows}) {
    fake::Step step = fake::request(code, {Long(kId), String("T")}, {Long(0)});
    step.read_more = expect_ids({4, 9, 2});
    script.push_back(step);
  }
  script.push_back(
      fake::request(UpdateSdoDimTable, {Long(kId), DynamicString("ROADS")}, {Long(-1)}));
  TestConnection c(CH_KIND_SOCKET, script);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  EXPECT_EQ(VL_stream_delete_by_id_list(stream, "T", ids, 3), 0);
  EXPECT_EQ(VL_stream_restore_rows(stream, "T", ids, 3), 0);
  EXPECT_EQ(VL_stream_restore_rows_from_lineage_by_rowid(stream, "T", ids, 3), 0);
  EXPECT_EQ(VL_stream_copy_state_rows(stream, "T", ids, 3), 0);
  // The dimension update works in any state and starts by clearing the
  // connection's error, not the stream's.
  stream->state = VL_STREAM_STATE_FETCHING;
  c->error.vlm_error = -51;
  EXPECT_EQ(VL_stream_update_sdodim_table(stream, "ROADS"), -1);
  EXPECT_EQ(c->error.vlm_error, 0);
  EXPECT_EQ(stream->last_error.vlm_error, -1);
  stream->state = VL_STREAM_STATE_FRESH;
  c.free();
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace write_setup_test

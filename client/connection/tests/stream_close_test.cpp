// Closing a stream with and without reset, deleting it, returning the rest
// of its row-id range, and what a stream tells about itself.
#include "stream_steps.h"
#include "test_connection.h"
#include "vlm_request.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"

#include "gk_coordref.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace stream_close_test
{

namespace
{

using fake::Long;
using streamtest::close;
using streamtest::create;
using streamtest::give_columns;
using streamtest::remove;
using streamtest::return_rowids;

VL_STREAM *make_stream(TestConnection &c)
{
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_stream_create(c.get(), &stream), 0);
  return stream;
}

VL_COORDREF *new_coordref()
{
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&coordref), GK_SUCCESS);
  coordref->text = strdup("UNKNOWN");
  return coordref;
}

// A query that is fetching, with settings and per-column records.
void set_up_query(VL_STREAM *stream)
{
  give_columns(stream, 2);
  stream->operation = VL_STREAM_OP_QUERY;
  stream->state = VL_STREAM_STATE_FETCHING;
  stream->logfile_only = 1;
  stream->row_locking = 1;
  stream->file_info = reinterpret_cast<VL_FILEINFO *>(0x10);
  stream->ssa_filter_set = 1;
  stream->column_coordrefs = static_cast<VL_COORDREF **>(std::calloc(2, sizeof(VL_COORDREF *)));
  stream->column_coordrefs[1] = new_coordref();
  stream->output_coordref = new_coordref();
  stream->row.num_row_ids = 2;
  stream->row.row_ids = static_cast<int32_t *>(std::calloc(2, sizeof(int32_t)));
  stream->row.num_params = 1;
  stream->row.param_defs = static_cast<VL_INPUT_DESC *>(std::calloc(1, sizeof(VL_INPUT_DESC)));
  stream->row.param_values = static_cast<VL_INPUT_VALUE *>(std::calloc(1, sizeof(VL_INPUT_VALUE)));
  ASSERT_EQ(VLS_inflate_init(&stream->inflate_state), 0);
}

TEST(StreamClose, WithoutResetKeepsTheSettingsAndWithResetClearsThem)
{
  TestConnection c(CH_KIND_SOCKET, {create(4), close(4, 0, -1003), close(4, 1)});
  VL_STREAM *stream = make_stream(c);
  ASSERT_NE(stream, nullptr);
  set_up_query(stream);
  EXPECT_EQ(VL_stream_close(stream, 0), -1003);
  EXPECT_EQ(stream->last_error.vlm_error, -1003);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_CLOSED);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_QUERY);
  EXPECT_EQ(stream->logfile_only, 1);
  EXPECT_EQ(stream->row_locking, 1);
  EXPECT_NE(stream->output_coordref, nullptr);
  EXPECT_EQ(stream->row.num_row_ids, 2);
  // The operation's records and the buffers are gone in both cases.
  EXPECT_EQ(stream->row_buffer, nullptr);
  EXPECT_EQ(stream->tile_buffer, nullptr);
  EXPECT_EQ(stream->row.columns, nullptr);
  EXPECT_EQ(stream->row.num_columns, 0);
  EXPECT_EQ(stream->row.num_params, 0);
  EXPECT_EQ(stream->column_coordrefs, nullptr);
  EXPECT_EQ(stream->bind_info, nullptr);
  EXPECT_EQ(stream->file_info, nullptr);
  EXPECT_EQ(stream->ssa_filter_set, 0);
  EXPECT_EQ(stream->inflate_state, nullptr);

  stream->write_mode = 1;
  EXPECT_EQ(VL_stream_close(stream, 1), 0);
  EXPECT_EQ(stream->last_error.vlm_error, 0);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FRESH);
  EXPECT_EQ(stream->operation, VL_STREAM_OP_NONE);
  EXPECT_EQ(stream->write_mode, 0);
  EXPECT_EQ(stream->logfile_only, 0);
  EXPECT_EQ(stream->row_locking, 0);
  EXPECT_EQ(stream->output_coordref, nullptr);
  EXPECT_EQ(stream->row.row_ids, nullptr);
  EXPECT_EQ(stream->row.num_row_ids, 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamClose, AFreshStreamStaysFreshAndTheRowIdBindIsFreed)
{
  TestConnection c(CH_KIND_XDR, {create(4), close(4, 0), close(4, 0)});
  VL_STREAM *stream = make_stream(c);
  EXPECT_EQ(VL_stream_close(stream, 0), 0);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FRESH);

  // An update by id owns the indicator of its last column's bind.
  give_columns(stream, 3);
  stream->operation = VL_STREAM_OP_UPDATE_BY_ID;
  stream->state = VL_STREAM_STATE_SET_UP;
  stream->bind_info[2].kind = VL_COLUMN_BIND_BOUND;
  stream->bind_info[2].indicator = static_cast<int16_t *>(std::calloc(1, sizeof(int16_t)));
  EXPECT_EQ(VL_stream_close(stream, 0), 0);
  EXPECT_EQ(stream->bind_info, nullptr); // the leak check sees the indicator
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamClose, RowIdsGoBackOnlyFromAnInsertWithASystemRowIdColumn)
{
  struct Case {
    const char *what;
    int32_t operation, state;
    int16_t row_id_type;
    int32_t registration;
    bool returned;
  };
  const Case cases[] = {
      {"executed insert", VL_STREAM_OP_INSERT, VL_STREAM_STATE_EXECUTED, 1, 9, true},
      {"set-up insert", VL_STREAM_OP_INSERT, VL_STREAM_STATE_SET_UP, 1, 9, true},
      {"user row ids", VL_STREAM_OP_INSERT, VL_STREAM_STATE_EXECUTED, 2, 9, false},
      {"no registration", VL_STREAM_OP_INSERT, VL_STREAM_STATE_EXECUTED, 1, 0, false},
      {"update", VL_STREAM_OP_UPDATE_WHERE, VL_STREAM_STATE_EXECUTED, 1, 9, false},
      {"query", VL_STREAM_OP_QUERY, VL_STREAM_STATE_FETCHING, 1, 9, false},
      {"fresh insert", VL_STREAM_OP_INSERT, VL_STREAM_STATE_FRESH, 1, 9, false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.what);
    fake::Script script = {create(6)};
    if (test.returned)
      script.push_back(return_rowids(9, 40, 1001));
    script.push_back(close(6, 1));
    TestConnection c(CH_KIND_SOCKET, script);
    VL_STREAM *stream = make_stream(c);
    give_columns(stream, 2, test.row_id_type);
    stream->operation = test.operation;
    stream->state = test.state;
    stream->registration_id = test.registration;
    stream->rowid_count = 40;
    stream->next_rowid = 1001;
    EXPECT_EQ(VL_stream_close(stream, 1), 0);
    EXPECT_EQ(c.worker->count(RowIdsReturnRange), test.returned ? 1 : 0);
    EXPECT_EQ(stream->rowid_count, test.returned ? 0 : 40);
    EXPECT_TRUE(c.worker->failures().empty());
  }
}

TEST(StreamDelete, ReturnsRowIdsAndARefusalLeavesTheStreamWhole)
{
  TestConnection c(CH_KIND_SOCKET, {create(8), remove(8, -25), return_rowids(3, 5, 77), remove(8)});
  VL_STREAM *stream = make_stream(c);
  give_columns(stream, 1, 1);
  stream->operation = VL_STREAM_OP_INSERT;
  stream->state = VL_STREAM_STATE_EXECUTED;
  stream->registration_id = 3;
  stream->rowid_count = 5;
  stream->next_rowid = 77;
  stream->in_use = VL_STREAM_DELETE_FREE;
  // The worker refuses: its range still goes back, the stream stays.
  EXPECT_EQ(VL_stream_free(stream), -25);
  EXPECT_EQ(c->error.vlm_error, -25);
  EXPECT_EQ(c->streams, stream);
  EXPECT_STREQ(stream->tag, "Oui");
  EXPECT_NE(stream->row_buffer, nullptr);
  EXPECT_EQ(VL_stream_free(stream), 0);
  EXPECT_EQ(c->streams, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->count(RowIdsReturnRange), 1);

  VL_STREAM stranger{};
  stranger.connection = c.get();
  EXPECT_EQ(VLS_stream_delete(&stranger), -107);
}

TEST(StreamInfo, ConnectionAndProgressOfAStream)
{
  TestConnection c(CH_KIND_SOCKET, {create(2)});
  VL_STREAM *stream = make_stream(c);
  VL_CONNECTION *owner = nullptr;
  EXPECT_EQ(VL_stream_get_connection(stream, &owner), 0);
  EXPECT_EQ(owner, c.get());
  EXPECT_EQ(VL_stream_get_connection(stream, nullptr), -65);
  EXPECT_EQ(stream->last_error.vlm_error, -65);

  int32_t in_progress = -1;
  for (int32_t state = VL_STREAM_STATE_CLOSED; state <= VL_STREAM_STATE_FINISHED; ++state) {
    stream->state = state;
    EXPECT_EQ(VL_stream_in_progress(stream, &in_progress), 0);
    EXPECT_EQ(in_progress, state > VL_STREAM_STATE_FRESH ? 1 : 0) << state;
  }
  EXPECT_EQ(VL_stream_in_progress(stream, nullptr), -65);
  EXPECT_EQ(VL_stream_in_progress(nullptr, &in_progress), -65);

  // A record that is no stream is refused and never written to.
  VL_STREAM other{};
  std::memcpy(other.tag, "Xyz", 4);
  other.in_use = VL_STREAM_IN_USE;
  EXPECT_EQ(VL_stream_close(&other, 1), -107);
  EXPECT_EQ(other.last_error.vlm_error, 0);
  EXPECT_EQ(VL_stream_free(&other), -107);

  Column_Bind binds[3] = {{2, &in_progress, nullptr}, {1, nullptr, nullptr}, {2, &owner, nullptr}};
  VLS_init_column_bind_info(2, binds);
  EXPECT_EQ(binds[0].kind, 0);
  EXPECT_EQ(binds[0].data, nullptr);
  EXPECT_EQ(binds[1].kind, 0);
  EXPECT_EQ(binds[2].kind, 2); // past the count
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace stream_close_test

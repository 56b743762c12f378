// Executing inserts and updates: the row send, row ids from reserved
// ranges, bound values, buffered writes and their flushes, and the
// table delete, against the fake worker.
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "vlm_connection_api.h"
#include "vlm_database_api.h"
#include "vlm_lob_info.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"
#include "vlm_write_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace write_test
{

namespace
{

using fake::Long;
using fake::ULong;
using queryanswers::column;
using streamtest::create;

constexpr int32_t kId = 5;
constexpr int32_t kRegistration = 77;

fake::Options peer(int32_t release)
{
  fake::Options options;
  options.release = release;
  return options;
}

// A stream set up for `operation` over `defs`, as the set-up leaves it.
VL_STREAM *write_stream(TestConnection &c, const std::vector<VL_COLUMN_DEF> &defs,
                        int32_t operation = VL_STREAM_OP_INSERT)
{
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_stream_create(c.get(), &stream), 0);
  streamtest::define_query(stream, defs);
  EXPECT_EQ(VLS_allocate_row_pointers(&stream->row, 0), 0);
  stream->operation = operation;
  stream->state = VL_STREAM_STATE_SET_UP;
  stream->registration_id = kRegistration;
  return stream;
}

// What a setter leaves for an integer value.
void set_int(VL_STREAM *stream, int16_t i, int32_t value)
{
  *static_cast<int32_t *>(stream->row.storage[i]) = value;
  stream->row.values[i] = stream->row.storage[i];
  stream->row.indicators[i] = VL_IND_VALUE;
  stream->bind_info[i].kind = 1;
}

VL_COLUMN_DEF int_column(const char *name, int16_t row_id_type = 3)
{
  VL_COLUMN_DEF def = column(name, VL_INT32_TYPE, 4);
  def.row_id_type = row_id_type;
  return def;
}

using Seen = std::shared_ptr<std::vector<std::vector<int32_t>>>;

void record(const Row_Pointers &row, const Seen &seen)
{
  std::vector<int32_t> values;
  for (int16_t i = 0; i < row.num_columns; ++i)
    if (row.indicators[i] != VL_IND_VALUE)
      values.push_back(-1);
    else if (row.columns[i].vlm_type == VL_STRING_TYPE)
      values.push_back(static_cast<int32_t>(std::strlen(static_cast<char *>(row.values[i]))));
    else
      values.push_back(*static_cast<int32_t *>(row.values[i]));
  seen->push_back(values);
}

// The worker reads one row sent on its own.
fake::Hook read_row(std::vector<VL_COLUMN_DEF> defs, Seen seen)
{
  return [=](CHANLSYS *channel) {
    queryanswers::WorkerRow row(defs);
    if (VLS_read_out_of_band_row(channel, &row.row, 1) != 0)
      return -1;
    record(row.row, seen);
    return 0;
  };
}

// The worker reads a row buffer and every row in it.
fake::Hook read_buffer(std::vector<VL_COLUMN_DEF> defs, Seen seen)
{
  return [=](CHANLSYS *channel) {
    SB_Buffer *buffer = nullptr;
    if (SB_init(SB_TYPE_READ, 8192, 65536, 1000, queryanswers::encoding_of(channel), channel,
                &buffer) != 0)
      return -1;
    int rc = SB_receive_buffer(channel, buffer);
    queryanswers::WorkerRow row(defs);
    while (rc == 0 && SB_get_row(buffer, &row.row) == 0)
      record(row.row, seen);
    SB_free(buffer);
    return rc;
  };
}

fake::Step insert(const std::vector<VL_COLUMN_DEF> &defs, const Seen &seen, int32_t status = 0)
{
  fake::Step step = fake::request(ExecuteInsertTable, {Long(kId)}, {Long(status)});
  step.read_more = read_row(defs, seen);
  return step;
}

fake::Step rowid_range(uint32_t next, int32_t count)
{
  return fake::request(RowIdsGetRange, {Long(kRegistration)}, {Long(0), ULong(next), Long(count)});
}

TEST(RowSend, InsertGivesSystemRowIdsFromRangesReservedOnlyWhenUsedUp)
{
  const std::vector<VL_COLUMN_DEF> defs = {int_column("OBJECTID", 1), int_column("N")};
  const Seen seen = std::make_shared<std::vector<std::vector<int32_t>>>();
  TestConnection c(CH_KIND_SOCKET, {create(kId), rowid_range(100, 2), insert(defs, seen),
                                    insert(defs, seen), rowid_range(500, 10), insert(defs, seen)});
  VL_STREAM *stream = write_stream(c, defs);
  int32_t last = 0;
  EXPECT_EQ(VL_stream_last_inserted_row_id(stream, &last), -113); // no id given yet
  for (int32_t n = 1; n <= 3; ++n) {
    set_int(stream, 1, n);
    ASSERT_EQ(VL_stream_execute(stream), 0) << n;
    EXPECT_EQ(stream->state, VL_STREAM_STATE_EXECUTED);
  }
  EXPECT_EQ((*seen), (std::vector<std::vector<int32_t>>{{100, 1}, {101, 2}, {500, 3}}));
  ASSERT_EQ(VL_stream_last_inserted_row_id(stream, &last), 0);
  EXPECT_EQ(last, 500);
  stream->rowid_count = 0; // nothing to give back at the end
  // Values set for one row are gone for the next.
  EXPECT_EQ(stream->bind_info[1].kind, 0);
  EXPECT_EQ(stream->row.indicators[1], VL_IND_NULL);
  c.free(); // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RowSend, ChecksFailBeforeAnythingIsSentAndKeepTheSetValues)
{
  const std::vector<VL_COLUMN_DEF> defs = {int_column("A"), int_column("B")};
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = write_stream(c, defs);
  set_int(stream, 0, 7);
  EXPECT_EQ(VL_stream_execute(stream), -90); // B has no value
  EXPECT_EQ(stream->bind_info[0].kind, 1);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_SET_UP);

  // An update by row id whose bound row id is 0.
  // (The row-id bind's indicator is a heap short the stream owns.)
  int32_t rowid = 0;
  auto *indicator = static_cast<int16_t *>(std::malloc(sizeof(int16_t)));
  *indicator = VL_IND_VALUE;
  stream->operation = VL_STREAM_OP_UPDATE_BY_ID;
  stream->bind_info[1] = {2, &rowid, indicator};
  EXPECT_EQ(VL_stream_execute(stream), -66);
  EXPECT_EQ(c.worker->count(ExecuteUpdateRow), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RowSend, BoundValuesAreCheckedWhenTheRowIsSent)
{
  struct Case {
    const char *what;
    VL_COLUMN_DEF def;
    int16_t indicator;
    void *data;
    VL_ERROR_CODE status;
  };
  char fits[] = "abcd";
  char too_long[] = "abcde";
  unsigned char byte = 1;
  VL_BLOB_INFO negative{-1, &byte};
  uint16_t wide[2] = {0x41, 0};
  VL_NCLOB_INFO odd{3, wide};
  VL_NCLOB_INFO missing{2, nullptr};
  const std::vector<Case> cases = {
      {"string of the column size", column("S", VL_STRING_TYPE, 4), 2, fits, 0},
      {"string one longer", column("S", VL_STRING_TYPE, 4), 2, too_long, -41},
      {"indicator 0", column("S", VL_STRING_TYPE, 4), 0, fits, -91},
      {"value without data", column("S", VL_STRING_TYPE, 4), 2, nullptr, -65},
      {"negative blob length", column("B", VL_BLOB_TYPE), 2, &negative, -41},
      {"national clob of odd length", column("N", VL_NCLOB_TYPE), 2, &odd, -41},
      {"national clob without buffer", column("N", VL_NCLOB_TYPE), 2, &missing, -41},
  };
  for (const Case &k : cases) {
    fake::Script script = {create(kId)};
    if (k.status == 0) {
      fake::Step step = fake::request(ExecuteInsertTable, {Long(kId)}, {Long(0)});
      step.read_more = [def = k.def](CHANLSYS *channel) {
        queryanswers::WorkerRow row({def});
        return VLS_read_out_of_band_row(channel, &row.row, 1);
      };
      script.push_back(step);
    }
    TestConnection c(CH_KIND_SOCKET, script);
    VL_STREAM *stream = write_stream(c, {k.def});
    int16_t indicator = k.indicator;
    stream->bind_info[0] = {2, k.data, &indicator};
    EXPECT_EQ(VLS_stream_execute_rows(stream, ExecuteInsertTable), k.status) << k.what;
    EXPECT_EQ(stream->bind_info[0].kind, 2) << k.what; // binds stay
    c.free();                                          // the worker is done once it served the end
    c.worker->wait_until_done();
    EXPECT_TRUE(c.worker->failures().empty()) << k.what;
  }
}

// The flush's answer: the buffer with its rows, then the final status.
fake::Step flush(const std::vector<VL_COLUMN_DEF> &defs, const Seen &seen, int32_t final = 0,
                 int32_t id = kId)
{
  fake::Step step = fake::request(FlushBufferedWrites, {Long(id)}, {Long(0)});
  step.answer_more = [read = read_buffer(defs, seen), final](CHANLSYS *channel) {
    if (read(channel) != 0)
      return -1;
    return CH_write_long(channel, final) == 0 ? 0 : -1;
  };
  return step;
}

fake::Step write_mode(int32_t buffered, int32_t id = kId)
{
  return fake::request(SetWriteMode, {Long(id), Long(buffered)}, {Long(0)});
}

using Rows = std::vector<std::vector<int32_t>>;

TEST(BufferedWrites, RowsThatFitOneBufferWaitForTheFlush)
{
  const std::vector<VL_COLUMN_DEF> defs = {int_column("A"), int_column("B")};
  const Seen seen = std::make_shared<Rows>();
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), write_mode(1), flush(defs, seen), streamtest::close(kId, 1)});
  VL_STREAM *stream = write_stream(c, defs);
  EXPECT_EQ(VL_stream_flush_buffered_writes(stream), -128); // not buffered
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  EXPECT_EQ(VL_stream_set_write_mode(stream, 1), 0);     // already set: no request
  EXPECT_EQ(VL_stream_flush_buffered_writes(stream), 0); // nothing executed yet
  for (int32_t n = 1; n <= 3; ++n) {
    set_int(stream, 0, n);
    set_int(stream, 1, 10 * n);
    ASSERT_EQ(VL_stream_execute(stream), 0);
  }
  EXPECT_EQ(VL_stream_set_write_mode(stream, 0), -113);
  EXPECT_EQ(c.worker->count(ExecuteInsertTable), 0);
  ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0);
  EXPECT_EQ(*seen, (Rows{{1, 10}, {2, 20}, {3, 30}}));
  EXPECT_EQ(VL_stream_close(stream, 1), 0); // the buffer is empty: no flush
  c.free();                                 // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_EQ(c.worker->count(FlushBufferedWrites), 1);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(BufferedWrites, ARowLargerThanAnEmptyBufferFollowsTheBufferAlone)
{
  // Three texts of 4000 characters do not fit a buffer of 8192 bytes.
  std::vector<VL_COLUMN_DEF> defs = {int_column("A")};
  for (const char *name : {"S1", "S2", "S3"})
    defs.push_back(column(name, VL_STRING_TYPE, 4000));
  const Seen seen = std::make_shared<Rows>();
  // The buffer that the row did not fit, then an empty one marked for the
  // row that follows it.
  fake::Step full = fake::request(ExecuteInsertTable, {Long(kId)}, {Long(0)});
  full.answer_more = read_buffer(defs, seen);
  fake::Step alone = fake::request(ExecuteInsertTable, {Long(kId)}, {Long(0)});
  alone.answer_more = [read = read_buffer(defs, seen), row = read_row(defs, seen)](CHANLSYS *ch) {
    return read(ch) == 0 ? row(ch) : -1;
  };
  // Freeing the connection flushes the stream, whose buffer is empty.
  TestConnection c(CH_KIND_SOCKET, {create(kId), write_mode(1), full, alone, flush(defs, seen)});
  VL_STREAM *stream = write_stream(c, defs);
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  const std::string texts[] = {"small", std::string(4000, 'x')};
  for (int32_t n = 0; n < 2; ++n) {
    set_int(stream, 0, n);
    for (int16_t i = 1; i <= 3; ++i) {
      std::strcpy(static_cast<char *>(stream->row.storage[i]), texts[n].c_str());
      stream->row.values[i] = stream->row.storage[i];
      stream->row.indicators[i] = VL_IND_VALUE;
      stream->bind_info[i].kind = 1;
    }
    ASSERT_EQ(VL_stream_execute(stream), 0) << n;
  }
  c.free(); // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_EQ(*seen, (Rows{{0, 5, 5, 5}, {1, 4000, 4000, 4000}}));
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(BufferedWrites, ARefusedBufferKeepsTheRowsPackedBeforeAnIncompleteRow)
{
  const std::vector<VL_COLUMN_DEF> defs = {int_column("A"), column("B", VL_BLOB_TYPE)};
  const Seen seen = std::make_shared<Rows>();
  // The second row's large object does not fit what the first row left:
  // the worker refuses the buffer that would carry its first piece.
  TestConnection c(CH_KIND_SOCKET, {create(kId), write_mode(1),
                                    fake::request(ExecuteInsertTable, {Long(kId)}, {Long(-51)}),
                                    flush(defs, seen), streamtest::close(kId, 1)});
  VL_STREAM *stream = write_stream(c, defs);
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  std::string bytes(100, 'b');
  for (const int32_t length : {100, 8100}) {
    bytes.resize(static_cast<size_t>(length), 'b');
    set_int(stream, 0, length);
    VL_BLOB_INFO blob{length, reinterpret_cast<unsigned char *>(bytes.data())};
    int16_t indicator = VL_IND_VALUE;
    stream->bind_info[1] = {2, &blob, &indicator};
    EXPECT_EQ(VL_stream_execute(stream), length == 100 ? 0 : -51) << length;
  }
  ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0);
  ASSERT_EQ(seen->size(), 1u);
  EXPECT_EQ((*seen)[0][0], 100);
  EXPECT_EQ(VL_stream_close(stream, 1), 0);
  c.free(); // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(BufferedWrites, CloseFlushesPendingRowsAndReturnsTheWorkersVerdictOnThem)
{
  const std::vector<VL_COLUMN_DEF> defs = {int_column("A")};
  const Seen seen = std::make_shared<Rows>();
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), write_mode(1), flush(defs, seen, -51), streamtest::close(kId, 1)});
  VL_STREAM *stream = write_stream(c, defs);
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  set_int(stream, 0, 4);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(VL_stream_close(stream, 1), -51);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FRESH); // closed all the same
  c.free();                                        // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_EQ(*seen, (Rows{{4}}));
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(BufferedWrites, FreeingTheConnectionFlushesAndGivesTheRowIdsBack)
{
  const std::vector<VL_COLUMN_DEF> defs = {int_column("OBJECTID", 1)};
  const Seen seen = std::make_shared<Rows>();
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), write_mode(1), rowid_range(40, 10), flush(defs, seen),
                    streamtest::return_rowids(kRegistration, 8, 42)});
  VL_STREAM *stream = write_stream(c, defs);
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  c.free(); // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_EQ(*seen, (Rows{{40}, {41}}));
  EXPECT_TRUE(c.worker->failures().empty());
}

// Two buffered insert streams, each with one row executed.
struct TwoBufferedInserts {
  static constexpr int32_t kOther = 6;
  std::vector<VL_COLUMN_DEF> defs = {int_column("A")};
  Seen seen = std::make_shared<Rows>();
  static fake::Script set_up()
  {
    return {create(kId), create(kOther), write_mode(1), write_mode(1, kOther)};
  }
  void run(TestConnection &c)
  {
    ASSERT_EQ(VL_connection_set_concurrency(c.get(), 3), 0);
    int32_t n = 1;
    for (VL_STREAM *stream : {write_stream(c, defs), write_stream(c, defs)}) {
      ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
      set_int(stream, 0, n++);
      ASSERT_EQ(VL_stream_execute(stream), 0);
    }
  }
};

TEST(Transactions, CommitFlushesEveryBufferedStreamFirst)
{
  TwoBufferedInserts two;
  fake::Script script = TwoBufferedInserts::set_up();
  script.push_back(flush(two.defs, two.seen, 0, kId));
  script.push_back(flush(two.defs, two.seen, 0, TwoBufferedInserts::kOther));
  script.push_back(fake::request(CommitTransaction, {}, {Long(0)}));
  script.push_back(flush(two.defs, two.seen, -51, kId));
  // Freeing the connection flushes both, now empty.
  script.push_back(flush(two.defs, two.seen, 0, kId));
  script.push_back(flush(two.defs, two.seen, 0, TwoBufferedInserts::kOther));
  TestConnection c(CH_KIND_SOCKET, script);
  two.run(c);
  EXPECT_EQ(VL_connection_commit_transaction(c.get()), 0);
  EXPECT_EQ(*two.seen, (Rows{{1}, {2}}));
  // A refused flush ends the commit before request 21.
  EXPECT_EQ(VL_connection_commit_transaction(c.get()), -51);
  c.free(); // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_EQ(c.worker->count(CommitTransaction), 1);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(Transactions, RollbackDropsTheBufferedRows)
{
  TwoBufferedInserts two;
  fake::Script script = TwoBufferedInserts::set_up();
  script.push_back(fake::request(RollbackTransaction, {}, {Long(0)}));
  // Freeing the connection flushes the streams, now empty.
  script.push_back(flush(two.defs, two.seen, 0, kId));
  script.push_back(flush(two.defs, two.seen, 0, TwoBufferedInserts::kOther));
  TestConnection c(CH_KIND_SOCKET, script);
  two.run(c);
  EXPECT_EQ(VL_connection_rollback_transaction(c.get()), 0);
  c.free(); // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_TRUE(two.seen->empty());
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RowSend, LargeObjectsFollowTheRowInSegmentsAndSetCopiesAreFreed)
{
  const std::vector<VL_COLUMN_DEF> defs = {int_column("A"), column("B", VL_BLOB_TYPE)};
  const std::string bytes(130000, 'q'); // three segments
  auto received = std::make_shared<std::string>();
  fake::Step step = fake::request(ExecuteInsertTable, {Long(kId)}, {Long(0)});
  step.read_more = [defs, received](CHANLSYS *channel) {
    queryanswers::WorkerRow row(defs);
    int32_t length = 0;
    VL_BLOB_INFO blob{0, nullptr};
    int rc = VLS_read_out_of_band_row(channel, &row.row, 1);
    if (rc == 0 && CH_read_long(channel, &length) != 0)
      rc = -1;
    if (rc == 0)
      rc = VLS_read_direct_blob(channel, 0, 0, -1, &blob);
    if (rc == 0)
      received->assign(reinterpret_cast<char *>(blob.blob_buffer), blob.blob_length);
    std::free(blob.blob_buffer);
    return rc == 0 && length == static_cast<int32_t>(received->size()) ? 0 : -1;
  };
  TestConnection c(CH_KIND_SOCKET, {create(kId), step});
  VL_STREAM *stream = write_stream(c, defs);
  set_int(stream, 0, 1);
  // What the BLOB setter leaves: a copy in the column's storage.
  auto *copy = static_cast<VL_BLOB_INFO *>(stream->row.storage[1]);
  copy->blob_buffer = static_cast<unsigned char *>(std::malloc(bytes.size()));
  std::memcpy(copy->blob_buffer, bytes.data(), bytes.size());
  copy->blob_length = static_cast<int32_t>(bytes.size());
  stream->row.values[1] = copy;
  stream->row.indicators[1] = VL_IND_VALUE;
  stream->bind_info[1].kind = 1;
  ASSERT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(*received, bytes);
  EXPECT_EQ(copy->blob_buffer, nullptr);
  EXPECT_EQ(stream->row.indicators[1], VL_IND_NULL);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RowSend, ASetRowThatFindsNoRowGivesRowNotFound)
{
  const std::vector<VL_COLUMN_DEF> defs = {int_column("A")};
  const Seen seen = std::make_shared<Rows>();
  fake::Step step = fake::request(ExecuteUpdateTable, {Long(kId)}, {Long(-1005)});
  step.read_more = read_row(defs, seen);
  TestConnection c(CH_KIND_SOCKET, {create(kId), step}, peer(89003));
  VL_STREAM *stream = write_stream(c, defs, VL_STREAM_OP_SET_ROW);
  set_int(stream, 0, 3);
  EXPECT_EQ(VL_stream_execute(stream), -22);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_SET_UP);
  c.free(); // the worker is done once it served the end
  c.worker->wait_until_done();
  EXPECT_EQ(*seen, (Rows{{3}}));
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(TableDelete, NeedsRelease90000)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)}, peer(89003));
  VL_STREAM *stream = write_stream(c, {int_column("A")}, VL_STREAM_OP_DELETE_TABLE);
  EXPECT_EQ(VL_stream_execute(stream), -88);
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace write_test

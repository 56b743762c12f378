// Executing what a stream holds, the settings of later reads and row ids
// by UUID, against the fake worker.
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "gk_coordref.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace execute_test
{

namespace
{

using fake::Long;
using fake::String;
using fake::ULong;
using streamtest::create;

constexpr int32_t kId = 5;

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

// A defined query of one integer column, as its definition leaves it.
void define_query(VL_STREAM *stream)
{
  streamtest::give_columns(stream, 1);
  stream->row.entity_flags = stream->column_shape_flags;
  stream->operation = VL_STREAM_OP_QUERY;
  stream->state = VL_STREAM_STATE_SET_UP;
}

TEST(StreamExecute, OperationsAndStatesThatCannotRunAreRefused)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = make_stream(c);
  EXPECT_EQ(VL_stream_execute(stream), -113); // fresh: operation 6
  stream->operation = 13;
  EXPECT_EQ(VL_stream_execute(stream), -107);
  stream->operation = VL_STREAM_OP_FETCH_ROW;
  EXPECT_EQ(VL_stream_execute(stream), -107);
  stream->operation = VL_STREAM_OP_PREPARED_SQL;
  stream->state = VL_STREAM_STATE_EXECUTED;
  EXPECT_EQ(VL_stream_execute(stream), -113);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_EXECUTED);
  stream->operation = VL_STREAM_OP_NONE;
  stream->state = VL_STREAM_STATE_FRESH;
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamExecute, AFinishedQueryRunsAgainFromRelease90000)
{
  for (const int32_t release : {90000, 89003}) {
    fake::Script script = {create(kId), fake::request(ExecuteSpatialQuery, {Long(kId)}, {Long(0)})};
    if (release >= 90000)
      script.push_back(fake::request(ExecuteSpatialQuery, {Long(kId)}, {Long(0)}));
    TestConnection c(CH_KIND_SOCKET, script, peer(release));
    VL_STREAM *stream = make_stream(c);
    define_query(stream);
    ASSERT_EQ(VL_stream_execute(stream), 0);
    EXPECT_EQ(stream->state, VL_STREAM_STATE_EXECUTED);
    ASSERT_NE(stream->row.values, nullptr);
    stream->state = VL_STREAM_STATE_FINISHED;
    EXPECT_EQ(VL_stream_execute(stream), release >= 90000 ? 0 : -113) << release;
    EXPECT_EQ(stream->state,
              release >= 90000 ? VL_STREAM_STATE_EXECUTED : VL_STREAM_STATE_FINISHED);
    EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
  }
}

TEST(StreamExecute, AFailedRunFreesTheValuesAndKeepsTheState)
{
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId), fake::request(ExecuteSpatialQuery, {Long(kId)}, {Long(-51)})});
  VL_STREAM *stream = make_stream(c);
  define_query(stream);
  EXPECT_EQ(VL_stream_execute(stream), -51);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_SET_UP);
  EXPECT_EQ(stream->row.values, nullptr);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamExecute, LogFileOnlyQueryEndsFinished)
{
  TestConnection c(CH_KIND_SOCKET,
                   {create(kId),
                    fake::request(SetLogFile, {Long(kId), Long(3), Long(1)}, {Long(0)}),
                    fake::request(ExecuteSpatialQuery, {Long(kId)}, {Long(0)})});
  VL_STREAM *stream = make_stream(c);
  define_query(stream);
  ASSERT_EQ(VL_stream_set_logfile(stream, 3, 1), 0);
  EXPECT_EQ(stream->logfile_only, 1);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(stream->state, VL_STREAM_STATE_FINISHED);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamExecute, AFailedRowSendLeavesTheWriteUnexecuted)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = make_stream(c);
  streamtest::give_columns(stream, 1);
  ASSERT_EQ(VLS_allocate_row_pointers(&stream->row, 0), 0);
  stream->operation = VL_STREAM_OP_INSERT;
  stream->state = VL_STREAM_STATE_SET_UP;
  EXPECT_EQ(VL_stream_execute(stream), -90); // the column has no value
  EXPECT_EQ(stream->state, VL_STREAM_STATE_SET_UP);
  stream->operation = VL_STREAM_OP_NONE;
  stream->state = VL_STREAM_STATE_FRESH;
}

TEST(StreamSettings, LogFileChecks)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = make_stream(c);
  EXPECT_EQ(VL_stream_set_logfile(stream, -1, 0), -66);
  stream->state = VL_STREAM_STATE_SET_UP;
  stream->operation = VL_STREAM_OP_INSERT;
  EXPECT_EQ(VL_stream_set_logfile(stream, 2, 1), -66);
  stream->operation = VL_STREAM_OP_PREPARED_SQL;
  EXPECT_EQ(VL_stream_set_logfile(stream, 2, 0), -128);
  stream->state = VL_STREAM_STATE_FETCHING;
  EXPECT_EQ(VL_stream_set_logfile(stream, 2, 0), -52);
  stream->operation = VL_STREAM_OP_NONE;
  stream->state = VL_STREAM_STATE_FRESH;
}

TEST(StreamSettings, StateChecksAndWhatIsSent)
{
  TestConnection c(
      CH_KIND_SOCKET,
      {create(kId),
       fake::request(StreamSetState, {Long(kId), Long(-2), Long(-1), Long(0)}, {Long(0)}),
       fake::request(StreamSetState, {Long(kId), Long(4), Long(-1), Long(0)}, {Long(0)}),
       fake::request(StreamSetState, {Long(kId), Long(4), Long(6), Long(7)}, {Long(-183)})},
      peer(90001));
  VL_STREAM *stream = make_stream(c);
  EXPECT_EQ(VL_stream_set_state(stream, -2, 9, 0), 0);
  EXPECT_EQ(VL_stream_set_state(stream, -1, 0, 0), -181);
  EXPECT_EQ(VL_stream_set_state(stream, 4, 0, 11), -66);
  EXPECT_EQ(VL_stream_set_state(stream, 4, 0, 8), -88);
  EXPECT_EQ(VL_stream_set_state(stream, 4, -3, 1), -181);
  EXPECT_EQ(VL_stream_set_state(stream, 4, 4, 1), -185);
  EXPECT_EQ(VL_stream_set_state(stream, 4, 5, 0), 0); // type 0 sends -1
  stream->state = VL_STREAM_STATE_EXECUTED;
  EXPECT_EQ(VL_stream_set_state(stream, 4, 6, 7), -52);
  stream->state = VL_STREAM_STATE_FINISHED;
  EXPECT_EQ(VL_stream_set_state(stream, 4, 6, 7), -183);
  stream->state = VL_STREAM_STATE_FRESH;
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(StreamSettings, DifferenceType7NeedsARelease90001Peer)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)}, peer(90000));
  VL_STREAM *stream = make_stream(c);
  EXPECT_EQ(VL_stream_set_state(stream, 4, 6, 7), -88);
}

TEST(StreamSettings, OutputCoordrefIsCopiedAndReplaced)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)});
  VL_STREAM *stream = make_stream(c);
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  EXPECT_EQ(VL_stream_set_output_coordref(stream, nullptr, nullptr), -141);
  EXPECT_EQ(
      VL_stream_set_output_coordref(stream, coordref, reinterpret_cast<KP_GEOGTRAN>(coordref)),
      -290);
  ASSERT_EQ(VL_stream_set_output_coordref(stream, coordref, nullptr), 0);
  ASSERT_NE(stream->output_coordref, nullptr);
  EXPECT_NE(stream->output_coordref, coordref);
  EXPECT_EQ(stream->output_geogtran, nullptr);
  ASSERT_EQ(VL_stream_set_output_coordref(stream, coordref, nullptr), 0);
  stream->state = VL_STREAM_STATE_SET_UP;
  stream->operation = VL_STREAM_OP_INSERT;
  EXPECT_EQ(VL_stream_set_output_coordref(stream, coordref, nullptr), -128);
  stream->state = VL_STREAM_STATE_FRESH;
  stream->operation = VL_STREAM_OP_NONE;
  GkCoordRefFree(coordref);
}

// Request 256 answered with a log file and `words` bit words.
fake::Step uuid_lookup(std::vector<fake::Value> reads, int32_t words)
{
  fake::Step step = fake::request(QueryRowidByUuid, std::move(reads), {Long(0)});
  step.answer_more = [words](CHANLSYS *channel) {
    VL_LOGINFO log{};
    std::strcpy(log.logfile_name, "FOUND");
    int rc = CH_write_logfile(channel, &log);
    for (int32_t i = 0; i < words && rc == 0; ++i)
      rc = CH_write_ulong(channel, 0x80000001u + static_cast<uint32_t>(i));
    return rc;
  };
  return step;
}

TEST(StreamRowidByUuid, ReadsOneBitWordPer32Uuids)
{
  for (const int32_t count : {32, 33}) {
    std::vector<std::string> texts;
    std::vector<char *> uuids;
    std::vector<fake::Value> reads = {Long(kId), String("PARCELS"), String("GUID"), Long(count)};
    for (int32_t i = 0; i < count; ++i)
      texts.push_back("{" + std::to_string(i) + "}");
    for (std::string &text : texts) {
      uuids.push_back(text.data());
      reads.push_back(String(text));
    }
    const int32_t words = (count + 31) / 32;
    TestConnection c(CH_KIND_SOCKET, {create(kId), uuid_lookup(reads, words)}, peer(90000));
    VL_STREAM *stream = make_stream(c);
    VL_LOGINFO *log = nullptr;
    ASSERT_EQ(VLS_loginfo_create(&log), 0);
    uint32_t bits[3] = {7, 7, 7};
    ASSERT_EQ(
        VL_stream_query_rowid_by_uuid(stream, "PARCELS", "GUID", count, uuids.data(), bits, log),
        0);
    EXPECT_STREQ(log->logfile_name, "FOUND");
    EXPECT_EQ(VLS_loginfo_is_ok(log), 1);
    EXPECT_EQ(bits[0], 0x80000001u);
    EXPECT_EQ(bits[1], count == 33 ? 0x80000002u : 7u);
    EXPECT_EQ(bits[2], 7u);
    VLS_loginfo_free(log);
    EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
  }
}

TEST(StreamRowidByUuid, ChecksComeBeforeTheRequest)
{
  TestConnection c(CH_KIND_SOCKET, {create(kId)}, peer(89003));
  VL_STREAM *stream = make_stream(c);
  VL_LOGINFO *log = nullptr;
  ASSERT_EQ(VLS_loginfo_create(&log), 0);
  char one[] = "{1}";
  char empty[] = "";
  char *good[] = {one};
  char *with_empty[] = {one, empty};
  char *with_null[] = {one, nullptr};
  uint32_t bits[1] = {};
  EXPECT_EQ(VL_stream_query_rowid_by_uuid(stream, "T", "G", 0, good, bits, log), -66);
  EXPECT_EQ(VL_stream_query_rowid_by_uuid(stream, "T", "G", 1, nullptr, bits, log), -65);
  EXPECT_EQ(VL_stream_query_rowid_by_uuid(stream, "T", "G", 2, with_null, bits, log), -65);
  EXPECT_EQ(VL_stream_query_rowid_by_uuid(stream, "T", "G", 2, with_empty, bits, log), -66);
  VL_LOGINFO bad{};
  EXPECT_EQ(VL_stream_query_rowid_by_uuid(stream, "T", "G", 1, good, bits, &bad), -249);
  EXPECT_EQ(VL_stream_query_rowid_by_uuid(stream, "T", "G", 1, good, bits, log), -88);
  VLS_loginfo_free(log);
  EXPECT_EQ(c.worker->count(QueryRowidByUuid), 0);
}

} // namespace

} // namespace execute_test

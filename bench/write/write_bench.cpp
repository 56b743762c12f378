/* Rows of (int32, 32-character string, double, 10-point line) inserted
   into a fake worker in buffered mode, native and XDR: through a stream
   (a setter per column, the line checked and compressed by the stream,
   VL_stream_execute, the flush at the end) against the same rows packed
   with SB_put_row and sent with SB_send_buffer under the same requests
   (60 for each full buffer, 68 for the last), in alternating rounds of
   the same run. Both sides make the same line values for every row and
   the worker reads every buffer. The rate of the immediate mode (one
   request 60 per row) is reported beside them.
   Usage: vlmwrite-bench [rows]. */
#include "stream_steps.h"
#include "test_connection.h"
#include "vlm_channel_values.h"
#include "vlm_column_values_api.h"
#include "vlm_compressed_feature.h"
#include "vlm_query_api.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"
#include "vlm_shape.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"
#include "vlm_write_ops.h"
#include "worker_answers.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_shape.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 4;
constexpr int32_t kStreamId = 1;
constexpr int32_t kBufferSize = 65536; // the row buffer size the worker announces
constexpr int32_t kLineMask = 0x4;     // lines
constexpr int32_t kImmediateRows = 20000;

std::vector<VL_COLUMN_DEF> columns()
{
  return {queryanswers::column("ID", VL_INT32_TYPE, 4),
          queryanswers::column("NAME", VL_STRING_TYPE, 32),
          queryanswers::column("VALUE", VL_FLOAT64_TYPE, 8),
          queryanswers::column("SHAPE", VL_SHAPE_TYPE)};
}

// The program's values of row `i`.
struct Values {
  int32_t id = 0;
  char name[33] = {};
  double value = 0;
  VL_SHAPE *line = nullptr;

  // A shape handle made without the client's handle calls, which need a
  // connection: the counting of buffers comes before it.
  explicit Values(const VL_COORDREF *coordref)
  {
    line = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
    GkShape *geometry = nullptr;
    GkShapeCreate(coordref, &geometry);
    std::memcpy(&line->geometry, geometry, sizeof(GkShape));
    std::free(geometry);
    VL_POINT points[10];
    for (int p = 0; p < 10; ++p)
      points[p] = VL_POINT{1000.0 + p, 2000.0 + p};
    GkShapeGenerateLine(10, 1, nullptr, points, nullptr, nullptr, &line->geometry);
  }
  ~Values()
  {
    GkShape &g = line->geometry;
    std::free(g.points);
    std::free(g.zValues);
    std::free(g.mValues);
    GkCoordRefFree(g.coordRef);
    std::free(line->compressed);
    std::free(line);
  }
  void make(int32_t i)
  {
    id = i;
    std::snprintf(name, sizeof name, "%032d", i);
    value = i * 0.5;
    GkShape &g = line->geometry;
    for (int32_t p = 0; p < g.numPoints; ++p)
      g.points[p] = GkSysPoint{100000 + (i % 5000) + p * 1000, 200000 - (i % 7000) + p * 700};
  }
};

// The rows of a round through the stream, then its flush.
bool through_stream(VL_STREAM *stream, Values &v, int32_t rows)
{
  for (int32_t i = 0; i < rows; ++i) {
    v.make(i);
    if (VL_stream_set_integer(stream, 1, &v.id) != 0 ||
        VL_stream_set_string(stream, 2, v.name) != 0 ||
        VL_stream_set_double(stream, 3, &v.value) != 0 ||
        VL_stream_set_shape(stream, 4, v.line) != 0 || VL_stream_execute(stream) != 0)
      return false;
  }
  return VL_stream_flush_buffered_writes(stream) == 0;
}

// A full buffer or the last one under the stream's requests.
bool send_buffer(CHANLSYS *channel, SB_Buffer *buffer, CH_COMMAND_CODE code, bool final_status)
{
  int32_t status = 0;
  if (CH_write_command(channel, code) != 0 || CH_write_long(channel, kStreamId) != 0 ||
      CH_read_long(channel, &status) != 0 || status != 0 || SB_send_buffer(channel, buffer) != 0)
    return false;
  SB_reset(buffer);
  return !final_status || (CH_read_long(channel, &status) == 0 && status == 0);
}

// Row `i` made by the program: the values copied into the row record,
// the line compressed into it.
bool fill_row(Row_Pointers &row, Values &v, int32_t i)
{
  v.make(i);
  *static_cast<int32_t *>(row.storage[0]) = v.id;
  std::memcpy(row.storage[1], v.name, sizeof v.name);
  *static_cast<double *>(row.storage[2]) = v.value;
  auto *stored = static_cast<VL_SHAPE *>(row.storage[3]);
  if (VLS_allocate_for_compression(v.line, kLineMask, stored) != 0)
    return false;
  GkShape &g = stored->geometry;
  const GkShape &line = v.line->geometry;
  std::memcpy(g.points, line.points, sizeof(GkSysPoint) * static_cast<size_t>(line.numPoints));
  g.numPoints = line.numPoints;
  g.kind = line.kind;
  return VLS_feature_compress(stored, 0) == 0;
}

// The same rows packed and sent directly.
bool direct(CHANLSYS *channel, SB_Buffer *buffer, Row_Pointers &row, Values &v, int32_t rows)
{
  for (int32_t i = 0; i < rows; ++i) {
    if (!fill_row(row, v, i))
      return false;
    VL_ERROR_CODE status = SB_put_row(&row, 0, buffer);
    if (status == SB_FULL) {
      if (!send_buffer(channel, buffer, ExecuteInsertTable, false))
        return false;
      status = SB_put_row(&row, 0, buffer);
    }
    if (status != 0)
      return false;
  }
  return send_buffer(channel, buffer, FlushBufferedWrites, true);
}

// The program's own row record, every value present.
struct ProgramRow {
  std::vector<VL_COLUMN_DEF> defs = columns();
  Row_Pointers row{};
  ProgramRow()
  {
    row.num_columns = static_cast<int16_t>(defs.size());
    row.columns = defs.data();
    VLS_allocate_row_pointers(&row, 0);
    for (int16_t c = 0; c < row.num_columns; ++c)
      row.indicators[c] = VL_IND_VALUE;
  }
  ~ProgramRow()
  {
    VLS_free_row_pointers(&row);
  }
};

// Full buffers a round sends before its flush, counted on the same rows.
int32_t full_buffers(int32_t encoding, Values &v, int32_t rows)
{
  ProgramRow program;
  Row_Pointers &row = program.row;
  SB_Buffer *buffer = nullptr;
  SB_init(SB_TYPE_FILL, kBufferSize, kBufferSize, 100000, encoding, nullptr, &buffer);
  int32_t sends = 0;
  for (int32_t i = 0; i < rows; ++i) {
    fill_row(row, v, i);
    if (SB_put_row(&row, 0, buffer) == SB_FULL) {
      ++sends;
      SB_reset(buffer);
      SB_put_row(&row, 0, buffer);
    }
  }
  SB_free(buffer);
  return sends;
}

// The worker reads a buffer (and, for the flush, answers its rows).
fake::Step take_buffer(CH_COMMAND_CODE code, int32_t repeat)
{
  fake::Step step = fake::request(code, {fake::Long(kStreamId)}, {fake::Long(0)});
  step.answer_more = [code](CHANLSYS *channel) {
    SB_Buffer *buffer = nullptr;
    if (SB_init(SB_TYPE_READ, kBufferSize, kBufferSize, 100000, queryanswers::encoding_of(channel),
                channel, &buffer) != 0)
      return -1;
    int rc = SB_receive_buffer(channel, buffer);
    SB_free(buffer);
    if (rc == 0 && code == FlushBufferedWrites)
      rc = CH_write_long(channel, 0);
    return rc;
  };
  step.repeat = repeat;
  return step;
}

// Rows sent one request each; the rate in rows a second.
double immediate_rate(TestConnection &c, VL_STREAM *stream, Values &v)
{
  stream->write_mode = 0;
  const auto start = Clock::now();
  for (int32_t i = 0; i < kImmediateRows; ++i) {
    v.make(i);
    if (VL_stream_set_integer(stream, 1, &v.id) != 0 ||
        VL_stream_set_string(stream, 2, v.name) != 0 ||
        VL_stream_set_double(stream, 3, &v.value) != 0 ||
        VL_stream_set_shape(stream, 4, v.line) != 0 || VL_stream_execute(stream) != 0)
      return -1;
  }
  (void)c;
  return kImmediateRows / std::chrono::duration<double>(Clock::now() - start).count();
}

bool run(CH_KIND kind, int64_t wanted)
{
  const int32_t encoding = kind == CH_KIND_XDR ? SB_XDR : SB_NATIVE;
  const auto per_round = static_cast<int32_t>(wanted / kRounds);
  VL_COORDREF *coordref = nullptr;
  GkCoordRefCreate(&coordref);
  Values values(coordref);
  const int32_t sends = full_buffers(encoding, values, per_round);

  fake::Script script = {
      fake::request(CreateStream, {},
                    {fake::Long(kStreamId), fake::Long(kBufferSize), fake::Long(kBufferSize),
                     fake::Long(100000), fake::Long(0)}),
      fake::request(SetWriteMode, {fake::Long(kStreamId), fake::Long(1)}, {fake::Long(0)})};
  for (int round = 0; round < kRounds; ++round)
    for (int side = 0; side < 2; ++side) {
      if (sends > 0)
        script.push_back(take_buffer(ExecuteInsertTable, sends));
      script.push_back(take_buffer(FlushBufferedWrites, 1));
    }
  fake::Step row = fake::request(ExecuteInsertTable, {fake::Long(kStreamId)}, {fake::Long(0)});
  row.read_more = [](CHANLSYS *channel) {
    queryanswers::WorkerRow worker_row(columns());
    return VLS_read_out_of_band_row(channel, &worker_row.row, 1);
  };
  row.repeat = kImmediateRows;
  script.push_back(row);
  script.push_back(fake::request(CloseStream, {fake::Long(kStreamId), fake::Any(fake::Kind::Long)},
                                 {fake::Long(0)}));
  fake::Options options;
  options.tap = false;
  TestConnection c(kind, script, options);
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(c.get(), &stream) != 0)
    return false;
  // The insert as its set-up leaves it: the line column's coordinate
  // reference and mask, the row with every column NULL.
  streamtest::define_query(stream, columns(), kLineMask);
  VLS_allocate_row_pointers(&stream->row, 0);
  stream->operation = VL_STREAM_OP_INSERT;
  bool ok = VL_stream_set_write_mode(stream, 1) == 0;

  ProgramRow program;
  SB_Buffer *buffer = nullptr;
  SB_init(SB_TYPE_FILL, kBufferSize, kBufferSize, 100000, encoding, c->channel, &buffer);

  double stream_seconds = 0;
  double direct_seconds = 0;
  for (int round = 0; round < kRounds && ok; ++round) {
    auto start = Clock::now();
    ok = through_stream(stream, values, per_round);
    stream_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      std::fprintf(stderr, "round %d: stream: %s\n", round, stream->last_error.err_msg1);
      break;
    }
    start = Clock::now();
    ok = direct(c->channel, buffer, program.row, values, per_round);
    direct_seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double immediate = ok ? immediate_rate(c, stream, values) : -1;
  ok = ok && immediate > 0 && VL_stream_close(stream, 1) == 0;
  const std::vector<std::string> failures = c.worker->failures();
  SB_free(buffer);
  VL_stream_free(stream);
  GkCoordRefFree(coordref);
  const char *name = kind == CH_KIND_XDR ? "xdr" : "native";
  if (!ok || !failures.empty()) {
    std::fprintf(stderr, "%s: the rounds failed %s\n", name,
                 failures.empty() ? "" : failures[0].c_str());
    return false;
  }
  const double rows = static_cast<double>(per_round) * kRounds;
  std::printf("%-6s %9.0f rows (%d full buffers a round): stream %.3f s (%.0f rows/s), direct "
              "%.3f s (%.0f rows/s), ratio %.2f; immediate %.0f rows/s\n",
              name, rows, sends, stream_seconds, rows / stream_seconds, direct_seconds,
              rows / direct_seconds, stream_seconds / direct_seconds, immediate);
  return true;
}

} // namespace

int main(int argc, char **argv)
{
  const int64_t rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
  if (rows < kRounds) {
    std::fprintf(stderr, "usage: %s [rows >= %d]\n", argv[0], kRounds);
    return 2;
  }
  const bool native = run(CH_KIND_SOCKET, rows);
  const bool xdr = run(CH_KIND_XDR, rows);
  return native && xdr ? 0 : 1;
}

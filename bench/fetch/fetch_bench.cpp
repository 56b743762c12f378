/* Rows of (int32, 32-character string, double, 10-point line) fetched
   from a fake worker, native and XDR: through a stream (VL_stream_fetch
   and a getter per column, the line decoded into a shape) against the
   same batches asked for with request 52 and read with SB_receive_buffer
   and SB_get_row directly on the same channel, in alternating rounds of
   the same run. The worker sends one prepared batch again and again (the
   last of a pass marked last), so both sides get identical bytes.
   Usage: vlmfetch-bench [rows]. */
#include "stream_steps.h"
#include "test_connection.h"
#include "util/geometry/geometry_services.h"
#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_row_buffer.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 4;
constexpr int32_t kStreamId = 1;
constexpr int32_t kBufferSize = 8192; // the row buffer size the worker announces

std::vector<VL_COLUMN_DEF> columns()
{
  std::vector<VL_COLUMN_DEF> defs(4);
  const int32_t types[] = {VL_INT32_TYPE, VL_STRING_TYPE, VL_FLOAT64_TYPE, VL_SHAPE_TYPE};
  const int32_t sizes[] = {4, 32, 8, 0};
  for (size_t i = 0; i < defs.size(); ++i) {
    std::snprintf(defs[i].column_name, sizeof defs[i].column_name, "C%zu", i);
    defs[i].vlm_type = types[i];
    defs[i].size = sizes[i];
    defs[i].row_id_type = 3;
  }
  return defs;
}

// One batch of rows as full as the buffer takes them, packed once.
struct Batch {
  SB_Buffer *plain = nullptr;
  SB_Buffer *last = nullptr;
  int32_t rows = 0;

  Batch(int32_t encoding)
  {
    std::vector<VL_COLUMN_DEF> defs = columns();
    Row_Pointers row{};
    row.num_columns = static_cast<int16_t>(defs.size());
    row.columns = defs.data();
    VLS_allocate_row_pointers(&row, 0);
    for (SB_Buffer **buffer : {&plain, &last}) {
      SB_init(SB_TYPE_FILL, kBufferSize, kBufferSize, 100000, encoding, nullptr, buffer);
      for (int32_t i = 0;; ++i) {
        fill(row, i);
        if (SB_put_row(&row, 1, *buffer) != 0)
          break;
        if (buffer == &plain)
          ++rows;
      }
    }
    SB_set_last_buffer(last);
    VLS_free_row_pointers(&row);
  }
  ~Batch()
  {
    SB_free(plain);
    SB_free(last);
  }

  static void fill(Row_Pointers &row, int32_t i)
  {
    for (int16_t c = 0; c < row.num_columns; ++c)
      row.indicators[c] = VL_IND_VALUE;
    *static_cast<int32_t *>(row.storage[0]) = i;
    std::snprintf(static_cast<char *>(row.storage[1]), 33, "%032d", i);
    *static_cast<double *>(row.storage[2]) = i * 0.5;
    auto *shape = static_cast<VL_SHAPE *>(row.storage[3]);
    GkShape &g = shape->geometry;
    std::memcpy(g.tag, "HiL", 4);
    GksShapeAllocate(&g, 10, 0, 0);
    g.numPoints = 10;
    g.kind = GK_SHAPE_LINE;
    for (int32_t p = 0; p < 10; ++p)
      g.points[p] = GkSysPoint{100000 + i + p * 1000, 200000 - i + p * 700};
    VLS_feature_compress(shape, 0);
  }
};

fake::Step send(SB_Buffer *buffer, int32_t repeat)
{
  fake::Step step = fake::request(NextBuffer, {fake::Long(kStreamId)});
  step.answer_more = [buffer](CHANLSYS *channel) { return SB_send_buffer(channel, buffer); };
  step.repeat = repeat;
  return step;
}

// Every row through the stream and its getters; the rows read.
int64_t through_stream(VL_STREAM *stream, VL_SHAPE *shape)
{
  if (VL_stream_execute(stream) != 0)
    return -1;
  int64_t rows = 0;
  int32_t id = 0;
  char text[33];
  double value = 0;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    if (VL_stream_get_integer(stream, 1, &id) != 0 || VL_stream_get_string(stream, 2, text) != 0 ||
        VL_stream_get_double(stream, 3, &value) != 0 || VL_stream_get_shape(stream, 4, shape) != 0)
      return -1;
    ++rows;
  }
  return status == -4 ? rows : -1;
}

// The same batches asked for and unpacked directly.
int64_t direct(CHANLSYS *channel, SB_Buffer *buffer, Row_Pointers &row, int64_t batches)
{
  int64_t rows = 0;
  for (int64_t b = 0; b < batches; ++b) {
    if (CH_write_command(channel, NextBuffer) != 0 || CH_write_long(channel, kStreamId) != 0 ||
        SB_receive_buffer(channel, buffer) != 0)
      return -1;
    while (SB_get_row(buffer, &row) == 0)
      ++rows;
  }
  return rows;
}

bool run(CH_KIND kind, int64_t wanted)
{
  const Batch batch(kind == CH_KIND_XDR ? SB_XDR : SB_NATIVE);
  const int64_t per_round = (wanted / kRounds + batch.rows - 1) / batch.rows; // batches
  fake::Script script;
  fake::Step create = fake::request(CreateStream, {},
                                    {fake::Long(kStreamId), fake::Long(kBufferSize),
                                     fake::Long(kBufferSize), fake::Long(100000), fake::Long(0)});
  script.push_back(create);
  for (int round = 0; round < kRounds; ++round) {
    script.push_back(fake::request(ExecuteSpatialQuery, {fake::Long(kStreamId)}, {fake::Long(0)}));
    if (per_round > 1)
      script.push_back(send(batch.plain, static_cast<int32_t>(per_round - 1)));
    script.push_back(send(batch.last, 1));
    script.push_back(send(batch.plain, static_cast<int32_t>(per_round)));
  }
  script.push_back(fake::request(CloseStream, {fake::Long(kStreamId), fake::Any(fake::Kind::Long)},
                                 {fake::Long(0)}));
  fake::Options options;
  options.tap = false;
  TestConnection c(kind, script, options);
  VL_STREAM *stream = nullptr;
  VL_SHAPE *shape = nullptr;
  if (VL_stream_create(c.get(), &stream) != 0 || VL_shape_create(nullptr, &shape) != 0)
    return false;
  streamtest::define_query(stream, columns());
  SB_Buffer *buffer = nullptr;
  std::vector<VL_COLUMN_DEF> defs = columns();
  Row_Pointers row{};
  row.num_columns = static_cast<int16_t>(defs.size());
  row.columns = defs.data();
  VLS_allocate_row_pointers(&row, 0);
  SB_init(SB_TYPE_READ, kBufferSize, kBufferSize, 100000, kind == CH_KIND_XDR ? SB_XDR : SB_NATIVE,
          c->channel, &buffer);
  double stream_seconds = 0;
  double direct_seconds = 0;
  int64_t stream_rows = 0;
  int64_t direct_rows = 0;
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    stream->state = VL_STREAM_STATE_SET_UP;
    auto start = Clock::now();
    const int64_t s = through_stream(stream, shape);
    stream_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    const int64_t d = direct(c->channel, buffer, row, per_round);
    direct_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ok = s > 0 && s == d;
    if (!ok)
      std::fprintf(stderr, "round %d: stream %lld rows, direct %lld (%s)\n", round,
                   static_cast<long long>(s), static_cast<long long>(d),
                   stream->last_error.err_msg1);
    stream_rows += s;
    direct_rows += d;
  }
  const std::vector<std::string> failures = c.worker->failures();
  SB_free(buffer);
  VLS_free_row_pointers(&row);
  VL_shape_free(shape);
  VL_stream_free(stream);
  if (!ok || !failures.empty()) {
    std::fprintf(stderr, "%s: the rounds failed %s\n", kind == CH_KIND_XDR ? "xdr" : "native",
                 failures.empty() ? "" : failures[0].c_str());
    return false;
  }
  std::printf("%-6s %9lld rows (%d a batch): stream %.3f s (%.0f rows/s), direct %.3f s (%.0f "
              "rows/s), ratio %.2f\n",
              kind == CH_KIND_XDR ? "xdr" : "native", static_cast<long long>(stream_rows),
              batch.rows, stream_seconds, stream_rows / stream_seconds, direct_seconds,
              direct_rows / direct_seconds, stream_seconds / direct_seconds);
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

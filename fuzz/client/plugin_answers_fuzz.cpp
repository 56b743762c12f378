// Feeds a worker's answers to the spatial filters of a stream (55) and to
// a plug-in call (126) with a shape and a text input: the answer to the
// shape's announce, the word after its coordinate reference, the status,
// the result description and its coordinate reference; then the stream's
// close. Byte 0: bit 0 XDR, bit 1 raw, bit 2 the call fetches its results
// (else it takes input rows). Raw, the rest is what the worker sends;
// otherwise the rest gives the answers' fields (the filters' status, the
// two words, the status, column count, types and sizes), written here with
// the channel's writers so that every input reaches the readers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"
#include "worker_link.h"

namespace
{

constexpr int kMaxColumns = 8;

// Mostly 0, so that the exchange goes on; else a status of the input.
int32_t status(fuzzlink::Fields &fields)
{
  return fields.byte() < 192 ? 0 : fields.integer();
}

void write_answers(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  for (const int32_t value : {7, 4096, 8192, 10, 16384})
    CH_write_long(worker, value);
  CH_flush(worker);
  CH_write_long(worker, status(fields)); // the filters
  CH_flush(worker);
  CH_write_long(worker, status(fields)); // the shape's announce
  CH_flush(worker);
  CH_write_long(worker, status(fields)); // after its coordinate reference
  CH_write_long(worker, status(fields));
  const int16_t count = static_cast<int16_t>(fields.byte() % (kMaxColumns + 1));
  std::vector<VL_COLUMN_DEF> columns(static_cast<size_t>(count));
  for (VL_COLUMN_DEF &column : columns) {
    column.vlm_type = fields.byte() % 16;
    column.size = fields.byte();
    column.row_id_type = 3;
  }
  CH_write_column_def(worker, count, columns.data());
  VL_COORDREF *coordref = nullptr;
  GkCoordRefCreate(&coordref);
  GkCoordRefSetXY(coordref, fields.byte(), fields.byte(), 1 + fields.byte());
  CH_write_coordref(worker, coordref);
  GkCoordRefFree(coordref);
  CH_flush(worker);
  CH_write_long(worker, status(fields)); // the close
  CH_flush(worker);
}

void run(VL_STREAM *stream, bool fetch)
{
  VL_FILTER filter{};
  filter.filter_type = VL_ID_FILTER;
  filter.filter.id = 3;
  std::strcpy(filter.id_table, "T");
  filter.method = 1;
  VL_stream_set_spatial_constraints(stream, 1, 1, 1, &filter);
  VL_SHAPE *shape = nullptr;
  if (VL_shape_create(nullptr, &shape) != 0)
    return;
  const VL_POINT point{1, 2};
  GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry);
  char text[] = "k";
  void *data[] = {shape, text};
  const VL_INPUT_DESC desc[] = {{8, 0}, {5, 1}};
  VL_stream_invoke_ssa(stream, fetch ? 1 : 0, 2, desc, data, "lib/plugin.so");
  VL_shape_free(shape);
  int16_t columns = 0;
  VL_stream_num_result_columns(stream, &columns);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 4096)
    return 0;
  const CH_KIND kind = (data[0] & 1) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  const bool raw = (data[0] & 2) != 0;
  const bool fetch = (data[0] & 4) != 0;
  const fuzzlink::AnsweredClient client({kind, 0, 91003, 0}, data + 1, size - 1, raw,
                                        write_answers);
  if (VL_CONNECTION *connection = client.connection(); connection != nullptr) {
    VL_STREAM *stream = nullptr;
    if (VL_stream_create(connection, &stream) == 0) {
      run(stream, fetch);
      VL_stream_free(stream);
    }
  }
  return 0;
}

// Worker steps of the stream requests and the set-up of a stream's
// operation through its record fields, shared by the stream tests.
#ifndef VLM_CONNECTION_TESTS_STREAM_STEPS_H
#define VLM_CONNECTION_TESTS_STREAM_STEPS_H

#include "fake_worker.h"
#include "vlm_command.h"
#include "vlm_stream.h"

#include "gk_coordref.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace streamtest
{

// The buffer sizes the fake worker gives its streams.
inline constexpr VL_STREAM_SPEC kSizes{4096, 8192, 10, 0, 0, 0, 0, 0, 0, 16384};

// Request 44 answered with `id` and the sizes (no raster buffer size for a
// 3.0 peer, whose code for the request is 45).
inline fake::Step create(int32_t id, const VL_STREAM_SPEC &sizes = kSizes, bool vlm30 = false)
{
  std::vector<fake::Value> answer = {fake::Long(id), fake::Long(sizes.min_size),
                                     fake::Long(sizes.max_size), fake::Long(sizes.min_objects)};
  if (!vlm30)
    answer.push_back(fake::Long(sizes.raster_buffer_size));
  return fake::request(vlm30 ? CH_command_code_30(CreateStream) : CreateStream, {}, answer);
}
inline fake::Step close(int32_t id, int32_t reset, int32_t status = 0)
{
  return fake::request(CloseStream, {fake::Long(id), fake::Long(reset)}, {fake::Long(status)});
}
inline fake::Step remove(int32_t id, int32_t status = 0)
{
  return fake::request(DeleteStream, {fake::Long(id)}, {fake::Long(status)});
}
inline fake::Step return_rowids(int32_t registration, int32_t count, uint32_t next)
{
  return fake::request(RowIdsReturnRange,
                       {fake::Long(registration), fake::Long(count), fake::ULong(next)},
                       {fake::Long(0)});
}

// Gives the stream `count` columns of 32-bit integers, the first with
// `row_id_type`, as an operation's set-up would (heap blocks it owns).
inline void give_columns(VL_STREAM *stream, int16_t count, int16_t row_id_type = 3)
{
  auto *columns = static_cast<VL_COLUMN_DEF *>(std::calloc(count, sizeof(VL_COLUMN_DEF)));
  for (int16_t i = 0; i < count; ++i) {
    columns[i].vlm_type = 2;
    columns[i].row_id_type = 3;
  }
  columns[0].row_id_type = row_id_type;
  stream->row.num_columns = count;
  stream->row.columns = columns;
  stream->bind_info = static_cast<Column_Bind *>(std::calloc(count, sizeof(Column_Bind)));
  stream->column_shape_flags = static_cast<int32_t *>(std::calloc(count, sizeof(int32_t)));
}

// A query defined over `defs`, as its definition leaves the stream.
inline void define_query(VL_STREAM *stream, const std::vector<VL_COLUMN_DEF> &defs,
                         int32_t shape_flags = 0)
{
  const auto n = defs.size();
  stream->row.num_columns = static_cast<int16_t>(n);
  stream->row.columns = static_cast<VL_COLUMN_DEF *>(std::calloc(n, sizeof(VL_COLUMN_DEF)));
  std::memcpy(stream->row.columns, defs.data(), n * sizeof(VL_COLUMN_DEF));
  stream->bind_info = static_cast<Column_Bind *>(std::calloc(n, sizeof(Column_Bind)));
  stream->column_shape_flags = static_cast<int32_t *>(std::calloc(n, sizeof(int32_t)));
  stream->column_coordrefs = static_cast<VL_COORDREF **>(std::calloc(n, sizeof(VL_COORDREF *)));
  for (size_t i = 0; i < n; ++i) {
    if (defs[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    stream->column_shape_flags[i] = shape_flags;
    GkCoordRefCreate(&stream->column_coordrefs[i]);
  }
  stream->row.entity_flags = stream->column_shape_flags;
  stream->operation = VL_STREAM_OP_QUERY;
  stream->state = VL_STREAM_STATE_SET_UP;
}

} // namespace streamtest

#endif

// Releasing what a stream owns.
#include "connection/stream/stream_members.h"

#include "gk_coordref.h"
#include "vlm_tile_codecs.h"

#include <cstdlib>

namespace
{

void free_coordref(VL_COORDREF *&coordref)
{
  GkCoordRefFree(coordref); // with the text it may still hold
  coordref = nullptr;
}

} // namespace

void streams::release_result(VL_STREAM &stream)
{
  Row_Pointers &row = stream.row;
  const int16_t columns = row.num_columns > 0 ? row.num_columns : 0;
  if (stream.column_coordrefs != nullptr) {
    for (int16_t i = 0; i < columns; ++i)
      free_coordref(stream.column_coordrefs[i]);
    std::free(stream.column_coordrefs);
    stream.column_coordrefs = nullptr;
  }
  VLS_free_row_pointers(&row);
  std::free(row.columns);
  row.columns = nullptr;
  std::free(stream.column_shape_flags);
  stream.column_shape_flags = nullptr;
  row.entity_flags = nullptr; // the row's view of the shape flags

  if (stream.bind_info != nullptr && stream.operation == VL_STREAM_OP_UPDATE_BY_ID && columns > 0)
    std::free(stream.bind_info[columns - 1].indicator); // made by the row-id bind
  std::free(stream.bind_info);
  stream.bind_info = nullptr;
  row.num_columns = 0;
}

VL_ERROR_CODE streams::allocate_column_records(VL_STREAM &stream)
{
  const int16_t count = stream.row.num_columns;
  const auto slots = static_cast<size_t>(count > 0 ? count : 1);
  stream.column_shape_flags = static_cast<int32_t *>(std::calloc(slots, sizeof(int32_t)));
  stream.column_coordrefs = static_cast<VL_COORDREF **>(std::calloc(slots, sizeof(VL_COORDREF *)));
  stream.bind_info = static_cast<Column_Bind *>(std::calloc(slots, sizeof(Column_Bind)));
  stream.row.entity_flags = stream.column_shape_flags;
  return stream.column_shape_flags != nullptr && stream.column_coordrefs != nullptr &&
                 stream.bind_info != nullptr
             ? 0
             : -13;
}

void streams::release_columns(VL_STREAM &stream)
{
  release_result(stream);
  Row_Pointers &row = stream.row;
  row.num_params = 0;
  std::free(row.param_defs);
  std::free(row.param_values);
  row.param_defs = nullptr;
  row.param_values = nullptr;
}

void streams::release_settings(VL_STREAM &stream)
{
  std::free(stream.row.row_ids);
  stream.row.row_ids = nullptr;
  stream.row.num_row_ids = 0;
  free_coordref(stream.output_coordref);
  if (stream.output_geogtran != nullptr)
    kp_geogtran_del(stream.output_geogtran);
  stream.output_geogtran = nullptr;
}

void streams::end_inflate(VL_STREAM &stream)
{
  if (stream.inflate_state != nullptr)
    VLS_inflate_end(stream.inflate_state);
  stream.inflate_state = nullptr;
}

// Parameter descriptions and value storage of a stream.
#include "streams/stream_parameters.h"

#include <cstdlib>
#include <cstring>

#include "core/stream_parameters.h"

namespace
{
constexpr VL_ERROR_CODE no_memory = -12;
constexpr VL_ERROR_CODE bad_argument = -66;
} // namespace

extern "C" void stream_release_parameters(Server_Stream *stream)
{
  Row_Pointers &row = stream->row;
  if (stream->dbms_stream != nullptr)
    DB_stream_set_parameter_info(stream->dbms_stream, 0, nullptr, nullptr);
  VLS_free_parameter_pointers(&row);
  std::free(row.param_defs);
  std::free(stream->param_pointers);
  row.param_defs = nullptr;
  row.num_params = 0;
  stream->param_pointers = nullptr;
}

extern "C" VL_ERROR_CODE stream_set_parameters(Server_Stream *stream, int16_t count,
                                               const VL_INPUT_DESC *descriptions)
{
  stream_release_parameters(stream);
  if (count < 0)
    return bad_argument;
  if (count == 0)
    return 0;
  Row_Pointers &row = stream->row;
  const size_t n = static_cast<size_t>(count);
  row.param_defs = static_cast<VL_INPUT_DESC *>(std::malloc(n * sizeof(VL_INPUT_DESC)));
  stream->param_pointers = static_cast<void **>(std::calloc(n, sizeof(void *)));
  if (row.param_defs == nullptr || stream->param_pointers == nullptr) {
    stream_release_parameters(stream);
    return no_memory;
  }
  std::memcpy(row.param_defs, descriptions, n * sizeof(VL_INPUT_DESC));
  row.num_params = count;
  if (const VL_ERROR_CODE status = VLS_allocate_parameter_pointers(&row); status != 0) {
    stream_release_parameters(stream);
    return status == -999 ? no_memory : bad_argument;
  }
  for (size_t i = 0; i < n; ++i)
    stream->param_pointers[i] = row.param_values[i].value;
  if (stream->dbms_stream != nullptr)
    DB_stream_set_parameter_info(stream->dbms_stream, count, row.param_defs,
                                 stream->param_pointers);
  return 0;
}

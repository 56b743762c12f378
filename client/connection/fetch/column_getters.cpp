// Reading the current row's values column by column: the common checks
// and the getters of the simple types.
#include "connection/fetch/fetch_steps.h"

#include "vlm_fetch_api.h"
#include "vlm_fetch_ops.h"
#include "vlm_request.h"
#include "vlm_wstring.h"

#include <cstring>

using namespace fetchsteps;

namespace
{

constexpr size_t uuid_length = 38;

// The text of a value, at most `size` characters and a NUL: a bound or
// fetched text never runs past what its column holds.
void copy_text(char *target, const char *source, int32_t size)
{
  const size_t room = size > 0 ? static_cast<size_t>(size) : 0;
  const size_t length = strnlen(source, room);
  std::memcpy(target, source, length);
  target[length] = '\0';
}

void copy_units(uint16_t *target, const uint16_t *source, int32_t size)
{
  int32_t i = 0;
  for (; i < size && source[i] != 0; ++i)
    target[i] = source[i];
  target[i] = 0;
}

// The frame of a getter: check, and on 0 copy the value.
template <typename Copy>
VL_ERROR_CODE get(VL_STREAM *stream, int16_t column, int32_t type, const void *output, Copy copy)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  const int32_t index = column - 1;
  const VL_ERROR_CODE status = VLS_stream_check_get_column(stream, index, type, output);
  if (status == 0)
    copy(stream->row.values[index], stream->row.columns[index].size);
  return VLS_stream_return(stream, status, 1);
}

template <typename T>
VL_ERROR_CODE get_plain(VL_STREAM *stream, int16_t column, int32_t type, T *output)
{
  return get(stream, column, type, output,
             [output](const void *value, int32_t) { std::memcpy(output, value, sizeof(T)); });
}

} // namespace

void fetchsteps::copy_simple(int32_t type, const void *value, int32_t size, void *target)
{
  switch (type) {
  case VL_INT16_TYPE:
    std::memcpy(target, value, sizeof(int16_t));
    break;
  case VL_INT32_TYPE:
    std::memcpy(target, value, sizeof(int32_t));
    break;
  case VL_FLOAT32_TYPE:
    std::memcpy(target, value, sizeof(float));
    break;
  case VL_FLOAT64_TYPE:
    std::memcpy(target, value, sizeof(double));
    break;
  case VL_INT64_TYPE:
    std::memcpy(target, value, sizeof(int64_t));
    break;
  case VL_DATE_TYPE:
    std::memcpy(target, value, sizeof(struct tm));
    break;
  case VL_STRING_TYPE:
    copy_text(static_cast<char *>(target), static_cast<const char *>(value), size);
    break;
  case VL_NSTRING_TYPE:
    copy_units(static_cast<uint16_t *>(target), static_cast<const uint16_t *>(value), size);
    break;
  case VL_UUID_TYPE:
    copy_text(static_cast<char *>(target), static_cast<const char *>(value),
              static_cast<int32_t>(uuid_length));
    break;
  default:
    break;
  }
}

extern "C" VL_ERROR_CODE VLS_stream_check_get_column(VL_STREAM *stream, int32_t index, int32_t type,
                                                     const void *output)
{
  VLS_clear_stream_error(stream);
  if (output == nullptr)
    return invalid_pointer;
  if (stream->state != VL_STREAM_STATE_FETCHING)
    return out_of_sequence;
  const Row_Pointers &row = stream->row;
  if (index < 0 || index >= row.num_columns || row.indicators == nullptr)
    return invalid_value;
  if (row.columns[index].vlm_type != type)
    return wrong_column_type;
  Column_Bind &bind = stream->bind_info[index];
  if (bind.kind == VL_COLUMN_BIND_BOUND)
    return bind_mismatch;
  if (bind.kind == VL_COLUMN_BIND_NONE)
    bind.kind = VL_COLUMN_BIND_CALL;
  return row.indicators[index] == VL_IND_NULL || row.values[index] == nullptr ? null_value : 0;
}

#define VLS_SIMPLE_GETTER(NAME, TYPE, CODE)                                                        \
  extern "C" VL_ERROR_CODE VL_stream_get_##NAME##_API(VL_STREAM *stream, int16_t column,           \
                                                      TYPE *output)                                \
  {                                                                                                \
    return get_plain(stream, column, CODE, output);                                                \
  }

VLS_SIMPLE_GETTER(smallint, int16_t, VL_INT16_TYPE)
VLS_SIMPLE_GETTER(integer, int32_t, VL_INT32_TYPE)
VLS_SIMPLE_GETTER(float, float, VL_FLOAT32_TYPE)
VLS_SIMPLE_GETTER(double, double, VL_FLOAT64_TYPE)
VLS_SIMPLE_GETTER(int64, int64_t, VL_INT64_TYPE)
VLS_SIMPLE_GETTER(date, struct tm, VL_DATE_TYPE)

#undef VLS_SIMPLE_GETTER

extern "C" VL_ERROR_CODE VL_stream_get_string_API(VL_STREAM *stream, int16_t column, char *char_val)
{
  return get(stream, column, VL_STRING_TYPE, char_val,
             [char_val](const void *value, int32_t size) {
               copy_simple(VL_STRING_TYPE, value, size, char_val);
             });
}

extern "C" VL_ERROR_CODE VL_stream_get_nstring_API(VL_STREAM *stream, int16_t column,
                                                   uint16_t *wchar_val)
{
  return get(stream, column, VL_NSTRING_TYPE, wchar_val,
             [wchar_val](const void *value, int32_t size) {
               copy_simple(VL_NSTRING_TYPE, value, size, wchar_val);
             });
}

extern "C" VL_ERROR_CODE VL_stream_get_uuid_API(VL_STREAM *stream, int16_t column, char *uuid_val)
{
  return get(stream, column, VL_UUID_TYPE, uuid_val, [uuid_val](const void *value, int32_t size) {
    copy_simple(VL_UUID_TYPE, value, size, uuid_val);
  });
}

// Checks and steps that the set-ups of row writes and the one-request
// row operations share.
#ifndef VLM_CONNECTION_WRITE_CHECKS_H
#define VLM_CONNECTION_WRITE_CHECKS_H

#include "vlm_channel_values.h"
#include "vlm_error.h"
#include "vlm_file_stream.h"
#include "vlm_request.h"
#include "vlm_stream.h"

#include <string.h>

namespace writechecks
{

inline constexpr VL_ERROR_CODE network_error = -10;
inline constexpr VL_ERROR_CODE out_of_memory = -13;
inline constexpr VL_ERROR_CODE stream_in_progress = -52;
inline constexpr VL_ERROR_CODE null_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;
inline constexpr VL_ERROR_CODE unsupported = -88;
inline constexpr int32_t release_90 = 90000;

// Longest table name of every operation but the insert and the update by
// where clause.
inline constexpr size_t row_table_max = 226;

// A stream carries one operation at a time.
inline VL_ERROR_CODE check_state(const VL_STREAM &stream)
{
  return stream.state > VL_STREAM_STATE_FRESH ? stream_in_progress : 0;
}

inline VL_ERROR_CODE check_row_table(const char *table)
{
  if (table == nullptr)
    return null_pointer;
  return table[0] == '\0' || strnlen(table, row_table_max + 1) > row_table_max ? invalid_value : 0;
}

inline VL_ERROR_CODE read_status(CHANLSYS *channel)
{
  VL_ERROR_CODE status = 0;
  return CH_read_long(channel, &status) == 0 ? status : network_error;
}

// The operations whose columns take values from setters (and, with
// `plugin_calls`, binds: a plug-in call whose input is not a query).
inline VL_ERROR_CODE check_value_operation(const VL_STREAM &stream, bool plugin_calls)
{
  constexpr VL_ERROR_CODE out_of_sequence = -113;
  constexpr VL_ERROR_CODE invalid_operation = -128;
  if (stream.state != VL_STREAM_STATE_SET_UP && stream.state != VL_STREAM_STATE_EXECUTED)
    return out_of_sequence;
  switch (stream.operation) {
  case VL_STREAM_OP_INSERT:
    return 0;
  case VL_STREAM_OP_UPDATE_WHERE:
  case VL_STREAM_OP_UPDATE_BY_ID:
  case VL_STREAM_OP_SET_ROW:
    break;
  case VL_STREAM_OP_PLUGIN_CALL:
    if (plugin_calls && stream.ssa_input_from_query == 0)
      break;
    return invalid_operation;
  default:
    return invalid_operation;
  }
  // A stream writing an export file only inserts.
  return VLS_stream_is_external_file(&stream) != 0 ? invalid_operation : 0;
}

// The road of a stream request: the handle check, the stream's error
// cleared, the operation, the stream's return.
template <typename Operation> VL_ERROR_CODE on_stream(VL_STREAM *stream, Operation operation)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, operation(*stream), 1);
}

} // namespace writechecks

#endif

// What the query requests of a stream share: status codes, the peer
// release, the checks of a query's columns and construct, and the wire
// status of a failed transfer.
#ifndef VLM_CONNECTION_QUERY_STEPS_H
#define VLM_CONNECTION_QUERY_STEPS_H

#include "vlm_error.h"
#include "vlm_query_records.h"
#include "vlm_stream.h"

namespace querysteps
{

inline constexpr VL_ERROR_CODE operation_failed = -1;
inline constexpr VL_ERROR_CODE network_error = -10;
inline constexpr VL_ERROR_CODE out_of_memory = -13;
inline constexpr VL_ERROR_CODE stream_in_progress = -52;
inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;
inline constexpr VL_ERROR_CODE not_supported = -88;
inline constexpr VL_ERROR_CODE stream_not_found = -107;
inline constexpr VL_ERROR_CODE not_a_select = -112;
inline constexpr VL_ERROR_CODE out_of_sequence = -113;
inline constexpr VL_ERROR_CODE invalid_operation = -128;

// Peer releases at which wire forms and requests change.
inline constexpr int32_t release_with_query_info = 81000;
inline constexpr int32_t release_90 = 90000;

inline int32_t peer_release(const VL_STREAM &stream)
{
  return stream.connection->release.release;
}

// A channel status after the command code: -999 is memory, any other
// failure the link.
inline VL_ERROR_CODE wire_status(int status)
{
  if (status == 0)
    return 0;
  return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : network_error;
}

// The checks of a query's columns and construct and of the stream's
// state, in the order a query makes them: -66 too for a name longer than
// the request's form carries to the stream's worker.
VL_ERROR_CODE check_query(const VL_STREAM &stream, int16_t num_attributes, char *const *columns,
                          const VL_SQL_CONSTRUCT *construct);

// Request 53's or 56's query after the stream id (and log file name):
// from release 90000 one query-info record with the stream's dynamic
// binds, before it the column count, the names and the construct.
VL_ERROR_CODE write_query(VL_STREAM &stream, int16_t num_attributes, char **columns,
                          const VL_SQL_CONSTRUCT *construct);

} // namespace querysteps

#endif

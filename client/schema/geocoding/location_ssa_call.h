// One call of the worker's geocoding plug-in ("geocodeext", request 126):
// the function code and the locator's property string go first, then the
// caller's arguments.
#ifndef VLM_SCHEMA_GEOCODING_LOCATION_SSA_CALL_H
#define VLM_SCHEMA_GEOCODING_LOCATION_SSA_CALL_H

#include "vlm_connection.h"
#include "vlm_query_records.h"
#include "vlm_stream.h"
#include "vlm_table_records.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace location_ssa
{

// The plug-in's function codes.
inline constexpr int32_t single_locate = 1;
inline constexpr int32_t locate_table = 2;
inline constexpr int32_t describe_inputs = 3;
inline constexpr int32_t describe_shape = 4;
inline constexpr int32_t locator_manager = 5;

inline constexpr VL_ERROR_CODE cannot_validate = -271;
inline constexpr VL_ERROR_CODE property_too_long = -367;
// Argument kinds are column types 1 (16-bit) to 5 (text).
inline constexpr int32_t last_kind = 5;
inline constexpr size_t most_pairs = 31;

// The locator's pairs as name=LL"value"; with LL the value's length in two
// upper-case hexadecimal digits; -367 for a value longer than 255 bytes.
VL_ERROR_CODE property_string(const VL_LOCATORINFO &locator, std::string *text);

// Calls the plug-in on *stream (a new stream on the connection, handed
// back, when it is NULL) and executes it when `execute`. -65 for a NULL
// `stream`; the handle and locator checks' own statuses; -271 for a
// failed call, the plug-in's message kept in the connection's error record
// (a stream this call made is freed then).
VL_ERROR_CODE call(VL_CONNECTION *connection, VL_LOCATORINFO *locator, VL_STREAM **stream,
                   bool execute, int32_t function_code, int32_t arg_count,
                   const VL_INPUT_DESC *kinds, void *const *values);

// -271 with the stream's error (an empty one for a NULL stream) as the
// connection's, after a failure that followed a call.
VL_ERROR_CODE failed_after_call(VL_CONNECTION *connection, VL_STREAM *stream);

// Arguments as kinds and pointers: a text is measured, any other kind has
// length 0. -66 without a call for a kind outside 1..5 or more than 31.
using Arguments = std::vector<std::pair<int32_t, void *>>;
VL_ERROR_CODE call_with(VL_CONNECTION *connection, VL_LOCATORINFO *locator, VL_STREAM **stream,
                        bool execute, int32_t function_code, const Arguments &arguments);

} // namespace location_ssa

#endif

// The typed input values of a plug-in call as they travel in request 126.
#ifndef VLM_CONNECTION_SSA_INPUTS_H
#define VLM_CONNECTION_SSA_INPUTS_H

#include "vlm_channel.h"
#include "vlm_error.h"
#include "vlm_query_records.h"

namespace ssainputs
{

// Input types 1 (smallint) to 8 (shape).
inline constexpr int32_t first_type = 1;
inline constexpr int32_t last_type = 8;
inline constexpr int32_t shape_type = 8;

// Writes input `value` of type `type`; a shape's compressed form goes
// after the compression result and the worker's answer. 0; -10; -13; the
// worker's answer or the failure of the shape's copy or the BLOB writer.
VL_ERROR_CODE write_value(CHANLSYS *channel, int32_t type, void *value);

} // namespace ssainputs

#endif

// The lengths that the well-known binary and stored binary forms of one
// shape declare through their counts, found by walking their headers with
// every count checked against the bytes available before it is used.
#ifndef VLM_SCHEMA_SHAPES_FORM_LENGTHS_H
#define VLM_SCHEMA_SHAPES_FORM_LENGTHS_H

#include "gk_types.h"
#include "vlm_shape.h"

#include <cstdint>

namespace vls::shapes
{

// The bytes of the form at `bytes` that the walk covered (never above
// `available`): all the counts declare on success; on a wrong byte order
// (-2040), an unknown type (-2041) or bytes short of a count (-2039), those
// up to the fault, so that the geometry library, reading no further, finds
// the same fault and answers with its own status. A NULL buffer is 0
// bytes.
GK_ERROR_CODE wkb_length(const uint8_t *bytes, int64_t available, int32_t *length);
GK_ERROR_CODE binary_length(const uint8_t *bytes, int64_t available, int32_t *length);

// The most a caller's buffer is taken to hold when no length comes with it.
constexpr int64_t unbounded_form = INT32_MAX;

// Reads the form of `available` bytes into the shape; new geometry, so its
// annotation and CAD data go on success.
VL_ERROR_CODE shape_from_wkb(const uint8_t *bytes, int64_t available, VL_SHAPE *shape);
VL_ERROR_CODE shape_from_binary(const uint8_t *bytes, int64_t available, VL_SHAPE *shape);

} // namespace vls::shapes

// Bytes a trace may show of a form handed to a reader: what its counts
// declare, or its header when they cannot be walked.
int32_t VLS_shape_wkb_trace_length(const char *bytes);
int32_t VLS_shape_binary_trace_length(const char *bytes);

#endif

// Status codes and small helpers of the fetch operations.
#ifndef VLM_CONNECTION_FETCH_STEPS_H
#define VLM_CONNECTION_FETCH_STEPS_H

#include "vlm_error.h"
#include "vlm_stream.h"

namespace fetchsteps
{

inline constexpr VL_ERROR_CODE finished = -4;
inline constexpr VL_ERROR_CODE network_error = -10;
inline constexpr VL_ERROR_CODE out_of_memory = -13;
inline constexpr VL_ERROR_CODE invalid_shape = -27;
inline constexpr VL_ERROR_CODE bind_mismatch = -32;
inline constexpr VL_ERROR_CODE stream_in_progress = -52;
inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;
inline constexpr VL_ERROR_CODE stream_not_found = -107;
inline constexpr VL_ERROR_CODE not_a_select = -112;
inline constexpr VL_ERROR_CODE out_of_sequence = -113;
inline constexpr VL_ERROR_CODE wrong_column_type = -114;
inline constexpr VL_ERROR_CODE invalid_operation = -128;
inline constexpr VL_ERROR_CODE no_masks = -130;
inline constexpr VL_ERROR_CODE invalid_shape_handle = -134;
inline constexpr VL_ERROR_CODE null_value = -1004;

// The row indicator of a large object a getter has taken in this row.
inline constexpr int16_t lob_taken = 4;

inline constexpr int32_t release_90 = 90000;

inline VL_ERROR_CODE client_status(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : status;
}

// Rows of plug-in calls and plug-in filters carry a header per shape
// column.
inline bool has_row_headers(const VL_STREAM &stream)
{
  return stream.operation == VL_STREAM_OP_PLUGIN_CALL || stream.ssa_filter_set != 0;
}

// Annotation and CAD records on a shape value as its layer's (or row's)
// flags say: new annotation, CAD data made or dropped.
VL_ERROR_CODE prepare_shape_value(VL_SHAPE *value, int32_t flags, bool drop_cad);

// The decoded (and, with an output coordinate reference, projected) shape
// of column `index` into `target`.
VL_ERROR_CODE shape_into(VL_STREAM &stream, int32_t index, VL_SHAPE *target);

// Copies a value of a simple type (numbers, date, string, nstring, uuid)
// as a getter or a bound variable receives it: texts at most `size`
// characters (38 for a UUID) and their terminator.
void copy_simple(int32_t type, const void *value, int32_t size, void *target);

} // namespace fetchsteps

#endif

// Result values written into the worker's row buffers, which hold the
// described column's size: a text of `size` characters and its NUL, a
// shape record, or a number of its type.
#ifndef LOCATION_SSA_SINGLE_WORKER_VALUES_H
#define LOCATION_SSA_SINGLE_WORKER_VALUES_H

#include "vlm_shape_api.h"
#include "vlm_table_records.h"

#include <stdint.h>

namespace ssa
{

// 1 for the types whose values the plug-in copies between the worker's
// buffers and rows: integers, reals, texts, dates and shapes; 0 for large
// objects, rasters, XML and the others.
bool is_plain_value_type(int32_t type);

// Copies `value` of the column's type into `target`: 0; -53 for a type
// that has no fixed buffer here (shapes go through copy_shape); -65 for a
// missing target.
int32_t copy_to_worker(const VL_COLUMN_DEF &column, const void *value, void *target);
// The worker's shape becomes a copy of `shape`.
int32_t copy_shape(const VL_SHAPE *shape, void *target);

} // namespace ssa

#endif

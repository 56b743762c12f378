#include "rows/state_updates/row_id_value.h"

#include "vlm_row.h"

int32_t db_row_id_of_value(int32_t type, const void *value, int32_t otherwise)
{
  switch (type) {
  case VL_COLUMN_INT16:
    return *static_cast<const int16_t *>(value);
  case VL_COLUMN_INT32:
    return *static_cast<const int32_t *>(value);
  case VL_COLUMN_FLOAT32:
    return static_cast<int32_t>(*static_cast<const float *>(value));
  case VL_COLUMN_FLOAT64:
    return static_cast<int32_t>(*static_cast<const double *>(value));
  case VL_COLUMN_INT64:
    return static_cast<int32_t>(*static_cast<const int64_t *>(value) & 0xffffffff);
  default:
    return otherwise;
  }
}

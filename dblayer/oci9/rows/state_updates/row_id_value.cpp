#include "rows/state_updates/row_id_value.h"

#include "vlm_row.h"

int32_t db_row_id_of_value(int32_t type, const void *value, int32_t otherwise)
{
  switch (type) {
  case VL_INT16_TYPE:
    return *static_cast<const int16_t *>(value);
  case VL_INT32_TYPE:
    return *static_cast<const int32_t *>(value);
  case VL_FLOAT32_TYPE:
    return static_cast<int32_t>(*static_cast<const float *>(value));
  case VL_FLOAT64_TYPE:
    return static_cast<int32_t>(*static_cast<const double *>(value));
  case VL_INT64_TYPE:
    return static_cast<int32_t>(*static_cast<const int64_t *>(value) & 0xffffffff);
  default:
    return otherwise;
  }
}

// Writing result values into the worker's row buffers.
#include "single/worker_values.h"

#include <cstring>
#include <ctime>

namespace
{

constexpr int32_t kInt16 = 1, kInt32 = 2, kFloat32 = 3, kFloat64 = 4, kString = 5, kDate = 7,
                  kInt64 = 11;

} // namespace

namespace ssa
{

bool is_plain_value_type(int32_t type)
{
  switch (type) {
  case kInt16:
  case kInt32:
  case kFloat32:
  case kFloat64:
  case kString:
  case kDate:
  case kInt64:
  case 8:
    return true;
  default:
    return false;
  }
}

int32_t copy_to_worker(const VL_COLUMN_DEF &column, const void *value, void *target)
{
  if (target == nullptr || value == nullptr)
    return -65;
  size_t bytes = 0;
  switch (column.vlm_type) {
  case kInt16:
    bytes = sizeof(int16_t);
    break;
  case kInt32:
  case kFloat32:
    bytes = 4;
    break;
  case kFloat64:
  case kInt64:
    bytes = 8;
    break;
  case kDate:
    bytes = sizeof(struct tm);
    break;
  case kString: {
    const size_t most = column.size > 0 ? static_cast<size_t>(column.size) : 0;
    const size_t length = strnlen(static_cast<const char *>(value), most);
    memcpy(target, value, length);
    static_cast<char *>(target)[length] = '\0';
    return 0;
  }
  default:
    return -53;
  }
  memcpy(target, value, bytes);
  return 0;
}

int32_t copy_shape(const VL_SHAPE *shape, void *target)
{
  if (shape == nullptr || target == nullptr)
    return -65;
  return VL_shape_duplicate(shape, static_cast<VL_SHAPE *>(target));
}

} // namespace ssa

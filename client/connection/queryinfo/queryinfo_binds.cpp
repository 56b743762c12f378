// Dynamic binds: the parameter markers of a query information record's
// where clause, bound to the caller's values.
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_queryinfo_api.h"
#include "vlm_row.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE invalid_type = -53;

bool bindable(int32_t type)
{
  switch (type) {
  case VL_BLOB_TYPE:
  case VL_SHAPE_TYPE:
  case VL_RASTER_TYPE:
  case VL_XML_TYPE:
  case VL_CLOB_TYPE:
  case VL_NCLOB_TYPE:
    return false;
  default:
    return true;
  }
}

// Grows `array` from `old_count` to `count` entries, the new ones zero.
template <typename T> bool grow_zeroed(T *&array, int16_t old_count, int16_t count)
{
  void *grown = std::realloc(array, sizeof(T) * static_cast<size_t>(count));
  if (grown == nullptr)
    return false;
  array = static_cast<T *>(grown);
  std::memset(array + old_count, 0, sizeof(T) * static_cast<size_t>(count - old_count));
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE VL_queryinfo_set_dynamic_bind_API(VL_QUERYINFO *query_info,
                                                           int16_t position, int32_t vlm_type,
                                                           int32_t length, void *data,
                                                           int16_t *indicator)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  if (position < 1)
    return queryinfo::invalid_value;
  if (indicator == nullptr)
    return queryinfo::invalid_pointer;
  if (!bindable(vlm_type))
    return invalid_type;
  VL_QUERYINFO &info = *query_info;
  const int16_t count = info.num_params > 0 ? info.num_params : 0;
  if (position > count) {
    if (!grow_zeroed(info.param_descs, count, position) ||
        !grow_zeroed(info.param_values, count, position))
      return queryinfo::no_memory;
    info.num_params = position;
  }
  info.param_descs[position - 1] = {vlm_type, length};
  info.param_values[position - 1] = {data, indicator};
  return 0;
}

// Checks shared by the shape and coordinate-reference handle operations.
#ifndef LE_PACKAGES_HANDLE_CHECKS_H
#define LE_PACKAGES_HANDLE_CHECKS_H

#include "le_shape.h"

#include "le_trace.h"

#include <initializer_list>

namespace le
{

constexpr const char *PACKAGES_LABEL = "ssa/location/LocationEngine/ServicePackages";

// -66 for a null handle, LE_PACKAGE_NOT_CONNECTED for one without a
// package, -1 when the handles have different packages.
template <typename Handle> int32_t check_handles(std::initializer_list<const Handle *> handles)
{
  const Handle *first = *handles.begin();
  for (const Handle *handle : handles) {
    if (handle == nullptr)
      return trace_failed_check(PACKAGES_LABEL, __LINE__, "handle", -66);
    if (handle->pkg == nullptr)
      return trace_failed_check(PACKAGES_LABEL, __LINE__, "handle->pkg", LE_PACKAGE_NOT_CONNECTED);
    if (handle->pkg != first->pkg)
      return trace_failed_check(PACKAGES_LABEL, __LINE__, "src->pkg == dst->pkg", -1);
  }
  return 0;
}

inline int32_t check_handles(std::initializer_list<const LE_SHAPE *> handles)
{
  return check_handles<LE_SHAPE>(handles);
}
inline int32_t check_handles(std::initializer_list<const LE_COORDREF *> handles)
{
  return check_handles<LE_COORDREF>(handles);
}

template <typename Handle> auto native(Handle *handle)
{
  return handle->handle;
}

inline VL_COORDREF *native_or_null(const LE_COORDREF *coordref)
{
  return coordref != nullptr ? coordref->handle : nullptr;
}

} // namespace le

#endif

// Client shape arrays made from the geometry library's arrays: one block of
// records behind an array of pointers, as VL_shape_free_array takes them.
#include "gk_coordref.h"
#include "gk_shape.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_shape_api.h"
#include "vlm_shape_relate_api.h"

#include <cstdlib>
#include <cstring>

namespace
{

using namespace vls::shapes;

// A copy of `count` values of `size` bytes, or null for none; false when
// the copy cannot be made.
template <typename T> bool copy_values(const T *source, int32_t count, T *&target)
{
  target = nullptr;
  if (source == nullptr || count < 1)
    return true;
  target = static_cast<T *>(std::malloc(sizeof(T) * static_cast<size_t>(count)));
  if (target == nullptr)
    return false;
  std::memcpy(target, source, sizeof(T) * static_cast<size_t>(count));
  return true;
}

// Record `target` (zeroed) as a copy of the library's shape.
VL_ERROR_CODE copy_shape(const GkShape &source, VL_SHAPE &target)
{
  GkShape &g = target.geometry;
  std::memcpy(&g, &source, sizeof(GkShape));
  g.points = nullptr;
  g.zValues = nullptr;
  g.mValues = nullptr;
  g.coordRef = nullptr;
  if (source.capacity > 0 && (!copy_values(source.points, source.capacity, g.points) ||
                              !copy_values(source.zValues, source.capacity, g.zValues) ||
                              !copy_values(source.mValues, source.capacity, g.mValues)))
    return no_memory;
  if (const GK_ERROR_CODE status = GkCoordRefCreate(&g.coordRef); status != GK_SUCCESS)
    return mapped(status);
  return mapped(GkCoordRefDuplicate(source.coordRef, g.coordRef));
}

} // namespace

extern "C" VL_ERROR_CODE VLS_shape_array_from_geometry(int32_t count, GkShape **library_array,
                                                       VL_SHAPE ***out)
{
  *out = nullptr;
  if (count < 1) {
    std::free(library_array); // holds no shapes
    return 0;
  }
  auto **pointers = static_cast<VL_SHAPE **>(std::calloc(static_cast<size_t>(count), sizeof(VL_SHAPE *)));
  auto *block = static_cast<VL_SHAPE *>(std::calloc(static_cast<size_t>(count), sizeof(VL_SHAPE)));
  VL_ERROR_CODE status = pointers != nullptr && block != nullptr ? 0 : no_memory;
  if (status == 0) {
    for (int32_t i = 0; i < count; ++i)
      pointers[i] = &block[i];
    for (int32_t i = 0; i < count && status == 0; ++i)
      status = copy_shape(*library_array[i], block[i]);
  }
  GkShapeFreeArray(count, library_array);
  if (status != 0) {
    // Records after a failing one stay zeroed; the free takes them as they are.
    if (pointers != nullptr && block != nullptr)
      VL_shape_free_array_API(count, pointers);
    else {
      std::free(pointers);
      std::free(block);
    }
    return status;
  }
  *out = pointers;
  return 0;
}

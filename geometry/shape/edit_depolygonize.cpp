// Opening a one-ring area into a simple line.
#include <algorithm>
#include <vector>

#include "shape/gks_edit_frame.h"

namespace {

// Moves the entries order[0..] of each value array to the front, in that order.
template <typename T> void reorder(T *values, const std::vector<int32_t> &order)
{
  if (values == nullptr)
    return;
  std::vector<T> picked;
  picked.reserve(order.size());
  for (int32_t i : order)
    picked.push_back(values[i]);
  std::copy(picked.begin(), picked.end(), values);
}

} // namespace

extern "C" GK_ERROR_CODE GksShapeDepolygonize(GkShape *shape, const GkSysPoint3M *first,
                                              const GkSysPoint3M *second)
{
  if (shape == nullptr || first == nullptr || second == nullptr)
    return GK_NULL_ARGUMENT;
  const int32_t n = shape->numPoints;
  if (shape->kind != GK_SHAPE_AREA || n < 2 || shape->points[0].x != shape->points[n - 1].x ||
      shape->points[0].y != shape->points[n - 1].y)
    return GK_INVALID_KIND;
  int32_t posFirst = 0, posSecond = 0;
  if (GksShapeMatchPath(shape, 0, n - 1, first, nullptr, second, 0, &posFirst, &posSecond) == 0)
    return GK_PATH_NOT_FOUND;
  const int32_t earlier = std::min(posFirst, posSecond);
  const int32_t later = std::max(posFirst, posSecond);

  return gkedit::edit(shape, [&]() -> GK_ERROR_CODE {
    // From the later entry around the ring (whose last entry repeats its
    // first) back to the earlier one.
    std::vector<int32_t> order;
    for (int32_t i = later; i < n - 1; ++i)
      order.push_back(i);
    for (int32_t i = 0; i <= earlier; ++i)
      order.push_back(i);
    reorder(shape->points, order);
    reorder(shape->zValues, order);
    reorder(shape->mValues, order);
    shape->numPoints = static_cast<int32_t>(order.size());
    shape->kind = GK_SHAPE_SIMPLE_LINE;
    return GK_SUCCESS;
  });
}

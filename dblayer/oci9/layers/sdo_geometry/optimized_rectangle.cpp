// An exported area as an optimized rectangle clamped to the geodetic range.
#include <algorithm>
#include <new>

#include "layers/sdo_geometry/sdo_export.h"

namespace
{

// The rectangle lies wholly beyond one edge of (-180, -90, 180, 90).
bool outside_geodetic_extent(double x1, double y1, double x3, double y3)
{
  const bool beyond_x = (x1 >= 180 && x3 > 180) || (x1 < -180 && x3 <= -180);
  const bool within_x = x1 >= -180 && x3 <= 180;
  return (beyond_x && y1 >= -90 && y3 <= 90) || (within_x && y1 < -90 && y3 <= -90) ||
         (within_x && y1 >= 90 && y3 > 90);
}

sdoGEOMETRY *rectangle_of(const sdoGEOMETRY *area, int32_t *status)
{
  const auto dimension = static_cast<int32_t>(area->gtype / 1000);
  if (dimension < 2 || area->ordinate_count < 3 * dimension) {
    *status = SDO_INVALID_SHAPE;
    return nullptr;
  }
  // The first and third points, as lower-left and upper-right corners.
  const double *first = area->ordinates, *third = area->ordinates + 2 * dimension;
  const double x1 = std::min(first[0], third[0]), y1 = std::min(first[1], third[1]);
  const double x3 = std::max(first[0], third[0]), y3 = std::max(first[1], third[1]);
  *status = outside_geodetic_extent(x1, y1, x3, y3) ? SDO_OUTSIDE_GEODETIC_EXTENT : 0;

  std::vector<double> ordinates(first, first + dimension);
  ordinates.insert(ordinates.end(), third, third + dimension);
  ordinates[0] = std::max(x1, -180.0);
  ordinates[1] = std::max(y1, -90.0);
  ordinates[static_cast<size_t>(dimension)] = std::min(x3, 180.0);
  ordinates[static_cast<size_t>(dimension) + 1] = std::min(y3, 90.0);
  sdoGEOMETRY *rectangle = sdo::make_record(area->gtype, {{1, SDO_ETYPE_EXTERIOR, SDO_RECTANGLE}},
                                            ordinates, std::vector<int32_t>{});
  if (rectangle == nullptr) {
    *status = SDO_OUT_OF_MEMORY;
    return nullptr;
  }
  rectangle->srid = area->srid;
  rectangle->has_m = area->has_m;
  rectangle->has_z = area->has_z;
  rectangle->has_ids = area->has_ids;
  rectangle->point_x = area->point_x;
  rectangle->point_y = area->point_y;
  rectangle->point_z = area->point_z;
  rectangle->point_m = area->point_m;
  rectangle->point_id = area->point_id;
  return rectangle;
}

} // namespace

extern "C" sdoGEOMETRY *ExportToOptRec(sdoGEOMETRY *area, int32_t *status)
{
  sdoGEOMETRY *rectangle = nullptr;
  try {
    rectangle = rectangle_of(area, status);
  } catch (const std::bad_alloc &) {
    *status = SDO_OUT_OF_MEMORY;
  }
  sdoGEOMETRY_Free(area);
  return rectangle;
}

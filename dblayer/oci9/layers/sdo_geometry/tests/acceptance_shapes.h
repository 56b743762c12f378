// Shape buffers of every kind with the geometry each exports to, for the
// export tests and the seeds of the conversion's fuzz targets.
#pragma once

#include <string>
#include <vector>

#include "gk_binary.h"
#include "layers/sdo_geometry/ovra_arc.h"
#include "layers/sdo_geometry/sdo_geometry.h"
#include "shape_buffer_builder.h"

namespace sdo_test
{

struct AcceptanceShape {
  std::string name;
  Bytes buffer;
  bool layer_z;
  bool layer_m;
  bool rectangle;
  int32_t status; // of the export
  uint32_t gtype;
  std::vector<sdoTRIPLET> elements;
  std::vector<double> ordinates;
};

// A clockwise square (the shape buffer's exterior orientation) from (x, y)
// with sides of `size`, and the same ring counter-clockwise as exported.
inline std::vector<double> clockwise_square(double x, double y, double size)
{
  return {x, y, x, y + size, x + size, y + size, x + size, y, x, y};
}
inline std::vector<double> counter_clockwise_square(double x, double y, double size)
{
  return {x, y, x + size, y, x + size, y + size, x, y + size, x, y};
}

inline std::vector<double> joined(std::vector<double> a, const std::vector<double> &b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::vector<AcceptanceShape> acceptance_shapes()
{
  constexpr int32_t kArc = OVRA_ARC_NOT_FULL_CIRCLE; // clockwise, not a full circle
  constexpr int32_t kCircle = 0;                     // clockwise full circle
  const int32_t curved_line = GK_BINARY_GENERAL_LINE, curved_area = GK_BINARY_GENERAL_AREA;
  const std::vector<double> hole_ccw{1, 1, 2, 1, 2, 2, 1, 2, 1, 1};
  const std::vector<double> hole_cw{1, 1, 1, 2, 2, 2, 2, 1, 1, 1};
  return {
      {"nil", {0, 0, 0, 0}, false, false, false, 0, 2000, {}, {}},
      {"nil-in-zm-layer", {0, 0, 0, 0}, true, true, false, 0, 4000, {}, {}},
      {"point",
       point_buffer(GK_BINARY_POINT, {3, 4}),
       false,
       false,
       false,
       0,
       2001,
       {{1, 1, 1}},
       {3, 4}},
      {"point-2d-in-z-layer",
       point_buffer(GK_BINARY_POINT, {3, 4}),
       true,
       false,
       false,
       0,
       3001,
       {{1, 1, 1}},
       {3, 4, 0}},
      {"point-zm",
       point_buffer(GK_BINARY_POINT_ZM, {3, 4, 5, 6}),
       false,
       false,
       false,
       0,
       4001,
       {{1, 1, 1}},
       {3, 4, 5, 6}},
      {"multipoint-z",
       multipoint_buffer(GK_BINARY_MULTIPOINT_Z, {0, 0, 1, 1, 2, 0}, {7, 8, 9}),
       true,
       false,
       false,
       0,
       3005,
       {{1, 1, 3}},
       {0, 0, 7, 1, 1, 8, 2, 0, 9}},
      {"line",
       parts_buffer({GK_BINARY_LINE, {0}, {0, 0, 1, 1, 2, 0}}),
       false,
       false,
       false,
       0,
       2002,
       {{1, 2, 1}},
       {0, 0, 1, 1, 2, 0}},
      {"two-part-line",
       parts_buffer({GK_BINARY_LINE, {0, 2}, {0, 0, 1, 1, 5, 5, 6, 6}}),
       false,
       false,
       false,
       0,
       2006,
       {{1, 2, 1}, {5, 2, 1}},
       {0, 0, 1, 1, 5, 5, 6, 6}},
      {"line-zm",
       parts_buffer({GK_BINARY_LINE_ZM, {0}, {0, 0, 1, 0}, {1, 2}, {10, 20}}),
       true,
       true,
       false,
       0,
       4002,
       {{1, 2, 1}},
       {0, 0, 1, 10, 1, 0, 2, 20}},
      {"line-m-in-z-layer",
       parts_buffer({GK_BINARY_LINE_M, {0}, {0, 0, 1, 0}, {}, {5, 6}}),
       true,
       false,
       false,
       0,
       3002,
       {{1, 2, 1}},
       {0, 0, 0, 1, 0, 0}},
      {"area",
       parts_buffer({GK_BINARY_AREA, {0}, clockwise_square(0, 0, 4)}),
       false,
       false,
       false,
       0,
       2003,
       {{1, 1003, 1}},
       counter_clockwise_square(0, 0, 4)},
      {"area-with-hole",
       parts_buffer({GK_BINARY_AREA, {0, 5}, joined(clockwise_square(0, 0, 4), hole_ccw)}),
       false,
       false,
       false,
       0,
       2007,
       {{1, 1003, 1}, {11, 2003, 1}},
       joined(counter_clockwise_square(0, 0, 4), hole_cw)},
      {"two-areas",
       parts_buffer(
           {GK_BINARY_AREA, {0, 5}, joined(clockwise_square(0, 0, 1), clockwise_square(5, 5, 1))}),
       false,
       false,
       false,
       0,
       2007,
       {{1, 1003, 1}, {11, 1003, 1}},
       joined(counter_clockwise_square(0, 0, 1), counter_clockwise_square(5, 5, 1))},
      {"line-with-arc",
       parts_buffer({curved_line, {0}, {0, 0, 2, 0, 4, 0, 6, 0}, {}, {}, {}, {{1, 3, 0, kArc}}}),
       false,
       false,
       false,
       0,
       2002,
       {{1, 4, 3}, {1, 2, 1}, {3, 2, 2}, {7, 2, 1}},
       {0, 0, 2, 0, 3, 1, 4, 0, 6, 0}},
      {"circle",
       parts_buffer({curved_area, {0}, {5, 0, 5, 0}, {}, {}, {}, {{0, 3, 0, kCircle}}}),
       false,
       false,
       false,
       0,
       2003,
       {{1, 1003, 4}},
       {5, 0, 3, -2, 1, 0}},
      {"full-circle-line",
       parts_buffer({curved_line, {0}, {5, 0, 5, 0}, {}, {}, {}, {{0, 3, 0, kCircle}}}),
       false,
       false,
       false,
       0,
       2002,
       {{1, 2, 2}},
       {5, 0, 3, -2, 1, 0, 3, 2, 5, 0}},
      {"compound-ring",
       parts_buffer({curved_area, {0}, clockwise_square(0, 0, 2), {}, {}, {}, {{3, 1, 0, kArc}}}),
       false,
       false,
       false,
       0,
       2003,
       {{1, 1005, 2}, {1, 2, 1}, {7, 2, 2}},
       {0, 0, 0, 2, 2, 2, 2, 0, 1, -1, 0, 0}},
      {"window-west-of-range",
       parts_buffer({GK_BINARY_AREA, {0}, {-200, 10, -200, 20, -190, 20, -190, 10, -200, 10}}),
       false,
       false,
       true,
       SDO_OUTSIDE_GEODETIC_EXTENT,
       2003,
       {{1, 1003, 3}},
       {-180, 10, -190, 20}},
      {"window-across-range",
       parts_buffer({GK_BINARY_AREA, {0}, {-170, -95, -170, 95, 170, 95, 170, -95, -170, -95}}),
       false,
       false,
       true,
       0,
       2003,
       {{1, 1003, 3}},
       {-170, -90, 170, 90}},
  };
}

} // namespace sdo_test

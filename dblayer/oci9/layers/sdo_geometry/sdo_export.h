// Shape buffers into geometry records (sdo_geometry.h). Hidden from the
// library's exported symbols.
#pragma once

#include <stdint.h>

#include <vector>

#include "layers/sdo_geometry/sdo_geometry.h"
#include "layers/sdo_geometry/shape_buffer.h"

#pragma GCC visibility push(hidden)

extern "C" {

// The geometry of a shape buffer of `size` bytes, in a layer with or
// without z values and measures; null with *status -199 for a type code of
// no shape family, -27 for a record whose counts do not fit its bytes, -12
// when memory runs out. With `rectangle` set an area becomes its optimized
// rectangle (ExportToOptRec), returned with *status 0 or -369.
sdoGEOMETRY *ExportToSDOGeometry(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                                 int32_t layer_has_m, int32_t rectangle, int32_t *status);

// The exporters of each family; the same arguments and results. A nil
// shape has no elements and no ordinates.
sdoGEOMETRY *ExportToNil(int32_t layer_has_z, int32_t layer_has_m, int32_t *status);
sdoGEOMETRY *ExportToSDOPoint(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                              int32_t layer_has_m, int32_t *status);
sdoGEOMETRY *ExportToSDOMultipoint(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                                   int32_t layer_has_m, int32_t *status);
sdoGEOMETRY *ExportToSDOPoly(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                             int32_t layer_has_m, int32_t *status);

// The optimized rectangle (1, 1003, 3) of an exported area: the lower-left
// and upper-right of its first and third points, clamped to (-180, -90,
// 180, 90). *status -369 when the rectangle lies wholly outside that range,
// else 0; null with -27 for an area of fewer than three points, -12 when
// memory runs out. The area record is freed in every case.
sdoGEOMETRY *ExportToOptRec(sdoGEOMETRY *area, int32_t *status);

// Signed area of a ring of `count` points (x, y pairs), clockwise positive.
double LinearRingArea(int32_t count, const double *xy);
// LinearRingArea plus the signed areas of the ring's arcs: the curves from
// `curve` on (start indexes and bodies, of the whole shape) whose start lies
// before the ring's end; `first` is the index of the ring's first point.
double GeneralRingArea(int32_t count, const double *xy, int32_t first, int32_t curve_count,
                       const int32_t *curve_starts, const uint8_t *const *curve_bodies);

} // extern "C"

namespace sdo
{

// What the source shape and the layer carry.
struct ExportDimensions {
  bool shape_z, shape_m, shape_ids;
  bool layer_z, layer_m;
};

// The gtype's thousands of a point, line or area: 4000 when the shape or
// the layer has both z values and measures, 2000 when neither has any,
// else 3000.
uint32_t export_dimension(const ExportDimensions &dims);
// The ordinates of one point for a gtype of `dimension` (2 to 4) ordinates:
// x, y; with 3, the shape's z, else 0 in a layer with z values, else the
// shape's measure, else 0; with 4, z and measure (0 for what the shape
// lacks).
void point_ordinates(int32_t dimension, const ExportDimensions &dims, double x, double y, double z,
                     double m, double values[4]);
void append_ordinates(std::vector<double> &ordinates, int32_t dimension, const double values[4]);

} // namespace sdo

#pragma GCC visibility pop

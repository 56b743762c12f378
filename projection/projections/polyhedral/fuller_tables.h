// The constants and tables of the Fuller projection: Gray's constants, the
// exported face tables (kp_projections.h) and the map's vertices and
// triangles that the inverse searches.
#ifndef KP_PROJECTIONS_POLYHEDRAL_FULLER_TABLES_H
#define KP_PROJECTIONS_POLYHEDRAL_FULLER_TABLES_H

#include "kp_projections.h"

#include <cstdint>

namespace kp::fuller
{

constexpr double kSide = 1.1071487177940904; // the arc of a face's side, atan 2
constexpr double kUx = kSide / 4.0;
constexpr double kUy = 0.15980315256284178; // side / (4 sqrt 3)
constexpr double kInnerRadius = 0.36486382811348317;
constexpr double kOuterRadius = 0.6523581397843682;
constexpr double kG = 0.5535743588970452;
constexpr double kH = 1.0514622242382672;
constexpr double kHalfH = 0.5257311121191336; // sin g
constexpr double kCosG = 0.8506508083520399;
constexpr double kZ0 = 0.7946544722917661;
constexpr double kSqrt3 = 1.7320508075688772;

constexpr int32_t kFaces = 20;
constexpr int32_t kTrianglesWithoutOption = 23;
constexpr int32_t kTrianglesWithOption = 25;

extern const int32_t kMapVertices[27][2];
extern const int32_t kMapTriangles[26][3];

} // namespace kp::fuller

#endif

// The layout of the Cube projection read from its Option (slot 15).
#ifndef KP_PROJECTIONS_POLYHEDRAL_CUBE_LAYOUT_H
#define KP_PROJECTIONS_POLYHEDRAL_CUBE_LAYOUT_H

#include <cmath>
#include <cstdint>

namespace kp
{

constexpr int32_t kCubeNorthHemisphere = 901;
constexpr int32_t kCubeSouthHemisphere = 902;
constexpr int32_t kCubeLastLayout = 15;

// The integer part of the Option, rounded up when within 0.001 of the next
// whole number: 0 for a negative one or one that is not a number, 15 for
// one above 15 other than the hemisphere layouts 901 and 902 (which count
// as 15 too when `hemispheres` is false).
inline int32_t cube_layout(double value, bool hemispheres = true)
{
  const double option = std::trunc(value + 0.001);
  if (!(option >= 0.0))
    return 0;
  if (hemispheres && (option == kCubeNorthHemisphere || option == kCubeSouthHemisphere))
    return static_cast<int32_t>(option);
  return option > kCubeLastLayout ? kCubeLastLayout : static_cast<int32_t>(option);
}

} // namespace kp

#endif

// Catalogue codes of the parameters that predefined projected systems set.
#ifndef KP_CATALOGUE_PARAMETER_CODES_H
#define KP_CATALOGUE_PARAMETER_CODES_H

#include <cstdint>

namespace kp::parameter_code
{
inline constexpr int32_t FE = 100001;  // False_Easting
inline constexpr int32_t FN = 100002;  // False_Northing
inline constexpr int32_t SF = 100003;  // Scale_Factor
inline constexpr int32_t AZ = 100004;  // Azimuth
inline constexpr int32_t CM = 100010;  // Central_Meridian
inline constexpr int32_t LO = 100011;  // Longitude_Of_Origin
inline constexpr int32_t LC = 100012;  // Longitude_Of_Center
inline constexpr int32_t LAO = 100021; // Latitude_Of_Origin
inline constexpr int32_t LAC = 100022; // Latitude_Of_Center
inline constexpr int32_t SP1 = 100025; // Standard_Parallel_1
inline constexpr int32_t SP2 = 100026; // Standard_Parallel_2
inline constexpr int32_t ROT = 100039; // XY_Plane_Rotation
} // namespace kp::parameter_code

#endif

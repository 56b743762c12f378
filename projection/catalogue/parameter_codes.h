// Catalogue codes of the parameters that predefined projected systems set.
#ifndef KP_CATALOGUE_PARAMETER_CODES_H
#define KP_CATALOGUE_PARAMETER_CODES_H

#include <cstdint>

namespace kp::parameter_code
{
inline constexpr int32_t FE = 100001;   // False_Easting
inline constexpr int32_t FN = 100002;   // False_Northing
inline constexpr int32_t SF = 100003;   // Scale_Factor
inline constexpr int32_t AZ = 100004;   // Azimuth
inline constexpr int32_t H = 100005;    // Height
inline constexpr int32_t CM = 100010;   // Central_Meridian
inline constexpr int32_t LO = 100011;   // Longitude_Of_Origin
inline constexpr int32_t LC = 100012;   // Longitude_Of_Center
inline constexpr int32_t LON1 = 100013; // Longitude_Of_1st_Point
inline constexpr int32_t LON2 = 100014; // Longitude_Of_2nd_Point
inline constexpr int32_t CP = 100020;   // Central_Parallel
inline constexpr int32_t LAO = 100021;  // Latitude_Of_Origin
inline constexpr int32_t LAC = 100022;  // Latitude_Of_Center
inline constexpr int32_t LAT1 = 100023; // Latitude_Of_1st_Point
inline constexpr int32_t LAT2 = 100024; // Latitude_Of_2nd_Point
inline constexpr int32_t SP1 = 100025;  // Standard_Parallel_1
inline constexpr int32_t SP2 = 100026;  // Standard_Parallel_2
inline constexpr int32_t PSP1 = 100027; // Pseudo_Standard_Parallel_1
inline constexpr int32_t OPT = 100036;  // Option
inline constexpr int32_t XS = 100037;   // X_Scale
inline constexpr int32_t YS = 100038;   // Y_Scale
inline constexpr int32_t ROT = 100039;  // XY_Plane_Rotation
} // namespace kp::parameter_code

#endif

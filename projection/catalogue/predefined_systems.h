// Predefined projected systems by catalogue code. This holds only the
// systems that the legacy keyword projection file names: its national
// grids, its rectified skew orthomorphic system and the state plane zones.
#ifndef KP_CATALOGUE_PREDEFINED_SYSTEMS_H
#define KP_CATALOGUE_PREDEFINED_SYSTEMS_H

#include "catalogue/parameter_codes.h"
#include "kpproj.h"

namespace kp
{

// A new system with status predefined, or null when the code names none
// here or the system cannot be built.
KP_PROJCS predefined_projcs(int32_t code);

// Parameters of a predefined projected system: a parameter code and its
// value in the system's units (angles in degrees).
struct ParameterValue {
  int32_t code;
  double value;
};

// Builds a projected system from its parts and parameter values; takes
// the geographic system and the unit. Null when a part is missing or
// cannot be made (nothing is then left allocated).
KP_PROJCS build_projcs(const char *name, KP_GEOGCS gcs, int32_t projection, KP_UNIT unit,
                       const ParameterValue *parameters, int count);
// The same with the geographic system and unit given by their codes.
KP_PROJCS build_projcs(const char *name, int32_t geogcs, int32_t projection, int32_t unit,
                       const ParameterValue *parameters, int count);

// Degrees and minutes; the sign of the degrees is the sign of the angle.
constexpr double dm(int degrees, int minutes)
{
  const double value = (degrees < 0 ? -degrees : degrees) + minutes / 60.0;
  return degrees < 0 ? -value : value;
}

// The oblique Mercator parameters of Alaska zone 1, the same on every datum.
inline constexpr ParameterValue kAlaskaZone1Oblique[] = {
    {parameter_code::LC, -133.66666666666666},
    {parameter_code::LAC, 57.0},
    {parameter_code::AZ, -36.86989764583333},
    {parameter_code::SF, 0.9999},
};

// State plane systems of the NAD 1983 and NAD 1983 HARN zones in metres,
// US survey feet and international feet, and of the NAD 1927 zones in US
// survey feet; null for other codes.
KP_PROJCS state_plane_nad83(int32_t code);
KP_PROJCS state_plane_nad27(int32_t code);

} // namespace kp

#endif

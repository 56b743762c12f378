// Range checks of parameter values, shared by the readers and constructors.
#include "core/parameter_ranges.h"

#include <cmath>
#include <cstring>

namespace kp
{

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
// A latitude of 90 degrees times a unit factor rounded to 15 digits may
// exceed pi/2 by a few units in the last place.
constexpr double kLatitudeSlack = 1e-12;
constexpr double kArcSecond = 4.84813681109536e-6; // radians
constexpr double kPartsPerMillion = 1e-6;
// A datum shift moves points by metres to kilometres; a tenth of the axis
// (about 640 km on the Earth) is far beyond any real one.
constexpr double kMaxShiftOfAxis = 0.1;

// Slots of a transformation.
constexpr int kTranslation = 0, kRotation = 3, kScaleDifference = 6, kRotationOrigin = 7;

const char *const kLatitudeNames[] = {
    "Standard_Parallel_1",   "Standard_Parallel_2", "Pseudo_Standard_Parallel_1",
    "Latitude_Of_Origin",    "Central_Parallel",    "Latitude_Of_1st_Point",
    "Latitude_Of_2nd_Point", "Latitude_Of_Center",
};

bool is_latitude(KP_PARAMETER parameter)
{
  char name[KP_NAME_SIZE];
  kp_parameter_name(parameter, name);
  for (const char *latitude : kLatitudeNames)
    if (kp_strcmp_ci(name, latitude) == 0)
      return true;
  return false;
}

double value_of(const KP_PARAMETER *slots, int slot)
{
  return slots[slot] != nullptr ? kp_parameter_value(slots[slot]) : 0.0;
}

double length(double x, double y, double z)
{
  return std::sqrt(x * x + y * y + z * z);
}

} // namespace

bool projcs_parameters_sound(KP_GEOGCS gcs, const KP_PARAMETER *slots)
{
  const double radians_per_unit = kp_unit_factor(kp_geogcs_unit(gcs));
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot) {
    KP_PARAMETER parameter = slots[slot];
    if (parameter == nullptr)
      continue;
    const double value = kp_parameter_value(parameter);
    if (!std::isfinite(value))
      return false;
    if (slot == 5 && !(value > 0.0)) // Scale_Factor
      return false;
    if (is_latitude(parameter) &&
        !(std::fabs(value * radians_per_unit) <= kHalfPi * (1.0 + kLatitudeSlack)))
      return false;
  }
  return true;
}

bool geogtran_parameters_sound(KP_GEOGCS source, const KP_PARAMETER *slots)
{
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot)
    if (slots[slot] != nullptr && !std::isfinite(kp_parameter_value(slots[slot])))
      return false;
  const double a = kp_spheroid_axis(kp_datum_spheroid(kp_geogcs_datum(source)));
  const double translation =
      length(value_of(slots, kTranslation), value_of(slots, kTranslation + 1),
             value_of(slots, kTranslation + 2));
  const double rotation =
      kArcSecond * length(value_of(slots, kRotation), value_of(slots, kRotation + 1),
                          value_of(slots, kRotation + 2));
  const double scale = kPartsPerMillion * std::fabs(value_of(slots, kScaleDifference));
  const double reach =
      a + length(value_of(slots, kRotationOrigin), value_of(slots, kRotationOrigin + 1),
                 value_of(slots, kRotationOrigin + 2));
  // How far the map p -> t + (1 + s) R (p - c) + c can move a point within
  // reach of the rotation origin, at most.
  const double shift = translation + (scale + std::fmin(rotation, 2.0) * (1.0 + scale)) * reach;
  return shift <= kMaxShiftOfAxis * a;
}

} // namespace kp

// Parameter values a coordinate system or transformation can hold.
#ifndef KP_CORE_PARAMETER_RANGES_H
#define KP_CORE_PARAMETER_RANGES_H

#include "kpproj.h"

namespace kp
{

// The slots of a projected system on gcs: every value finite, the scale
// factor above 0, latitudes (in the unit of gcs) within +-90 degrees.
bool projcs_parameters_sound(KP_GEOGCS gcs, const KP_PARAMETER *slots);

// The slots of a transformation from source: every value finite, and the
// translations, rotations and scale together moving no point of the source
// spheroid by more than a tenth of its semi-major axis, so that points stay
// near a spheroid.
bool geogtran_parameters_sound(KP_GEOGCS source, const KP_PARAMETER *slots);

} // namespace kp

#endif

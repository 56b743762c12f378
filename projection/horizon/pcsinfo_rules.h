// What the projection summary's two steps share: the prepared values of
// the system and the tests on them.
#ifndef KP_HORIZON_PCSINFO_RULES_H
#define KP_HORIZON_PCSINFO_RULES_H

#include "horizon/horizon_record.h"
#include "kp_pcsinfo.h"
#include "projections/projection_inputs.h"

#include <cstdint>

namespace kp
{

// Within 2^-48 of each other, relative to their size.
inline bool about(double a, double b)
{
  return kp_eq(a, b) != 0;
}

inline bool polar(double phi)
{
  return at_pole(phi);
}

// The centre longitude of the system's map in radians; false when the
// parameters give none.
bool pcsinfo_center_longitude(int32_t code, const ProjectionInputs &inputs, double &longitude);

} // namespace kp

#endif

// Predefined projected systems by catalogue code for the legacy keyword
// projection file: what kp_factory_projcs builds, and the two systems of the
// file that the catalogue does not hold yet (27200, 29873).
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

} // namespace kp

#endif

// What a projected system hands to its projection's functions: the spheroid
// values and the 16 parameter values in radians and metres, with the unit
// factors that bring points into those units and back.
#ifndef KP_PROJECTIONS_PROJECTION_INPUTS_H
#define KP_PROJECTIONS_PROJECTION_INPUTS_H

#include "kpproj.h"

namespace kp
{

// The empty slots that receive a default after the scaling: slot 5 (1.0)
// and slot 4 (the value of slot 3) always, slots 12 and 13 (1.0) for the
// conversion functions and their constants only.
enum class SlotDefaults { conversion, horizon };

struct ProjectionInputs {
  double spheroid[2];                    // a, e2 = (2 - f) f
  double parameters[KP_PARAMETER_SLOTS]; // radians, metres, plain ratios
  double angular_factor;                 // radians per unit of the geographic system
  double linear_factor;                  // metres per unit of the projected system
};

// Reads the system through its accessors only, so a null or foreign handle
// gives a = 1, e2 = 0, factors 1 and zero parameters (with the defaults).
void prepare_projection_inputs(KP_PROJCS pcs, SlotDefaults defaults, ProjectionInputs &inputs);

} // namespace kp

#endif

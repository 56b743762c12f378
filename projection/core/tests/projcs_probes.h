// Probes of a projected system shared by the tests: the value in one of its
// parameter slots (its name comes from catalogue/tests/object_names.h).
#ifndef KP_TESTS_PROJCS_PROBES_H
#define KP_TESTS_PROJCS_PROBES_H

#include "kpproj.h"

#include <cmath>

// NaN for an empty slot.
inline double slot(KP_PROJCS pcs, int32_t index)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  return slots[index] == nullptr ? NAN : kp_parameter_value(slots[index]);
}

#endif

// The box records of a projected system's geographic horizon, kept per
// thread for the last few systems asked for.
#pragma once

#include <stdint.h>

#include <vector>

#include "gk_types.h"
#include "kpproj.h"

struct GksHorizonBox {
  VL_ENVELOPE box; // in the angular unit of the system's geographic system
  int32_t code;    // 1 copy one turn west, 2 east, 3 both
};

// The box records of the system's horizon; empty when it has none or its
// horizon is not made of boxes. The same as reading kp_generate_horizon
// each time, without building the horizon again for a system asked for
// lately. Throws std::bad_alloc.
std::vector<GksHorizonBox> GksHorizonBoxes(KP_PROJCS pcs);

// What the predefined projected-system families share: parameters placed in
// their slots, and the clean-up after a failed build.
#ifndef KP_CATALOGUE_PROJCS_BUILD_H
#define KP_CATALOGUE_PROJCS_BUILD_H

#include "kpproj.h"

#include <string>

namespace kp::catalogue
{

// Frees the system when one is given (with everything it owns) and nothing
// else; otherwise the projection, geographic system, unit and every one of
// the KP_PARAMETER_SLOTS parameters. Each may be null.
// A parameter from its factory, placed in its slot of the KP_PARAMETER_SLOTS
// slots; null (and nothing placed) when it cannot be made or its slot is
// taken.
KP_PARAMETER kp_factory_projcs_place(int32_t code, KP_PARAMETER *slots);

void kp_factory_projcs_discard(KP_PROJECTION projection, KP_GEOGCS gcs, KP_UNIT unit, KP_PROJCS pcs,
                               KP_PARAMETER *slots);

// The name of the system that a family's row gives a code, found without
// building anything; false when the family has no row for the code. The
// state plane families' systems are in state_plane_build.h.
bool misc_name(int32_t code, std::string &name);
bool utm_name(int32_t code, std::string &name);
bool county_name(int32_t code, std::string &name);

} // namespace kp::catalogue

#endif

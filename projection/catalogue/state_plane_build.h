// Building a state plane system from its zone: the parameters its projection
// takes, the name from the datum prefix, zone and unit suffix, and the false
// origin in the system's unit.
#ifndef KP_CATALOGUE_STATE_PLANE_BUILD_H
#define KP_CATALOGUE_STATE_PLANE_BUILD_H

#include "catalogue/catalogue_rows.h"
#include "kpproj.h"

#include <string>

namespace kp::catalogue
{

struct StatePlaneSystem {
  const StatePlaneZone *zone;
  const char *prefix; // of the datum, "NAD_1983_HARN_"
  int32_t geogcs;
  int32_t unit;
  // True: the zone's false origin is in metres and is multiplied by the
  // reciprocal of the factor of the unit object built for the system.
  bool convert;
};

// A new system (status 1), or null after freeing every part made.
KP_PROJCS build_state_plane(const StatePlaneSystem &system);
// The name build_state_plane gives the system.
std::string state_plane_name(const StatePlaneSystem &system);

// The system of a code of the NAD 1927 family and of the three NAD 1983
// families; false when the family has no row for it.
bool spcs27_system(int32_t code, StatePlaneSystem &system);
bool spcs83_system(int32_t code, StatePlaneSystem &system);
bool spcs83_feet_system(int32_t code, StatePlaneSystem &system);
bool spcs83_harn_system(int32_t code, StatePlaneSystem &system);

} // namespace kp::catalogue

#endif

// The state plane systems of 1927: NAD 1927 and the older datums of Hawaii,
// Puerto Rico, Michigan and American Samoa, in US survey feet.
#include "catalogue/catalogue_rows.h"
#include "catalogue/state_plane_build.h"
#include "kp_catalogue.h"

namespace kp::catalogue
{

bool spcs27_system(int32_t code, StatePlaneSystem &system)
{
  const StatePlaneZone *zone = find_row(spcs27_zones, code);
  if (zone == nullptr)
    return false;
  system = {zone, zone->prefix, zone->geogcs, 9003, false};
  return true;
}

} // namespace kp::catalogue

extern "C" KP_PROJCS kp_factory_projcs_spcs27(int32_t code)
{
  kp::catalogue::StatePlaneSystem system{};
  return kp::catalogue::spcs27_system(code, system) ? kp::catalogue::build_state_plane(system)
                                                    : nullptr;
}

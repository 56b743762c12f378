// The state plane systems of NAD 1983: the zones in metres, and the systems
// in feet and on NAD 1983 HARN that share their constants.
#include "catalogue/catalogue_rows.h"
#include "catalogue/state_plane_build.h"
#include "kp_catalogue.h"

namespace
{

using namespace kp::catalogue;

// The HARN systems' datum; the zone rows name NAD 1983's.
constexpr const char *kHarnPrefix = "NAD_1983_HARN_";
constexpr int32_t kHarnGeogcs = 4152;

// A foot or HARN system of a code list, or null.
KP_PROJCS build_shared_zone(std::span<const StatePlaneCode> codes, int32_t code, bool harn)
{
  const StatePlaneCode *system = find_row(codes, code);
  if (system == nullptr)
    return nullptr;
  const StatePlaneZone *zone = find_row(spcs83_zones, system->zone);
  if (zone == nullptr)
    return nullptr;
  return build_state_plane({zone, harn ? kHarnPrefix : zone->prefix,
                            harn ? kHarnGeogcs : zone->geogcs, system->unit, true});
}

} // namespace

extern "C" KP_PROJCS kp_factory_projcs_spcs83(int32_t code)
{
  const StatePlaneZone *zone = find_row(spcs83_zones, code);
  if (zone == nullptr)
    return nullptr;
  return build_state_plane({zone, zone->prefix, zone->geogcs, 9001, false});
}

extern "C" KP_PROJCS kp_factory_projcs_spcs83_feet(int32_t code)
{
  return build_shared_zone(spcs83_feet_codes, code, false);
}

extern "C" KP_PROJCS kp_factory_projcs_spcs83_harn(int32_t code)
{
  return build_shared_zone(spcs83_harn_codes, code, true);
}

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

// A foot or HARN system of a code list.
bool shared_zone_system(std::span<const StatePlaneCode> codes, int32_t code, bool harn,
                        StatePlaneSystem &system)
{
  const StatePlaneCode *row = find_row(codes, code);
  if (row == nullptr)
    return false;
  const StatePlaneZone *zone = find_row(spcs83_zones, row->zone);
  if (zone == nullptr)
    return false;
  system = {zone, harn ? kHarnPrefix : zone->prefix, harn ? kHarnGeogcs : zone->geogcs, row->unit,
            true};
  return true;
}

KP_PROJCS build_if(bool found, const StatePlaneSystem &system)
{
  return found ? build_state_plane(system) : nullptr;
}

} // namespace

namespace kp::catalogue
{

bool spcs83_system(int32_t code, StatePlaneSystem &system)
{
  const StatePlaneZone *zone = find_row(spcs83_zones, code);
  if (zone == nullptr)
    return false;
  system = {zone, zone->prefix, zone->geogcs, 9001, false};
  return true;
}

bool spcs83_feet_system(int32_t code, StatePlaneSystem &system)
{
  return shared_zone_system(spcs83_feet_codes, code, false, system);
}

bool spcs83_harn_system(int32_t code, StatePlaneSystem &system)
{
  return shared_zone_system(spcs83_harn_codes, code, true, system);
}

} // namespace kp::catalogue

extern "C" KP_PROJCS kp_factory_projcs_spcs83(int32_t code)
{
  StatePlaneSystem system{};
  return build_if(spcs83_system(code, system), system);
}

extern "C" KP_PROJCS kp_factory_projcs_spcs83_feet(int32_t code)
{
  StatePlaneSystem system{};
  return build_if(spcs83_feet_system(code, system), system);
}

extern "C" KP_PROJCS kp_factory_projcs_spcs83_harn(int32_t code)
{
  StatePlaneSystem system{};
  return build_if(spcs83_harn_system(code, system), system);
}

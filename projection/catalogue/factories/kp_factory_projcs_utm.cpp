// The transverse Mercator family of predefined projected systems: zone
// families whose values follow from the zone, and single systems. Every row
// fills the same five parameters.
#include "catalogue/catalogue_rows.h"
#include "catalogue/parameter_codes.h"
#include "catalogue/projcs_build.h"
#include "kp_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

using namespace kp::catalogue;
using namespace kp::parameter_code;

// One system to build; angles in degrees, lengths in the unit.
struct TmSystem {
  char name[KP_NAME_SIZE];
  int32_t geogcs;
  int32_t projection;
  int32_t unit;
  double central_meridian;
  double latitude_of_origin;
  double scale_factor;
  double false_easting;
  double false_northing;
};

// Degrees less 360 when above 180: zone meridians east of the antimeridian.
double wrap(double degrees)
{
  return degrees > 180.0 ? degrees - 360.0 : degrees;
}

// The tabled meridian of a zone, or null.
const ZoneMeridian *find_meridian(ZoneRule rule, int32_t zone)
{
  const auto found = std::find_if(
      tm_zone_meridians.begin(), tm_zone_meridians.end(),
      [rule, zone](const ZoneMeridian &row) { return row.rule == rule && row.zone == zone; });
  return found != tm_zone_meridians.end() ? &*found : nullptr;
}

// The central meridian, latitude of origin and false easting that a rule
// gives a zone; the row's values where the rule keeps them. False when a
// tabled zone has no row.
bool apply_rule(ZoneRule rule, int32_t zone, TmSystem &system)
{
  const double z = zone;
  const double zone_easting = 1000000.0 * z + system.false_easting;
  switch (rule) {
  case ZoneRule::utm:
    system.central_meridian = 6.0 * z - 183.0;
    return true;
  case ZoneRule::gk6:
    system.false_easting = zone_easting;
    [[fallthrough]];
  case ZoneRule::gk6_n:
    system.central_meridian = wrap(6.0 * z - 3.0);
    return true;
  case ZoneRule::gk3:
    system.central_meridian = wrap(3.0 * z);
    system.false_easting = zone_easting;
    return true;
  case ZoneRule::meridian_east:
    system.central_meridian = z;
    return true;
  case ZoneRule::meridian_west:
    system.central_meridian = -z;
    return true;
  case ZoneRule::mtm:
    system.central_meridian = zone <= 11 ? -(3.0 * z + 49.5) : -(3.0 * z + 45.0);
    return true;
  case ZoneRule::libya:
    system.central_meridian = 2.0 * z - 1.0;
    return true;
  case ZoneRule::finland:
    system.central_meridian = 3.0 * z + 18.0;
    system.false_easting = zone_easting;
    return true;
  case ZoneRule::argentina:
    system.central_meridian = 3.0 * z - 75.0;
    system.false_easting = zone_easting;
    return true;
  case ZoneRule::philippines:
    system.central_meridian = 2.0 * z + 115.0;
    return zone >= 1 && zone <= 5;
  case ZoneRule::mgi_m:
    system.central_meridian = (z - 18.0) + 20.0 / 60.0;
    system.false_easting = 100000.0 * z - 2650000.0;
    return true;
  case ZoneRule::isg:
    system.central_meridian = 2.0 * z + 139.0;
    return true;
  case ZoneRule::japan:
  case ZoneRule::norway_oslo:
  case ZoneRule::norway:
    if (const ZoneMeridian *meridian = find_meridian(rule, zone)) {
      system.central_meridian = meridian->central_meridian;
      system.latitude_of_origin = meridian->latitude_of_origin;
      return true;
    }
    return false;
  }
  return false;
}

// The name of a zone: the format with the zone in decimal, or what its rule
// prints.
void zone_name(const TmZoneRun &run, int32_t zone, char (&name)[KP_NAME_SIZE])
{
  static constexpr const char *kRoman[] = {"I", "II", "III", "IV", "V"};
  const char *format = run.name_format;
  switch (run.rule) {
  case ZoneRule::philippines: {
    const char *mark = std::strstr(format, "%s");
    std::snprintf(name, sizeof name, "%.*s%s%s", static_cast<int>(mark - format), format,
                  kRoman[zone - 1], mark + 2);
    return;
  }
  case ZoneRule::isg: {
    const char *first = std::strstr(format, "%d");
    const char *second = std::strstr(first + 2, "%d");
    std::snprintf(name, sizeof name, "%.*s%d%.*s%d%s", static_cast<int>(first - format), format,
                  54 + zone / 3, static_cast<int>(second - first - 2), first + 2, zone % 3 + 1,
                  second + 2);
    return;
  }
  default:
    break;
  }
  const char *mark = std::strstr(format, "%d");
  std::snprintf(name, sizeof name, "%.*s%d%s", static_cast<int>(mark - format), format, zone,
                mark + 2);
}

// The zone run holding the code, or null.
const TmZoneRun *find_run(int32_t code)
{
  const auto after =
      std::upper_bound(tm_zone_runs.begin(), tm_zone_runs.end(), code,
                       [](int32_t key, const TmZoneRun &run) { return key < run.first_code; });
  if (after == tm_zone_runs.begin())
    return nullptr;
  const TmZoneRun &run = *(after - 1);
  return code <= run.last_code ? &run : nullptr;
}

// The system of a code of a run; false when its rule cannot give one.
bool zone_system(const TmZoneRun &run, int32_t code, TmSystem &system)
{
  const int32_t zone = run.first_zone + run.zone_step * (code - run.first_code);
  system = TmSystem{{},
                    run.geogcs,
                    run.projection,
                    run.unit,
                    0.0,
                    run.latitude_of_origin,
                    run.scale_factor,
                    run.false_easting,
                    run.false_northing};
  if (!apply_rule(run.rule, zone, system))
    return false;
  zone_name(run, zone, system.name);
  return true;
}

TmSystem single_system(const TmRow &row)
{
  TmSystem system{{},
                  row.geogcs,
                  row.projection,
                  row.unit,
                  row.central_meridian,
                  row.latitude_of_origin,
                  row.scale_factor,
                  row.false_easting,
                  row.false_northing};
  std::snprintf(system.name, sizeof system.name, "%s", row.name);
  return system;
}

KP_PROJCS build(const TmSystem &system)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  KP_PARAMETER false_easting = kp_factory_projcs_place(FE, slots);
  KP_PARAMETER false_northing = kp_factory_projcs_place(FN, slots);
  KP_PARAMETER scale_factor = kp_factory_projcs_place(SF, slots);
  KP_PARAMETER central_meridian = kp_factory_projcs_place(CM, slots);
  KP_PARAMETER latitude_of_origin = kp_factory_projcs_place(LAO, slots);
  if (false_easting == nullptr || false_northing == nullptr || scale_factor == nullptr ||
      central_meridian == nullptr || latitude_of_origin == nullptr) {
    kp_factory_projcs_discard(nullptr, nullptr, nullptr, nullptr, slots);
    return nullptr;
  }
  KP_PROJECTION projection = kp_factory_projection(system.projection);
  KP_GEOGCS gcs = kp_factory_geogcs(system.geogcs);
  KP_UNIT unit = kp_factory_unit(system.unit);
  kp_parameter_value_set(central_meridian, system.central_meridian);
  kp_parameter_value_set(latitude_of_origin, system.latitude_of_origin);
  kp_parameter_value_set(scale_factor, system.scale_factor);
  kp_parameter_value_set(false_easting, system.false_easting);
  kp_parameter_value_set(false_northing, system.false_northing);
  KP_PROJCS pcs = kp_projcs_new(system.name, gcs, projection, slots, unit);
  if (pcs == nullptr)
    kp_factory_projcs_discard(projection, gcs, unit, nullptr, slots);
  return pcs;
}

} // namespace

namespace kp::catalogue
{

bool utm_name(int32_t code, std::string &name)
{
  if (const TmRow *row = find_row(tm_rows, code)) {
    name = row->name;
    return true;
  }
  TmSystem system;
  const TmZoneRun *run = find_run(code);
  if (run == nullptr || !zone_system(*run, code, system))
    return false;
  name = system.name;
  return true;
}

} // namespace kp::catalogue

extern "C" KP_PROJCS kp_factory_projcs_utm(int32_t code)
{
  if (const TmRow *row = find_row(tm_rows, code))
    return build(single_system(*row));
  if (const TmZoneRun *run = find_run(code)) {
    TmSystem system;
    return zone_system(*run, code, system) ? build(system) : nullptr;
  }
  return nullptr;
}

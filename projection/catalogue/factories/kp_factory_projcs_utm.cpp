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

double zone_central_meridian(ZoneRule rule, int32_t zone)
{
  switch (rule) {
  case ZoneRule::utm:
    return 6.0 * zone - 183.0;
  }
  return 0.0;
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

TmSystem zone_system(const TmZoneRun &run, int32_t code)
{
  const int32_t zone = run.first_zone + run.zone_step * (code - run.first_code);
  TmSystem system{{},
                  run.geogcs,
                  run.projection,
                  run.unit,
                  zone_central_meridian(run.rule, zone),
                  run.latitude_of_origin,
                  run.scale_factor,
                  run.false_easting,
                  run.false_northing};
  // The format holds one %d, which the zone replaces.
  const char *mark = std::strstr(run.name_format, "%d");
  std::snprintf(system.name, sizeof system.name, "%.*s%d%s",
                static_cast<int>(mark - run.name_format), run.name_format, zone, mark + 2);
  return system;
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

// A parameter from its factory, placed in its slot; null when it cannot be
// made.
KP_PARAMETER place(int32_t code, KP_PARAMETER *slots)
{
  KP_PARAMETER parameter = kp_factory_parameter(code);
  const int32_t slot = kp_parameter_index(parameter);
  if (slot < 0 || slot >= KP_PARAMETER_SLOTS || slots[slot] != nullptr) {
    kp_parameter_del(parameter);
    return nullptr;
  }
  slots[slot] = parameter;
  return parameter;
}

KP_PROJCS build(const TmSystem &system)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  KP_PARAMETER false_easting = place(FE, slots);
  KP_PARAMETER false_northing = place(FN, slots);
  KP_PARAMETER scale_factor = place(SF, slots);
  KP_PARAMETER central_meridian = place(CM, slots);
  KP_PARAMETER latitude_of_origin = place(LAO, slots);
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

extern "C" KP_PROJCS kp_factory_projcs_utm(int32_t code)
{
  if (const TmRow *row = find_row(tm_rows, code))
    return build(single_system(*row));
  if (const TmZoneRun *run = find_run(code))
    return build(zone_system(*run, code));
  return nullptr;
}

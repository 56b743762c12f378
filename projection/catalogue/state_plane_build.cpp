// Building a state plane system from its zone.
#include "catalogue/state_plane_build.h"

#include "catalogue/parameter_codes.h"
#include "catalogue/projcs_build.h"

#include <string>

namespace kp::catalogue
{

namespace
{

using namespace kp::parameter_code;

int32_t projection_code(StatePlaneProjection projection)
{
  switch (projection) {
  case StatePlaneProjection::tm:
    return 43006;
  case StatePlaneProjection::lcc:
  case StatePlaneProjection::lcc1:
    return 43020;
  case StatePlaneProjection::hom:
    return 43036;
  case StatePlaneProjection::poly:
    return 43021;
  }
  return 0;
}

const char *unit_suffix(int32_t unit)
{
  switch (unit) {
  case 9002:
    return "_Feet_Intl";
  case 9003:
    return "_Feet";
  default:
    return "";
  }
}

// The parameters of a zone's projection, made in their order and set later.
class ProjectionValues
{
public:
  explicit ProjectionValues(KP_PARAMETER *slots) : slots_(slots) {}

  void add(int32_t code, double value)
  {
    KP_PARAMETER parameter = kp_factory_projcs_place(code, slots_);
    complete_ = complete_ && parameter != nullptr;
    values_[count_++] = {parameter, value};
  }

  bool complete() const
  {
    return complete_;
  }

  void set() const
  {
    for (int32_t i = 0; i < count_; ++i)
      kp_parameter_value_set(values_[i].parameter, values_[i].value);
  }

private:
  struct Value {
    KP_PARAMETER parameter;
    double value;
  };
  KP_PARAMETER *slots_;
  Value values_[4] = {};
  int32_t count_ = 0;
  bool complete_ = true;
};

void add_projection_values(const StatePlaneZone &zone, ProjectionValues &values)
{
  switch (zone.projection) {
  case StatePlaneProjection::tm:
    values.add(CM, zone.central_meridian);
    values.add(LAO, zone.latitude_of_origin);
    values.add(SF, zone.scale_factor);
    return;
  case StatePlaneProjection::lcc:
    values.add(CM, zone.central_meridian);
    values.add(LAO, zone.latitude_of_origin);
    values.add(SP1, zone.standard_parallel_1);
    values.add(SP2, zone.standard_parallel_2);
    return;
  case StatePlaneProjection::lcc1:
    values.add(CM, zone.central_meridian);
    values.add(LAO, zone.latitude_of_origin);
    values.add(SP1, zone.standard_parallel_1);
    values.add(SF, zone.scale_factor);
    return;
  case StatePlaneProjection::hom:
    values.add(LC, zone.central_meridian);
    values.add(LAC, zone.latitude_of_origin);
    values.add(AZ, zone.azimuth);
    values.add(SF, zone.scale_factor);
    return;
  case StatePlaneProjection::poly:
    values.add(CM, zone.central_meridian);
    values.add(LAO, zone.latitude_of_origin);
    return;
  }
}

} // namespace

std::string state_plane_name(const StatePlaneSystem &system)
{
  return std::string(system.prefix) + "StatePlane_" + system.zone->zone +
         (system.convert ? unit_suffix(system.unit) : "");
}

KP_PROJCS build_state_plane(const StatePlaneSystem &system)
{
  const StatePlaneZone &zone = *system.zone;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  KP_PARAMETER false_easting = kp_factory_projcs_place(FE, slots);
  KP_PARAMETER false_northing = kp_factory_projcs_place(FN, slots);
  // A converting system makes its unit first: the false origin follows the
  // factor of the unit object actually built.
  KP_UNIT unit = nullptr;
  double per_metre = 1.0;
  if (system.convert) {
    unit = kp_factory_unit(system.unit);
    if (unit != nullptr)
      per_metre = 1.0 / kp_unit_factor(unit);
  }
  ProjectionValues values(slots);
  add_projection_values(zone, values);
  if (false_easting == nullptr || false_northing == nullptr || !values.complete()) {
    kp_factory_projcs_discard(nullptr, nullptr, unit, nullptr, slots);
    return nullptr;
  }
  values.set();
  kp_parameter_value_set(false_easting, zone.false_easting * per_metre);
  kp_parameter_value_set(false_northing, zone.false_northing * per_metre);

  KP_PROJECTION projection = kp_factory_projection(projection_code(zone.projection));
  KP_GEOGCS gcs = kp_factory_geogcs(system.geogcs);
  if (!system.convert)
    unit = kp_factory_unit(system.unit);
  const std::string name = state_plane_name(system);
  KP_PROJCS pcs = kp_projcs_new(name.c_str(), gcs, projection, slots, unit);
  if (pcs == nullptr)
    kp_factory_projcs_discard(projection, gcs, unit, nullptr, slots);
  return pcs;
}

} // namespace kp::catalogue

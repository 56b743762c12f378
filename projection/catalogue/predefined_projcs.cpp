// Predefined projected systems of the legacy projection file: the catalogue's
// projected systems, and the New Zealand grid and the Borneo rectified skew
// orthomorphic system until the catalogue holds them.
#include "catalogue/predefined_systems.h"
#include "kp_catalogue.h"

#include <iterator>

namespace
{

using namespace kp::parameter_code;

constexpr kp::ParameterValue kNewZealandGrid[] = {
    {FE, 2510000.0},
    {FN, 6023150.0},
    {LO, 173.0},
    {LAO, -41.0},
};
constexpr kp::ParameterValue kBorneoRso[] = {
    {FE, 0.0},
    {FN, 0.0},
    {LC, 115.0},
    {LAC, 4.0},
    {AZ, 53.31582047908623},
    {ROT, 53.13010235415598},
    {SF, 0.99984},
};

KP_PROJCS fixed_system(int32_t code)
{
  switch (code) {
  case 27200:
    return kp::build_projcs("GD_1949_New_Zealand_Map_Grid", 4272, 43040, 9001, kNewZealandGrid,
                            std::size(kNewZealandGrid));
  case 29873:
    return kp::build_projcs("Timbalai_1948_RSO_Borneo_Meters", 4298, 43053, 9001, kBorneoRso,
                            std::size(kBorneoRso));
  default:
    return nullptr;
  }
}

} // namespace

namespace kp
{

KP_PROJCS build_projcs(const char *name, KP_GEOGCS gcs, int32_t projection, KP_UNIT unit,
                       const ParameterValue *parameters, int count)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  auto free_slots = [&slots] {
    for (KP_PARAMETER &parameter : slots) {
      kp_parameter_del(parameter);
      parameter = nullptr;
    }
  };
  for (int i = 0; i < count; ++i) {
    KP_PARAMETER parameter = kp_factory_parameter(parameters[i].code);
    const int32_t slot = kp_parameter_index(parameter);
    if (slot < 0 || slots[slot] != nullptr) {
      kp_parameter_del(parameter);
      free_slots();
      kp_geogcs_del(gcs);
      kp_unit_del(unit);
      return nullptr;
    }
    kp_parameter_value_set(parameter, parameters[i].value);
    slots[slot] = parameter;
  }
  KP_PROJECTION method = kp_factory_projection(projection);
  KP_PROJCS pcs = kp_projcs_new(name, gcs, method, slots, unit);
  if (pcs == nullptr) {
    kp_geogcs_del(gcs);
    kp_projection_del(method);
    kp_unit_del(unit);
    free_slots();
    return nullptr;
  }
  kp_projcs_status_set(pcs, KP_STATUS_PREDEFINED);
  return pcs;
}

KP_PROJCS build_projcs(const char *name, int32_t geogcs, int32_t projection, int32_t unit,
                       const ParameterValue *parameters, int count)
{
  return build_projcs(name, kp_factory_geogcs(geogcs), projection, kp_factory_unit(unit),
                      parameters, count);
}

KP_PROJCS predefined_projcs(int32_t code)
{
  if (KP_PROJCS pcs = kp_factory_projcs(code))
    return pcs;
  return fixed_system(code);
}

} // namespace kp

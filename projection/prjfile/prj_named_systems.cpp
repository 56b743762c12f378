// Projection words of the legacy projection file that name a whole system:
// the national grids and the rectified skew orthomorphic systems of Borneo
// and Malaya.
#include "catalogue/parameter_codes.h"
#include "catalogue/projcs_build.h"
#include "kp_catalogue.h"
#include "kp_geodetic.h"
#include "kp_prjfile.h"
#include "prjfile/prj_systems.h"
#include "prjfile/prj_units.h"
#include "prjfile/prj_words.h"

#include <cmath>
#include <span>
#include <string>

namespace
{

using namespace kp::parameter_code;

constexpr int32_t kBritishGrid = 27700;
constexpr int32_t kNewZealandGrid = 27200;
constexpr int32_t kBorneoRsoMetres = 29873;
constexpr int32_t kTimbalaiGeogcs = 4298;
constexpr int32_t kEverest1969Geogcs = 37006;
constexpr int32_t kRsoNaturalOrigin = 43053;

constexpr double kMalayaFalseEasting = 804670.24;
constexpr double kMalayaFalseEastingFeet = 2639988.945733333;

struct ParameterValue {
  int32_t code;
  double value;
};

// A rectified skew orthomorphic system from its parts; takes the geographic
// system and the unit, and frees everything when it cannot be built.
KP_PROJCS rso_system(const char *name, KP_GEOGCS gcs, KP_UNIT unit,
                     std::span<const ParameterValue> parameters)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  for (const ParameterValue &parameter : parameters) {
    KP_PARAMETER made = kp::catalogue::kp_factory_projcs_place(parameter.code, slots);
    if (made == nullptr) {
      kp::catalogue::kp_factory_projcs_discard(nullptr, gcs, unit, nullptr, slots);
      return nullptr;
    }
    kp_parameter_value_set(made, parameter.value);
  }
  KP_PROJECTION projection = kp_factory_projection(kRsoNaturalOrigin);
  KP_PROJCS pcs = kp_projcs_new(name, gcs, projection, slots, unit);
  if (pcs == nullptr)
    kp::catalogue::kp_factory_projcs_discard(projection, gcs, unit, nullptr, slots);
  return pcs;
}

KP_PROJCS catalogue_system(int32_t code, int32_t *status)
{
  KP_PROJCS pcs = kp_factory_projcs(code);
  if (pcs == nullptr)
    *status = KP_PRJ_FAILED;
  return pcs;
}

} // namespace

namespace kp
{

KP_PROJCS prj_rso_system(const PrjRecord &record, int32_t *status)
{
  const int32_t type = prj_integer(record.parameters[1]);
  if (type != 1 && type != 2) {
    *status = KP_PRJ_BAD_RSO_TYPE;
    return nullptr;
  }
  const bool borneo = type == 1;
  const std::string &units = record.units;
  if (borneo && units.find("MET") != std::string::npos)
    return catalogue_system(kBorneoRsoMetres, status);

  std::string name = borneo ? "Timbalai_1948_RSO_Borneo" : "Everest_Modified_1969_RSO_Malaya";
  KP_UNIT unit;
  double false_easting = borneo ? 0.0 : kMalayaFalseEasting;
  if (units.find("MET") != std::string::npos) {
    name += "_Meters";
    unit = kp_factory_unit(9001);
  } else if (units.find("FE") != std::string::npos) {
    name += "_US_Feet";
    unit = kp_factory_unit(9003);
    false_easting = borneo ? 0.0 : kMalayaFalseEastingFeet;
  } else {
    const double v = prj_number(units);
    if (!prj_units_per_base_valid(v)) {
      *status = KP_PRJ_BAD_UNITS;
      return nullptr;
    }
    name += "_AltUnits";
    unit = kp_unit_new("User_Defined_Unit", 1.0 / v);
    false_easting = borneo ? 0.0 : v * kMalayaFalseEasting;
  }

  const ParameterValue parameters[] = {
      {FE, false_easting},
      {FN, 0.0},
      {LC, borneo ? 115.0 : 102.25},
      {LAC, 4.0},
      {AZ, borneo ? 53.31582047908623 : -36.97420943711802},
      {ROT, borneo ? 53.13010235415598 : -36.86989764584402},
      {SF, 0.99984},
  };
  KP_GEOGCS gcs =
      unit != nullptr ? kp_factory_geogcs(borneo ? kTimbalaiGeogcs : kEverest1969Geogcs) : nullptr;
  KP_PROJCS pcs = rso_system(name.c_str(), gcs, unit, parameters);
  if (pcs == nullptr)
    *status = KP_PRJ_FAILED;
  else
    kp_projcs_status_set(pcs, KP_STATUS_BUILT);
  return pcs;
}

bool prj_named_system(const PrjRecord &record, KP_PROJCS *pcs, int32_t *status)
{
  const std::string &word = record.projection;
  if (starts_with(word, "STATE"))
    *pcs = prj_state_plane(record, status);
  else if (starts_with(word, "GREATBRITAIN"))
    *pcs = catalogue_system(kBritishGrid, status);
  else if (starts_with(word, "NEWZEALAND") &&
           std::fabs(prj_number(record.xshift)) <= KP_GEODETIC_TOLERANCE &&
           std::fabs(prj_number(record.yshift)) <= KP_GEODETIC_TOLERANCE &&
           starts_with(record.units, "MET"))
    *pcs = catalogue_system(kNewZealandGrid, status);
  else if (starts_with(word, "RSO"))
    *pcs = prj_rso_system(record, status);
  else
    return false;
  return true;
}

} // namespace kp

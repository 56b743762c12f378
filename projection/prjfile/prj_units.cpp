// Unit words of the legacy projection file.
#include "prjfile/prj_units.h"

#include "kp_geodetic.h"
#include "kp_prjfile.h"
#include "prjfile/prj_record.h"
#include "prjfile/prj_words.h"

#include <cmath>

namespace kp
{
namespace
{

KP_UNIT catalogue_unit(int32_t code, int32_t *status)
{
  KP_UNIT unit = kp_factory_unit(code);
  if (unit == nullptr)
    *status = KP_PRJ_FAILED;
  return unit;
}

// A number of units in one metre (or radian): a new unit of factor 1/v.
KP_UNIT units_per_base(double v, int32_t *status)
{
  if (!prj_units_per_base_valid(v)) {
    *status = KP_PRJ_BAD_UNITS;
    return nullptr;
  }
  KP_UNIT unit = kp_unit_new("User_Defined_Unit", 1.0 / v);
  if (unit == nullptr)
    *status = KP_PRJ_FAILED;
  return unit;
}

} // namespace

bool prj_units_per_base_valid(double v)
{
  return v > 0.0 && std::isfinite(v) && std::isfinite(1.0 / v);
}

KP_UNIT prj_unit(const std::string &units, bool angular, int32_t *status)
{
  if (units.empty())
    return catalogue_unit(angular ? 9102 : 9001, status);
  if (starts_with(units, "MET"))
    return catalogue_unit(9001, status);
  if (starts_with(units, "FE"))
    return catalogue_unit(9003, status);
  if (units == "DD")
    return catalogue_unit(9102, status);
  if (units == "DM")
    return catalogue_unit(9103, status);
  if (units == "DS")
    return catalogue_unit(9104, status);
  if (starts_with(units, "RA"))
    return catalogue_unit(9101, status);
  const double v = prj_number(units);
  if (v > 0.0 && (kp_eq(v, 3.280839895013123) || kp_eq(v, 3.280839895)))
    return catalogue_unit(9002, status);
  return units_per_base(v, status);
}

KP_UNIT prj_zunit(const std::string &zunits, int32_t *status)
{
  if (zunits.empty() || starts_with(zunits, "NO")) {
    *status = KP_PRJ_NO_ZUNITS;
    return nullptr;
  }
  if (starts_with(zunits, "MET"))
    return catalogue_unit(9001, status);
  if (starts_with(zunits, "FE"))
    return catalogue_unit(9003, status);
  return units_per_base(prj_number(zunits), status);
}

} // namespace kp

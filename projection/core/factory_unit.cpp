// Predefined units by catalogue code: metres per unit for the linear codes,
// radians per unit for the angular ones.
#include "core/catalogue_codes.h"
#include "core/object_model.h"

#include <initializer_list>

namespace
{

struct UnitRow {
  int32_t code;
  const char *name;
  double factor;
};

// clang-format off
constexpr UnitRow kUnits[] = {
    {9001,   "Meter",               1.0},
    {9002,   "Foot",                0.3048},
    {9003,   "Foot_US",             0.30480060960121924},
    {9005,   "Foot_Clarke",         0.304797265},
    {9014,   "Fathom",              1.8288},
    {9030,   "Nautical_Mile",       1852.0},
    {9031,   "Meter_German",        1.00000135965},
    {9033,   "Chain_US",            20.11684023368047},
    {9034,   "Link_US",             0.2011684023368047},
    {9035,   "Mile_US",             1609.3472186944375},
    {9036,   "Kilometer",           1000.0},
    {9037,   "Yard_Clarke",         0.914391795},
    {9038,   "Chain_Clarke",        20.11661949},
    {9039,   "Link_Clarke",         0.2011661949},
    {9040,   "Yard_Sears",          0.9143984146160287},
    {9041,   "Foot_Sears",          0.3047994715386762},
    {9042,   "Chain_Sears",         20.116765121552632},
    {9043,   "Link_Sears",          0.2011676512155263},
    {9050,   "Yard_Benoit_1895_A",  0.9143992},
    {9051,   "Foot_Benoit_1895_A",  0.3047997333333333},
    {9052,   "Chain_Benoit_1895_A", 20.1167824},
    {9053,   "Link_Benoit_1895_A",  0.201167824},
    {9060,   "Yard_Benoit_1895_B",  0.9143992042898124},
    {9061,   "Foot_Benoit_1895_B",  0.30479973476327077},
    {9062,   "Chain_Benoit_1895_B", 20.116782494375872},
    {9063,   "Link_Benoit_1895_B",  0.2011678249437587},
    {9070,   "Foot_1865",           0.30480083333333335},
    {9080,   "Foot_Indian",         0.30479951024814694},
    {9081,   "Foot_Indian_1937",    0.30479841},
    {9082,   "Foot_Indian_1962",    0.3047996},
    {9083,   "Foot_Indian_1975",    0.3047995},
    {9084,   "Yard_Indian",         0.9143985307444408},
    {9085,   "Yard_Indian_1937",    0.91439523},
    {9086,   "Yard_Indian_1962",    0.9143988},
    {9087,   "Yard_Indian_1975",    0.9143985},
    {9093,   "Statute_Mile",        1609.344},
    {9094,   "Foot_Gold_Coast",     0.3047997101815088},
    {9095,   "Foot_British_1936",   0.3048007491},
    {109001, "Yard",                0.9144},
    {109002, "Yard_US",             0.9144018288036576},
    {109003, "Chain",               20.1168},
    {109004, "Link",                0.201168},
    {109030, "50_Kilometers",       50000.0},
    {109031, "150_Kilometers",      150000.0},
    {9101,   "Radian",              1.0},
    {9102,   "Degree",              0.017453292519943295},
    {9103,   "Minute",              0.0002908882086657216},
    {9104,   "Second",              0.00000484813681109536},
    {9105,   "Grad",                0.015707963267948967},
    {9106,   "Gon",                 0.015707963267948967},
    {9109,   "Microradian",         0.000001},
    {9112,   "Minute_Centesimal",   0.00015707963267948965},
    {9113,   "Second_Centesimal",   0.0000015707963267948967},
    {9114,   "Mil_6400",            0.0009817477042468104},
};
// clang-format on

} // namespace

extern "C" KP_UNIT kp_factory_unit(int32_t code)
{
  for (const UnitRow &row : kUnits) {
    if (row.code != code)
      continue;
    KP_UNIT unit = kp_unit_new(row.name, row.factor);
    kp_unit_status_set(unit, KP_STATUS_PREDEFINED);
    return unit;
  }
  return nullptr;
}

namespace kp
{

int32_t unit_code(KP_UNIT unit)
{
  if (!kp_unit_p(unit))
    return 0;
  // Angular codes are searched before linear ones.
  for (bool angular : {true, false}) {
    for (const UnitRow &row : kUnits) {
      if ((row.code >= 9100 && row.code <= 9199) != angular)
        continue;
      KP_UNIT candidate = kp_factory_unit(row.code);
      const bool match = kp_unit_eq(candidate, unit);
      kp_unit_del(candidate);
      if (match)
        return row.code;
    }
  }
  return 0;
}

} // namespace kp

// The county coordinate systems of Minnesota and Wisconsin on NAD 1983 HARN:
// each county in US survey feet and, 100 codes lower, in metres, the metre
// row's false origin converted with the US survey foot of the unit catalogue.
#include "catalogue/catalogue_rows.h"
#include "catalogue/parameter_codes.h"
#include "catalogue/projcs_build.h"
#include "kp_catalogue.h"

#include <initializer_list>
#include <string>

namespace
{

using namespace kp::catalogue;
using namespace kp::parameter_code;

constexpr int32_t kUsFoot = 9003;
constexpr int32_t kMetre = 9001;
constexpr int32_t kMetreOffset = 100;

struct CountyRange {
  int32_t first_foot_code;
  int32_t last_foot_code;
  bool minnesota;
};

constexpr CountyRange kMinnesota = {103700, 103793, true};
constexpr CountyRange kWisconsin = {103900, 103971, false};

// Metres per US survey foot as the unit catalogue builds it, or 0 when the
// unit cannot be made.
double us_foot_factor()
{
  KP_UNIT foot = kp_factory_unit(kUsFoot);
  if (foot == nullptr)
    return 0.0;
  const double factor = kp_unit_factor(foot);
  kp_unit_del(foot);
  return factor;
}

std::string county_system_name(const CountyRow &row, bool metres)
{
  return std::string("NAD_1983_HARN_Adj_") + row.county + (metres ? "_Meters" : "_Feet");
}

KP_PROJCS build(const CountyRow &row, bool minnesota, bool metres)
{
  // A metre row whose foot cannot be made gives nothing rather than the
  // foot values read as metres.
  const double factor = metres ? us_foot_factor() : 1.0;
  if (factor == 0.0)
    return nullptr;
  double false_easting = row.false_easting;
  double false_northing = row.false_northing;
  if (minnesota) {
    false_easting = 500000.0;
    false_northing = 100000.0;
    if (!row.lambert) {
      false_easting *= row.scale_factor;
      false_northing *= row.scale_factor;
    }
  }
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  KP_PARAMETER easting = kp_factory_projcs_place(FE, slots);
  KP_PARAMETER northing = kp_factory_projcs_place(FN, slots);
  KP_UNIT unit = kp_factory_unit(metres ? kMetre : kUsFoot);
  KP_PARAMETER meridian = kp_factory_projcs_place(CM, slots);
  KP_PARAMETER origin = kp_factory_projcs_place(LAO, slots);
  KP_PARAMETER first = kp_factory_projcs_place(row.lambert ? SP1 : SF, slots);
  KP_PARAMETER second = row.lambert ? kp_factory_projcs_place(SP2, slots) : first;
  if (easting == nullptr || northing == nullptr || meridian == nullptr || origin == nullptr ||
      first == nullptr || second == nullptr) {
    kp_factory_projcs_discard(nullptr, nullptr, unit, nullptr, slots);
    return nullptr;
  }
  kp_parameter_value_set(meridian, row.central_meridian);
  kp_parameter_value_set(origin, row.latitude_of_origin);
  if (row.lambert) {
    kp_parameter_value_set(first, row.standard_parallel_1);
    kp_parameter_value_set(second, row.standard_parallel_2);
  } else {
    kp_parameter_value_set(first, row.scale_factor);
  }
  kp_parameter_value_set(easting, false_easting * factor);
  kp_parameter_value_set(northing, false_northing * factor);
  KP_PROJECTION projection = kp_factory_projection(row.lambert ? 43020 : 43006);
  KP_GEOGCS gcs = kp_factory_geogcs(row.geogcs);
  KP_PROJCS pcs =
      kp_projcs_new(county_system_name(row, metres).c_str(), gcs, projection, slots, unit);
  if (pcs == nullptr)
    kp_factory_projcs_discard(projection, gcs, unit, nullptr, slots);
  return pcs;
}

// The county row of a code of a state, or null; whether the code is its
// metre row goes to metres.
const CountyRow *county_row(const CountyRange &range, int32_t code, bool &metres)
{
  metres =
      code >= range.first_foot_code - kMetreOffset && code <= range.last_foot_code - kMetreOffset;
  const int32_t foot_code = metres ? code + kMetreOffset : code;
  if (foot_code < range.first_foot_code || foot_code > range.last_foot_code)
    return nullptr;
  return find_row(county_rows, foot_code);
}

KP_PROJCS county_system(const CountyRange &range, int32_t code)
{
  bool metres = false;
  const CountyRow *row = county_row(range, code, metres);
  return row != nullptr ? build(*row, range.minnesota, metres) : nullptr;
}

} // namespace

namespace kp::catalogue
{

bool county_name(int32_t code, std::string &name)
{
  for (const CountyRange &range : {kMinnesota, kWisconsin}) {
    bool metres = false;
    if (const CountyRow *row = county_row(range, code, metres)) {
      name = county_system_name(*row, metres);
      return true;
    }
  }
  return false;
}

} // namespace kp::catalogue

extern "C" KP_PROJCS kp_factory_projcs_minnesota_counties(int32_t code)
{
  return county_system(kMinnesota, code);
}

extern "C" KP_PROJCS kp_factory_projcs_wisconsin_counties(int32_t code)
{
  return county_system(kWisconsin, code);
}

// The miscellaneous family of predefined projected systems: national grids on
// every projection, the sphere and world systems, continental and polar
// systems and the complex UTM zones. The projection alone decides which
// parameters a system gets.
#include "catalogue/catalogue_rows.h"
#include "catalogue/parameter_codes.h"
#include "catalogue/projcs_build.h"
#include "kp_catalogue.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

namespace
{

using namespace kp::catalogue;
using namespace kp::parameter_code;

static_assert(std::size(MiscRow{}.values) == KP_PARAMETER_SLOTS);

// The parameters of a projection besides the false origin, in the order they
// are made; empty for a projection this family does not build. Lambert's last
// parameter depends on the row.
std::span<const int32_t> parameter_set(int32_t projection)
{
  struct ParameterSet {
    std::initializer_list<int32_t> projections;
    std::initializer_list<int32_t> parameters;
  };
  static const ParameterSet kSets[] = {
      {{43001, 43003, 43008, 43009, 43010, 43011, 43012, 43013, 43014, 43015,
        43016, 43017, 43022, 43029, 43030, 43043, 43044, 43045, 43046, 43048},
       {CM}},
      {{43002, 43004, 43018, 43019, 43024, 43034, 43042, 43050, 43051}, {CM, SP1}},
      {{43005, 43006, 43026, 43028, 43038, 43056}, {CM, LAO, SF}},
      {{43007, 43027}, {CM, LAO, SP1, SP2}},
      {{43020}, {CM, LAO, SP1}},
      {{43021, 43032, 43033}, {CM, LAO}},
      {{43023}, {CM, CP}},
      {{43025, 43035}, {LON1, LON2, LAT1, LAT2, LAC, SF}},
      {{43031}, {LON1, LON2, LAT1, LAT2}},
      {{43036, 43037}, {LC, LAC, AZ, SF}},
      {{43039}, {LC, LAC, PSP1, AZ, SF, XS, YS, ROT}},
      {{43040}, {LO, LAO}},
      {{43041, 43047}, {LC, LAC}},
      {{43049}, {LC, LAC, H}},
      {{43052}, {OPT}},
      {{43053, 43054}, {LC, LAC, AZ, ROT, SF}},
      {{43055}, {CM, OPT}},
  };
  for (const ParameterSet &set : kSets)
    if (std::find(set.projections.begin(), set.projections.end(), projection) !=
        set.projections.end())
      return {set.parameters.begin(), set.parameters.size()};
  return {};
}

// The value of a parameter in its slot: the row's, or what the projection
// fixes.
double parameter_value(const MiscRow &row, int32_t code, int32_t slot)
{
  if (code == YS)
    return 1.0;
  if (code == H)
    return 35800000.0;
  if (code == SP1 && (row.projection == 43018 || row.projection == 43019))
    return std::acos(0.6366197723675814) * 57.29577951308232;
  return row.values[slot];
}

KP_PROJCS build(const MiscRow &row)
{
  const std::span<const int32_t> further = parameter_set(row.projection);
  int32_t codes[KP_PARAMETER_SLOTS] = {FE, FN};
  int32_t count = 2;
  for (int32_t code : further)
    codes[count++] = code;
  if (row.projection == 43020)
    codes[count++] = row.one_parallel ? SF : SP2;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  KP_PARAMETER made[KP_PARAMETER_SLOTS] = {};
  for (int32_t i = 0; i < count; ++i) {
    made[i] = kp_factory_projcs_place(codes[i], slots);
    if (made[i] == nullptr) {
      kp_factory_projcs_discard(nullptr, nullptr, nullptr, nullptr, slots);
      return nullptr;
    }
  }
  for (int32_t i = 0; i < count; ++i)
    kp_parameter_value_set(made[i], parameter_value(row, codes[i], kp_parameter_index(made[i])));
  KP_PROJECTION projection = kp_factory_projection(row.projection);
  KP_GEOGCS gcs = kp_factory_geogcs(row.geogcs);
  KP_UNIT unit = kp_factory_unit(row.unit);
  KP_PROJCS pcs = kp_projcs_new(row.name, gcs, projection, slots, unit);
  if (pcs == nullptr)
    kp_factory_projcs_discard(projection, gcs, unit, nullptr, slots);
  return pcs;
}

// The row of a code, or null.
const MiscRow *misc_row(int32_t code)
{
  const MiscRow *row = find_row(misc_rows, code);
  return row != nullptr && !parameter_set(row->projection).empty() ? row : nullptr;
}

} // namespace

namespace kp::catalogue
{

bool misc_name(int32_t code, std::string &name)
{
  const MiscRow *row = misc_row(code);
  if (row == nullptr)
    return false;
  name = row->name;
  return true;
}

} // namespace kp::catalogue

extern "C" KP_PROJCS kp_factory_projcs_misc(int32_t code)
{
  const MiscRow *row = misc_row(code);
  return row != nullptr ? build(*row) : nullptr;
}

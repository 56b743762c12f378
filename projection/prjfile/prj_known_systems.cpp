// The legacy projection file words of projected systems that equal a fixed
// national grid or a state plane zone of the catalogue.
#include "kp_catalogue.h"
#include "prjfile/prj_systems.h"

#include <string>

namespace
{

// Whether pcs equals the catalogue system of a code (none: no).
bool equals_catalogue(KP_PROJCS pcs, int32_t code)
{
  KP_PROJCS candidate = kp_factory_projcs(code);
  const bool equal = candidate != nullptr && kp_projcs_eq(pcs, candidate);
  kp_projcs_del(candidate);
  return equal;
}

struct FixedSystem {
  int32_t code;
  const char *projection, *datum, *spheroid, *shift, *line1;
};

// clang-format off
constexpr FixedSystem kFixedSystems[] = {
    {27700, "GREATBRITAIN_GRID", "OGB", "AIRY",    "0.0", ""},
    {27200, "NEWZEALAND_GRID",   "GEO", "INT1909", "0.0", ""},
    {29873, "RSO",               "",    "",        "",    " 1 Enter: Brunei (1) or Malaysia(2)"},
};
// clang-format on

struct CodeRange {
  int32_t first, last;
};

// State plane groups: the catalogue codes of each and the words they write.
struct StatePlaneGroup {
  CodeRange ranges[3];
  const char *datum, *spheroid, *units, *axes;
};

constexpr const char *kInternationalFeet = "3.280839895013123";

// clang-format off
constexpr StatePlaneGroup kAlaskaZone1[] = {
    {{{26731, 26731}},                                "NAD27", "CLARKE1866", "FEET",   ""},
    {{{26931, 26931}},                                "NAD83", "GRS80",      "METERS", ""},
    {{{102631, 102631}},                              "NAD83", "GRS80",      "FEET",   ""},
};

constexpr StatePlaneGroup kStatePlaneGroups[] = {
    {{{26729, 26798}, {32001, 32060}, {65061, 65061}}, "NAD27", "CLARKE1866", "FEET",             ""},
    {{{26929, 26998}, {32100, 32161}, {65161, 65161}}, "NAD83", "GRS80",      "METERS",           ""},
    {{{2222, 2224},   {2251, 2253},   {2256, 2256}},   "NAD83", "GRS80",      kInternationalFeet, ""},
    {{{102629, 102766}},                               "NAD83", "GRS80",      "FEET",             ""},
    {{{2759, 2866}},                                   "HPGN",  "GRS80",      "METERS",           ""},
    {{{2867, 2869},   {2896, 2898},   {2901, 2901}},   "HPGN",  "GRS80",      kInternationalFeet, ""},
    {{{2928, 2930}},                                   "HPGN",  "GRS80",      "FEET",             ""},
    {{{26801, 26803}, {26811, 26813}},                 "NAD27", "",           "FEET",             "6378450.047  6356826.620026"},
};
// clang-format on

template <size_t N>
const StatePlaneGroup *matching_group(KP_PROJCS pcs, const StatePlaneGroup (&groups)[N])
{
  for (const StatePlaneGroup &group : groups)
    for (const CodeRange &range : group.ranges)
      for (int32_t code = range.first; range.first != 0 && code <= range.last; ++code)
        if (equals_catalogue(pcs, code))
          return &group;
  return nullptr;
}

// The FIPS zone of a state plane name: the four characters after "FIPS_",
// without one leading zero.
std::string fipszone_of(KP_PROJCS pcs)
{
  char name[KP_NAME_SIZE];
  kp_projcs_name(pcs, name);
  const std::string text = name;
  const size_t at = text.find("FIPS_");
  if (at == std::string::npos)
    return "";
  std::string zone = text.substr(at + 5, 4);
  if (!zone.empty() && zone[0] == '0')
    zone.erase(0, 1);
  return zone;
}

// The group of the state plane zone that pcs equals, or null.
const StatePlaneGroup *state_plane_group(KP_PROJCS pcs)
{
  KP_PROJECTION projection = kp_projcs_projection(pcs);
  for (const int32_t code : {43006, 43020, 43036}) {
    KP_PROJECTION candidate = kp_factory_projection(code);
    const bool equal = kp_projection_eq(projection, candidate);
    kp_projection_del(candidate);
    if (equal)
      return code == 43036 ? matching_group(pcs, kAlaskaZone1)
                           : matching_group(pcs, kStatePlaneGroups);
  }
  return nullptr;
}

} // namespace

namespace kp
{

bool prj_known_system_record(KP_PROJCS pcs, PrjRecord &record)
{
  for (const FixedSystem &fixed : kFixedSystems) {
    if (!equals_catalogue(pcs, fixed.code))
      continue;
    record.projection = fixed.projection;
    record.datum = fixed.datum;
    record.spheroid = fixed.spheroid;
    record.units = "METERS";
    record.xshift = fixed.shift;
    record.yshift = fixed.shift;
    record.parameters[1] = fixed.line1;
    return true;
  }
  const StatePlaneGroup *group = state_plane_group(pcs);
  if (group == nullptr)
    return false;
  record.projection = "STATEPLANE";
  record.fipszone = fipszone_of(pcs);
  record.datum = group->datum;
  record.spheroid = group->spheroid;
  record.units = group->units;
  record.parameters[0] = group->axes;
  record.xshift = "0.0";
  record.yshift = "0.0";
  return true;
}

} // namespace kp

// State plane systems of the legacy projection file: a zone chosen by its
// zone number or FIPS code, the datum word and the units.
#include "kp_catalogue.h"
#include "kp_geodetic.h"
#include "kp_prjfile.h"
#include "prjfile/prj_systems.h"
#include "prjfile/prj_units.h"
#include "prjfile/prj_words.h"

#include <cmath>
#include <string>

namespace
{

// A zone by its FIPS code and zone number (0: none) and its predefined
// systems (0: none): NAD 1927 in US survey feet, NAD 1983 in metres and in
// US survey feet, NAD 1983 HARN in metres.
struct ZoneRow {
  int32_t fips, zone, nad27, nad83, nad83_feet, hpgn;
};

// clang-format off
constexpr ZoneRow kZones[] = {
    {101,  3101, 26729, 26929, 102629, 2759},
    {102,  3126, 26730, 26930, 102630, 2760},
    {201,  3151, 26748, 26948, 102648, 2761},
    {202,  3176, 26749, 26949, 102649, 2762},
    {203,  3201, 26750, 26950, 102650, 2763},
    {301,  3226, 26751, 26951, 102651, 0},
    {302,  3251, 26752, 26952, 102652, 0},
    {401,  3276, 26741, 26941, 2225,   2766},
    {402,  3301, 26742, 26942, 2226,   2767},
    {403,  3326, 26743, 26943, 2227,   2768},
    {404,  3351, 26744, 26944, 2228,   2769},
    {405,  3376, 26745, 26945, 2229,   2770},
    {406,  3401, 26746, 26946, 2230,   2771},
    {407,  3426, 26747, 0,     0,      0},
    {501,  3451, 26753, 26953, 2231,   2772},
    {502,  3476, 26754, 26954, 2232,   2773},
    {503,  3501, 26755, 26955, 2233,   2774},
    {600,  3526, 26756, 26956, 2234,   2775},
    {700,  3551, 26757, 26957, 2235,   2776},
    {901,  3601, 26758, 26958, 2236,   2777},
    {902,  3626, 26759, 26959, 2237,   2778},
    {903,  3576, 26760, 26960, 2238,   2779},
    {1001, 3651, 26766, 26966, 2239,   2780},
    {1002, 3676, 26767, 26967, 2240,   2781},
    {1101, 3701, 26768, 26968, 2241,   2787},
    {1102, 3726, 26769, 26969, 2242,   2788},
    {1103, 3751, 26770, 26970, 2243,   2789},
    {1201, 3776, 26771, 26971, 102671, 2790},
    {1202, 3801, 26772, 26972, 102672, 2791},
    {1301, 3826, 26773, 26973, 2965,   2792},
    {1302, 3851, 26774, 26974, 2966,   2793},
    {1401, 3876, 26775, 26975, 102675, 0},
    {1402, 3901, 26776, 26976, 102676, 0},
    {1501, 3926, 26777, 26977, 102677, 2796},
    {1502, 3951, 26778, 26978, 102678, 2797},
    {1601, 3976, 26779, 26979, 2246,   2798},
    {1602, 4001, 26780, 26980, 2247,   2799},
    {1701, 4026, 26781, 26981, 102681, 2800},
    {1702, 4051, 26782, 26982, 102682, 2801},
    {1801, 4076, 26783, 26983, 102683, 2802},
    {1802, 4101, 26784, 26984, 102684, 2803},
    {1900, 4126, 26785, 26985, 2248,   2804},
    {2001, 4151, 26786, 26986, 2249,   2805},
    {2002, 4176, 26787, 26987, 2250,   2806},
    {2111, 6351, 26788, 26988, 102688, 2807},
    {2112, 6376, 26789, 26989, 102689, 2808},
    {2113, 6401, 26790, 26990, 102690, 2809},
    {2201, 4276, 26791, 26991, 102691, 0},
    {2202, 4301, 26792, 26992, 102692, 0},
    {2203, 4326, 26793, 26993, 102693, 0},
    {2301, 4351, 26794, 26994, 2254,   2813},
    {2302, 4376, 26795, 26995, 2255,   2814},
    {2401, 4401, 26796, 26996, 102696, 0},
    {2402, 4426, 26797, 26997, 102697, 0},
    {2403, 4451, 26798, 26998, 102698, 0},
    {2500, 0,    0,     32100, 102700, 2818},
    {2501, 4476, 32001, 0,     0,      0},
    {2502, 4501, 32002, 0,     0,      0},
    {2503, 4526, 32003, 0,     0,      0},
    {2600, 0,    0,     32104, 102704, 2819},
    {2601, 4551, 32005, 0,     0,      0},
    {2602, 4576, 32006, 0,     0,      0},
    {2701, 4601, 32007, 32107, 102707, 2820},
    {2702, 4626, 32008, 32108, 102708, 2821},
    {2703, 4651, 32009, 32109, 102709, 2822},
    {2800, 4676, 32010, 32110, 102710, 2823},
    {2900, 4701, 32011, 32111, 102711, 2824},
    {3001, 4726, 32012, 32112, 2257,   2825},
    {3002, 4751, 32013, 32113, 2258,   2826},
    {3003, 4776, 32014, 32114, 2259,   2827},
    {3101, 4801, 32015, 32115, 2260,   2828},
    {3102, 4826, 32016, 32116, 2261,   2829},
    {3103, 4851, 32017, 32117, 2262,   2830},
    {3104, 4876, 32018, 32118, 2263,   2831},
    {3200, 4901, 32019, 32119, 2264,   0},
    {3301, 4926, 32020, 32120, 102720, 2832},
    {3302, 4951, 32021, 32121, 102721, 2833},
    {3401, 4976, 32022, 32122, 102722, 2834},
    {3402, 5001, 32023, 32123, 102723, 2835},
    {3501, 5026, 32024, 32124, 2267,   2836},
    {3502, 5051, 32025, 32125, 2268,   2837},
    {3601, 5076, 32026, 32126, 102726, 2838},
    {3602, 5101, 32027, 32127, 102727, 2839},
    {3701, 5126, 32028, 32128, 2271,   0},
    {3702, 5151, 32029, 32129, 2272,   0},
    {3800, 5176, 32030, 32130, 102730, 2840},
    {3900, 0,    0,     32133, 102733, 0},
    {3901, 5201, 32031, 0,     0,      0},
    {3902, 5226, 32033, 0,     0,      0},
    {4001, 5251, 32034, 32134, 102734, 2841},
    {4002, 5276, 32035, 32135, 102735, 2842},
    {4100, 5301, 32036, 32136, 2274,   2843},
    {4201, 5326, 32037, 32137, 2275,   2844},
    {4202, 5351, 32038, 32138, 2276,   2845},
    {4203, 5376, 32039, 32139, 2277,   2846},
    {4204, 5401, 32040, 32140, 2278,   2847},
    {4205, 5426, 32041, 32141, 2279,   2848},
    {4301, 5451, 32042, 32142, 102742, 2849},
    {4302, 5476, 32043, 32143, 102743, 2850},
    {4303, 5501, 32044, 32144, 102744, 2851},
    {4400, 5526, 32045, 32145, 102745, 2852},
    {4501, 5551, 32046, 32146, 2283,   2853},
    {4502, 5576, 32047, 32147, 2284,   2854},
    {4601, 5601, 32048, 32148, 2285,   2855},
    {4602, 5626, 32049, 32149, 2286,   2856},
    {4701, 5651, 32050, 32150, 102750, 2857},
    {4702, 5676, 32051, 32151, 102751, 2858},
    {4801, 5701, 32052, 32152, 2287,   2859},
    {4802, 5726, 32053, 32153, 2288,   2860},
    {4803, 5751, 32054, 32154, 2289,   2861},
    {4901, 5776, 32055, 32155, 102755, 2862},
    {4902, 5801, 32056, 32156, 102756, 2863},
    {4903, 5826, 32057, 32157, 102757, 2864},
    {4904, 5851, 32058, 32158, 102758, 2865},
    {5001, 6101, 26731, 26931, 102631, 0},
    {5002, 6126, 26732, 26932, 102632, 0},
    {5003, 6151, 26733, 26933, 102633, 0},
    {5004, 6176, 26734, 26934, 102634, 0},
    {5005, 6201, 26735, 26935, 102635, 0},
    {5006, 6226, 26736, 26936, 102636, 0},
    {5007, 6251, 26737, 26937, 102637, 0},
    {5008, 6276, 26738, 26938, 102638, 0},
    {5009, 6301, 26739, 26939, 102639, 0},
    {5010, 6326, 26740, 26940, 102640, 0},
    {5101, 5876, 26761, 26961, 102661, 2782},
    {5102, 5901, 26762, 26962, 102662, 2783},
    {5103, 5926, 26763, 26963, 102663, 2784},
    {5104, 5951, 26764, 26964, 102664, 2785},
    {5105, 5976, 26765, 26965, 102665, 2786},
    {5200, 0,    0,     32161, 102761, 2866},
    {5201, 6001, 32059, 0,     0,      0},
    {5202, 6051, 32060, 0,     0,      0},
    {5300, 0,    65062, 0,     0,      0},
    {5400, 0,    65061, 65161, 102766, 0},
};
// clang-format on

enum class Datum { NAD27, NAD83, HPGN };
enum class UnitClass { Metres, UsFeet, InternationalFeet, Other };

const ZoneRow *find_zone(int32_t zone, int32_t fips)
{
  for (const ZoneRow &row : kZones)
    if (zone >= 1 ? row.zone == zone : row.fips == fips)
      return &row;
  return nullptr;
}

// A copy of base under a new name and unit, with its false origin scaled
// and then shifted; takes the unit. Null when a copy fails.
KP_PROJCS derived_system(KP_PROJCS base, const std::string &name, KP_UNIT unit, double scale,
                         double xshift, double yshift)
{
  KP_PARAMETER base_slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(base, base_slots);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  bool copied = true;
  for (int i = 0; i < KP_PARAMETER_SLOTS; ++i) {
    if (base_slots[i] == nullptr)
      continue;
    slots[i] = kp_parameter_clone(base_slots[i]);
    copied = copied && slots[i] != nullptr;
  }
  for (int i = 0; i < 2 && copied; ++i)
    if (slots[i] != nullptr)
      kp_parameter_value_set(slots[i],
                             kp_parameter_value(slots[i]) * scale + (i == 0 ? xshift : yshift));
  KP_GEOGCS gcs = kp_geogcs_clone(kp_projcs_geogcs(base));
  KP_PROJECTION projection = kp_projection_clone(kp_projcs_projection(base));
  KP_PROJCS pcs =
      copied ? kp_projcs_new(name.substr(0, KP_NAME_SIZE - 1).c_str(), gcs, projection, slots, unit)
             : nullptr;
  if (pcs == nullptr) {
    for (KP_PARAMETER parameter : slots)
      kp_parameter_del(parameter);
    kp_geogcs_del(gcs);
    kp_projection_del(projection);
    kp_unit_del(unit);
  }
  return pcs;
}

std::string name_of(KP_PROJCS pcs)
{
  char name[KP_NAME_SIZE];
  kp_projcs_name(pcs, name);
  return name;
}

} // namespace

namespace kp
{

KP_PROJCS prj_state_plane(const PrjRecord &record, int32_t *status)
{
  const int32_t zone = prj_integer(record.zone);
  const int32_t fips = prj_integer(record.fipszone);

  Datum datum;
  if (record.datum == "NAD27")
    datum = Datum::NAD27;
  else if (record.datum == "NAD83")
    datum = Datum::NAD83;
  else if (record.datum == "HPGN")
    datum = Datum::HPGN;
  else {
    *status = KP_PRJ_BAD_DATUM;
    return nullptr;
  }

  UnitClass unit_class = UnitClass::Other;
  double units_number = 0;
  if (starts_with(record.units, "ME"))
    unit_class = UnitClass::Metres;
  else if (starts_with(record.units, "FE"))
    unit_class = UnitClass::UsFeet;
  else {
    units_number = prj_number(record.units);
    if (kp_eq(units_number, 3.280839895013123) || kp_eq(units_number, 3.280839895))
      unit_class = UnitClass::InternationalFeet;
  }

  const ZoneRow *row = zone >= 1 || fips >= 1 ? find_zone(zone, fips) : nullptr;
  if (row == nullptr) {
    *status = KP_PRJ_BAD_ZONE;
    return nullptr;
  }

  int32_t predefined = 0;
  if (datum == Datum::NAD27 && unit_class == UnitClass::UsFeet)
    predefined = row->nad27;
  else if (datum == Datum::NAD83 && unit_class == UnitClass::Metres)
    predefined = row->nad83;
  else if (datum == Datum::NAD83 && unit_class == UnitClass::UsFeet)
    predefined = row->nad83_feet;
  else if (datum == Datum::HPGN && unit_class == UnitClass::Metres)
    predefined = row->hpgn;

  KP_PROJCS pcs = nullptr;
  if (predefined != 0) {
    pcs = kp_factory_projcs(predefined);
  } else {
    const int32_t base_code = datum == Datum::NAD27   ? row->nad27
                              : datum == Datum::NAD83 ? row->nad83
                                                      : row->hpgn;
    if (base_code == 0) {
      *status = KP_PRJ_BAD_DATUM;
      return nullptr;
    }
    KP_UNIT unit = nullptr;
    const char *suffix = "";
    switch (unit_class) {
    case UnitClass::Metres:
      unit = kp_factory_unit(9001);
      suffix = "_Meters";
      break;
    case UnitClass::UsFeet:
      unit = kp_factory_unit(9003);
      suffix = "_Feet";
      break;
    case UnitClass::InternationalFeet:
      unit = kp_factory_unit(9002);
      suffix = "_Feet_Intl";
      break;
    case UnitClass::Other:
      if (!prj_units_per_base_valid(units_number)) {
        *status = KP_PRJ_BAD_UNITS;
        return nullptr;
      }
      unit = kp_unit_new("User_Defined_Unit", 1.0 / units_number);
      suffix = "_AltUnits";
      break;
    }
    KP_PROJCS base = unit != nullptr ? kp_factory_projcs(base_code) : nullptr;
    if (base != nullptr) {
      const double scale = kp_unit_factor(kp_projcs_unit(base)) / kp_unit_factor(unit);
      pcs = derived_system(base, name_of(base) + suffix, unit, scale, 0, 0);
      kp_projcs_del(base);
    } else {
      kp_unit_del(unit);
    }
  }
  if (pcs == nullptr) {
    *status = KP_PRJ_FAILED;
    return nullptr;
  }

  double xs = 0.0, ys = 0.0;
  if (!prj_shift(record.xshift, &xs) || !prj_shift(record.yshift, &ys)) {
    kp_projcs_del(pcs);
    *status = KP_PRJ_BAD_PROJECTION;
    return nullptr;
  }
  if (std::fabs(xs) <= KP_GEODETIC_TOLERANCE && std::fabs(ys) <= KP_GEODETIC_TOLERANCE)
    return pcs;
  KP_PROJCS shifted = derived_system(pcs, name_of(pcs) + "_Shifted",
                                     kp_unit_clone(kp_projcs_unit(pcs)), 1.0, xs, ys);
  kp_projcs_del(pcs);
  if (shifted == nullptr)
    *status = KP_PRJ_FAILED;
  return shifted;
}

} // namespace kp

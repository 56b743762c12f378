// State plane systems on NAD 1983 and NAD 1983 HARN. Every system of a
// zone shares the zone's constants in metres; the foot systems convert the
// false origin with the factor of their unit.
#include "catalogue/predefined_systems.h"

#include <iterator>
#include <string>

namespace
{

enum class Kind { TM, LCC, HOM, POLY };

using kp::dm;
using namespace kp::parameter_code;

// One zone: its codes (0 where the zone has no such system) and constants.
// TM: a central meridian, b latitude of origin, c the scale denominator n
// of the scale factor 1 - 1/n (0 for a scale factor of 1). LCC: a central
// meridian, b latitude of origin, c and d the standard parallels. POLY: a
// central meridian, b latitude of origin. False origin in metres.
struct Zone {
  int32_t metres, feet, feet_intl, harn, harn_feet;
  bool harn_feet_intl;
  const char *zone;
  Kind kind;
  double a, b, c, d, fe, fn;
};

constexpr bool I = true, U = false;

// clang-format off
constexpr Zone kZones[] = {
    {26929, 102629, 0,    2759, 0,      U, "Alabama_East_FIPS_0101",               Kind::TM,  dm(-85, 50),  dm(30, 30),  25000,       0,           200000,      0},
    {26930, 102630, 0,    2760, 0,      U, "Alabama_West_FIPS_0102",               Kind::TM,  dm(-87, 30),  dm(30, 0),   15000,       0,           600000,      0},
    {26931, 102631, 0,    0,    0,      U, "Alaska_1_FIPS_5001",                   Kind::HOM, 0,            0,           0,           0,           5000000,     -5000000},
    {26932, 102632, 0,    0,    0,      U, "Alaska_2_FIPS_5002",                   Kind::TM,  dm(-142, 0),  dm(54, 0),   10000,       0,           500000,      0},
    {26933, 102633, 0,    0,    0,      U, "Alaska_3_FIPS_5003",                   Kind::TM,  dm(-146, 0),  dm(54, 0),   10000,       0,           500000,      0},
    {26934, 102634, 0,    0,    0,      U, "Alaska_4_FIPS_5004",                   Kind::TM,  dm(-150, 0),  dm(54, 0),   10000,       0,           500000,      0},
    {26935, 102635, 0,    0,    0,      U, "Alaska_5_FIPS_5005",                   Kind::TM,  dm(-154, 0),  dm(54, 0),   10000,       0,           500000,      0},
    {26936, 102636, 0,    0,    0,      U, "Alaska_6_FIPS_5006",                   Kind::TM,  dm(-158, 0),  dm(54, 0),   10000,       0,           500000,      0},
    {26937, 102637, 0,    0,    0,      U, "Alaska_7_FIPS_5007",                   Kind::TM,  dm(-162, 0),  dm(54, 0),   10000,       0,           500000,      0},
    {26938, 102638, 0,    0,    0,      U, "Alaska_8_FIPS_5008",                   Kind::TM,  dm(-166, 0),  dm(54, 0),   10000,       0,           500000,      0},
    {26939, 102639, 0,    0,    0,      U, "Alaska_9_FIPS_5009",                   Kind::TM,  dm(-170, 0),  dm(54, 0),   10000,       0,           500000,      0},
    {26940, 102640, 0,    0,    0,      U, "Alaska_10_FIPS_5010",                  Kind::LCC, dm(-176, 0),  dm(51, 0),   dm(51, 50),  dm(53, 50),  1000000,     0},
    {26941, 2225,   0,    2766, 2870,   U, "California_I_FIPS_0401",               Kind::LCC, dm(-122, 0),  dm(39, 20),  dm(40, 0),   dm(41, 40),  2000000,     500000},
    {26942, 2226,   0,    2767, 2871,   U, "California_II_FIPS_0402",              Kind::LCC, dm(-122, 0),  dm(37, 40),  dm(38, 20),  dm(39, 50),  2000000,     500000},
    {26943, 2227,   0,    2768, 2872,   U, "California_III_FIPS_0403",             Kind::LCC, dm(-120, 30), dm(36, 30),  dm(37, 4),   dm(38, 26),  2000000,     500000},
    {26944, 2228,   0,    2769, 2873,   U, "California_IV_FIPS_0404",              Kind::LCC, dm(-119, 0),  dm(35, 20),  dm(36, 0),   dm(37, 15),  2000000,     500000},
    {26945, 2229,   0,    2770, 2874,   U, "California_V_FIPS_0405",               Kind::LCC, dm(-118, 0),  dm(33, 30),  dm(34, 2),   dm(35, 28),  2000000,     500000},
    {26946, 2230,   0,    2771, 2875,   U, "California_VI_FIPS_0406",              Kind::LCC, dm(-116, 15), dm(32, 10),  dm(32, 47),  dm(33, 53),  2000000,     500000},
    {26948, 102648, 2222, 2761, 2867,   I, "Arizona_East_FIPS_0201",               Kind::TM,  dm(-110, 10), dm(31, 0),   10000,       0,           213360,      0},
    {26949, 102649, 2223, 2762, 2868,   I, "Arizona_Central_FIPS_0202",            Kind::TM,  dm(-111, 55), dm(31, 0),   10000,       0,           213360,      0},
    {26950, 102650, 2224, 2763, 2869,   I, "Arizona_West_FIPS_0203",               Kind::TM,  dm(-113, 45), dm(31, 0),   15000,       0,           213360,      0},
    {26951, 102651, 0,    2764, 0,      U, "Arkansas_North_FIPS_0301",             Kind::LCC, dm(-92, 0),   dm(34, 20),  dm(34, 56),  dm(36, 14),  400000,      0},
    {26952, 102652, 0,    2765, 0,      U, "Arkansas_South_FIPS_0302",             Kind::LCC, dm(-92, 0),   dm(32, 40),  dm(33, 18),  dm(34, 46),  400000,      400000},
    {26953, 2231,   0,    2772, 2876,   U, "Colorado_North_FIPS_0501",             Kind::LCC, dm(-105, 30), dm(39, 20),  dm(39, 43),  dm(40, 47),  914401.8289, 304800.6096},
    {26954, 2232,   0,    2773, 2877,   U, "Colorado_Central_FIPS_0502",           Kind::LCC, dm(-105, 30), dm(37, 50),  dm(38, 27),  dm(39, 45),  914401.8289, 304800.6096},
    {26955, 2233,   0,    2774, 2878,   U, "Colorado_South_FIPS_0503",             Kind::LCC, dm(-105, 30), dm(36, 40),  dm(37, 14),  dm(38, 26),  914401.8289, 304800.6096},
    {26956, 2234,   0,    2775, 2879,   U, "Connecticut_FIPS_0600",                Kind::LCC, dm(-72, 45),  dm(40, 50),  dm(41, 12),  dm(41, 52),  304800.6096, 152400.3048},
    {26957, 2235,   0,    2776, 2880,   U, "Delaware_FIPS_0700",                   Kind::TM,  dm(-75, 25),  dm(38, 0),   200000,      0,           200000,      0},
    {26958, 2236,   0,    2777, 2881,   U, "Florida_East_FIPS_0901",               Kind::TM,  dm(-81, 0),   dm(24, 20),  17000,       0,           200000,      0},
    {26959, 2237,   0,    2778, 2882,   U, "Florida_West_FIPS_0902",               Kind::TM,  dm(-82, 0),   dm(24, 20),  17000,       0,           200000,      0},
    {26960, 2238,   0,    2779, 2883,   U, "Florida_North_FIPS_0903",              Kind::LCC, dm(-84, 30),  dm(29, 0),   dm(29, 35),  dm(30, 45),  600000,      0},
    {26961, 102661, 0,    2782, 102461, U, "Hawaii_1_FIPS_5101",                   Kind::TM,  dm(-155, 30), dm(18, 50),  30000,       0,           500000,      0},
    {26962, 102662, 0,    2783, 102462, U, "Hawaii_2_FIPS_5102",                   Kind::TM,  dm(-156, 40), dm(20, 20),  30000,       0,           500000,      0},
    {26963, 102663, 0,    2784, 102463, U, "Hawaii_3_FIPS_5103",                   Kind::TM,  dm(-158, 0),  dm(21, 10),  100000,      0,           500000,      0},
    {26964, 102664, 0,    2785, 102464, U, "Hawaii_4_FIPS_5104",                   Kind::TM,  dm(-159, 30), dm(21, 50),  100000,      0,           500000,      0},
    {26965, 102665, 0,    2786, 102465, U, "Hawaii_5_FIPS_5105",                   Kind::TM,  dm(-160, 10), dm(21, 40),  0,           0,           500000,      0},
    {26966, 2239,   0,    2780, 2884,   U, "Georgia_East_FIPS_1001",               Kind::TM,  dm(-82, 10),  dm(30, 0),   10000,       0,           200000,      0},
    {26967, 2240,   0,    2781, 2885,   U, "Georgia_West_FIPS_1002",               Kind::TM,  dm(-84, 10),  dm(30, 0),   10000,       0,           700000,      0},
    {26968, 2241,   0,    2787, 2886,   U, "Idaho_East_FIPS_1101",                 Kind::TM,  dm(-112, 10), dm(41, 40),  19000,       0,           200000,      0},
    {26969, 2242,   0,    2788, 2887,   U, "Idaho_Central_FIPS_1102",              Kind::TM,  dm(-114, 0),  dm(41, 40),  19000,       0,           500000,      0},
    {26970, 2243,   0,    2789, 2888,   U, "Idaho_West_FIPS_1103",                 Kind::TM,  dm(-115, 45), dm(41, 40),  15000,       0,           800000,      0},
    {26971, 102671, 0,    2790, 0,      U, "Illinois_East_FIPS_1201",              Kind::TM,  dm(-88, 20),  dm(36, 40),  40000,       0,           300000,      0},
    {26972, 102672, 0,    2791, 0,      U, "Illinois_West_FIPS_1202",              Kind::TM,  dm(-90, 10),  dm(36, 40),  17000,       0,           700000,      0},
    {26973, 2965,   0,    2792, 2967,   U, "Indiana_East_FIPS_1301",               Kind::TM,  dm(-85, 40),  dm(37, 30),  30000,       0,           100000,      250000},
    {26974, 2966,   0,    2793, 2968,   U, "Indiana_West_FIPS_1302",               Kind::TM,  dm(-87, 5),   dm(37, 30),  30000,       0,           900000,      250000},
    {26975, 102675, 0,    2794, 0,      U, "Iowa_North_FIPS_1401",                 Kind::LCC, dm(-93, 30),  dm(41, 30),  dm(42, 4),   dm(43, 16),  1500000,     1000000},
    {26976, 102676, 0,    2795, 0,      U, "Iowa_South_FIPS_1402",                 Kind::LCC, dm(-93, 30),  dm(40, 0),   dm(40, 37),  dm(41, 47),  500000,      0},
    {26977, 102677, 0,    2796, 0,      U, "Kansas_North_FIPS_1501",               Kind::LCC, dm(-98, 0),   dm(38, 20),  dm(38, 43),  dm(39, 47),  400000,      0},
    {26978, 102678, 0,    2797, 0,      U, "Kansas_South_FIPS_1502",               Kind::LCC, dm(-98, 30),  dm(36, 40),  dm(37, 16),  dm(38, 34),  400000,      400000},
    {26979, 2246,   0,    2798, 2891,   U, "Kentucky_North_FIPS_1601",             Kind::LCC, dm(-84, 15),  dm(37, 30),  dm(37, 58),  dm(38, 58),  500000,      0},
    {26980, 2247,   0,    2799, 2892,   U, "Kentucky_South_FIPS_1602",             Kind::LCC, dm(-85, 45),  dm(36, 20),  dm(36, 44),  dm(37, 56),  500000,      500000},
    {26981, 102681, 0,    2800, 0,      U, "Louisiana_North_FIPS_1701",            Kind::LCC, dm(-92, 30),  dm(30, 30),  dm(31, 10),  dm(32, 40),  1000000,     0},
    {26982, 102682, 0,    2801, 0,      U, "Louisiana_South_FIPS_1702",            Kind::LCC, dm(-91, 20),  dm(28, 30),  dm(29, 18),  dm(30, 42),  1000000,     0},
    {26983, 102683, 0,    2802, 0,      U, "Maine_East_FIPS_1801",                 Kind::TM,  dm(-68, 30),  dm(43, 40),  10000,       0,           300000,      0},
    {26984, 102684, 0,    2803, 0,      U, "Maine_West_FIPS_1802",                 Kind::TM,  dm(-70, 10),  dm(42, 50),  30000,       0,           900000,      0},
    {26985, 2248,   0,    2804, 2893,   U, "Maryland_FIPS_1900",                   Kind::LCC, dm(-77, 0),   dm(37, 40),  dm(38, 18),  dm(39, 27),  400000,      0},
    {26986, 2249,   0,    2805, 2894,   U, "Massachusetts_Mainland_FIPS_2001",     Kind::LCC, dm(-71, 30),  dm(41, 0),   dm(41, 43),  dm(42, 41),  200000,      750000},
    {26987, 2250,   0,    2806, 2895,   U, "Massachusetts_Island_FIPS_2002",       Kind::LCC, dm(-70, 30),  dm(41, 0),   dm(41, 17),  dm(41, 29),  500000,      0},
    {26988, 102688, 2251, 2807, 2896,   I, "Michigan_North_FIPS_2111",             Kind::LCC, dm(-87, 0),   dm(44, 47),  dm(45, 29),  dm(47, 5),   8000000,     0},
    {26989, 102689, 2252, 2808, 2897,   I, "Michigan_Central_FIPS_2112",           Kind::LCC, dm(-84, 22),  dm(43, 19),  dm(44, 11),  dm(45, 42),  6000000,     0},
    {26990, 102690, 2253, 2809, 2898,   I, "Michigan_South_FIPS_2113",             Kind::LCC, dm(-84, 22),  dm(41, 30),  dm(42, 6),   dm(43, 40),  4000000,     0},
    {26991, 102691, 0,    2810, 0,      U, "Minnesota_North_FIPS_2201",            Kind::LCC, dm(-93, 6),   dm(46, 30),  dm(47, 2),   dm(48, 38),  800000,      100000},
    {26992, 102692, 0,    2811, 0,      U, "Minnesota_Central_FIPS_2202",          Kind::LCC, dm(-94, 15),  dm(45, 0),   dm(45, 37),  dm(47, 3),   800000,      100000},
    {26993, 102693, 0,    2812, 0,      U, "Minnesota_South_FIPS_2203",            Kind::LCC, dm(-94, 0),   dm(43, 0),   dm(43, 47),  dm(45, 13),  800000,      100000},
    {26994, 2254,   0,    2813, 2899,   U, "Mississippi_East_FIPS_2301",           Kind::TM,  dm(-88, 50),  dm(29, 30),  20000,       0,           300000,      0},
    {26995, 2255,   0,    2814, 2900,   U, "Mississippi_West_FIPS_2302",           Kind::TM,  dm(-90, 20),  dm(29, 30),  20000,       0,           700000,      0},
    {26996, 102696, 0,    2815, 0,      U, "Missouri_East_FIPS_2401",              Kind::TM,  dm(-90, 30),  dm(35, 50),  15000,       0,           250000,      0},
    {26997, 102697, 0,    2816, 0,      U, "Missouri_Central_FIPS_2402",           Kind::TM,  dm(-92, 30),  dm(35, 50),  15000,       0,           500000,      0},
    {26998, 102698, 0,    2817, 0,      U, "Missouri_West_FIPS_2403",              Kind::TM,  dm(-94, 30),  dm(36, 10),  17000,       0,           850000,      0},
    {32100, 102700, 2256, 2818, 2901,   I, "Montana_FIPS_2500",                    Kind::LCC, dm(-109, 30), dm(44, 15),  dm(45, 0),   dm(49, 0),   600000,      0},
    {32104, 102704, 0,    2819, 0,      U, "Nebraska_FIPS_2600",                   Kind::LCC, dm(-100, 0),  dm(39, 50),  dm(40, 0),   dm(43, 0),   500000,      0},
    {32107, 102707, 0,    2820, 0,      U, "Nevada_East_FIPS_2701",                Kind::TM,  dm(-115, 35), dm(34, 45),  10000,       0,           200000,      8000000},
    {32108, 102708, 0,    2821, 0,      U, "Nevada_Central_FIPS_2702",             Kind::TM,  dm(-116, 40), dm(34, 45),  10000,       0,           500000,      6000000},
    {32109, 102709, 0,    2822, 0,      U, "Nevada_West_FIPS_2703",                Kind::TM,  dm(-118, 35), dm(34, 45),  10000,       0,           800000,      4000000},
    {32110, 102710, 0,    2823, 0,      U, "New_Hampshire_FIPS_2800",              Kind::TM,  dm(-71, 40),  dm(42, 30),  30000,       0,           300000,      0},
    {32111, 102711, 0,    2824, 0,      U, "New_Jersey_FIPS_2900",                 Kind::TM,  dm(-74, 30),  dm(38, 50),  10000,       0,           150000,      0},
    {32112, 2257,   0,    2825, 2902,   U, "New_Mexico_East_FIPS_3001",            Kind::TM,  dm(-104, 20), dm(31, 0),   11000,       0,           165000,      0},
    {32113, 2258,   0,    2826, 2903,   U, "New_Mexico_Central_FIPS_3002",         Kind::TM,  dm(-106, 15), dm(31, 0),   10000,       0,           500000,      0},
    {32114, 2259,   0,    2827, 2904,   U, "New_Mexico_West_FIPS_3003",            Kind::TM,  dm(-107, 50), dm(31, 0),   12000,       0,           830000,      0},
    {32115, 2260,   0,    2828, 2905,   U, "New_York_East_FIPS_3101",              Kind::TM,  dm(-74, 30),  dm(38, 50),  10000,       0,           150000,      0},
    {32116, 2261,   0,    2829, 2906,   U, "New_York_Central_FIPS_3102",           Kind::TM,  dm(-76, 35),  dm(40, 0),   16000,       0,           250000,      0},
    {32117, 2262,   0,    2830, 2907,   U, "New_York_West_FIPS_3103",              Kind::TM,  dm(-78, 35),  dm(40, 0),   16000,       0,           350000,      0},
    {32118, 2263,   0,    2831, 2908,   U, "New_York_Long_Island_FIPS_3104",       Kind::LCC, dm(-74, 0),   dm(40, 10),  dm(40, 40),  dm(41, 2),   300000,      0},
    {32119, 2264,   0,    0,    0,      U, "North_Carolina_FIPS_3200",             Kind::LCC, dm(-79, 0),   dm(33, 45),  dm(34, 20),  dm(36, 10),  609601.22,   0},
    {32120, 102720, 2265, 2832, 2909,   I, "North_Dakota_North_FIPS_3301",         Kind::LCC, dm(-100, 30), dm(47, 0),   dm(47, 26),  dm(48, 44),  600000,      0},
    {32121, 102721, 2266, 2833, 2910,   I, "North_Dakota_South_FIPS_3302",         Kind::LCC, dm(-100, 30), dm(45, 40),  dm(46, 11),  dm(47, 29),  600000,      0},
    {32122, 102722, 0,    2834, 0,      U, "Ohio_North_FIPS_3401",                 Kind::LCC, dm(-82, 30),  dm(39, 40),  dm(40, 26),  dm(41, 42),  600000,      0},
    {32123, 102723, 0,    2835, 0,      U, "Ohio_South_FIPS_3402",                 Kind::LCC, dm(-82, 30),  dm(38, 0),   dm(38, 44),  dm(40, 2),   600000,      0},
    {32124, 2267,   0,    2836, 2911,   U, "Oklahoma_North_FIPS_3501",             Kind::LCC, dm(-98, 0),   dm(35, 0),   dm(35, 34),  dm(36, 46),  600000,      0},
    {32125, 2268,   0,    2837, 2912,   U, "Oklahoma_South_FIPS_3502",             Kind::LCC, dm(-98, 0),   dm(33, 20),  dm(33, 56),  dm(35, 14),  600000,      0},
    {32126, 102726, 2269, 2838, 2913,   I, "Oregon_North_FIPS_3601",               Kind::LCC, dm(-120, 30), dm(43, 40),  dm(44, 20),  dm(46, 0),   2500000,     0},
    {32127, 102727, 2270, 2839, 2914,   I, "Oregon_South_FIPS_3602",               Kind::LCC, dm(-120, 30), dm(41, 40),  dm(42, 20),  dm(44, 0),   1500000,     0},
    {32128, 2271,   0,    0,    0,      U, "Pennsylvania_North_FIPS_3701",         Kind::LCC, dm(-77, 45),  dm(40, 10),  dm(40, 53),  dm(41, 57),  600000,      0},
    {32129, 2272,   0,    0,    0,      U, "Pennsylvania_South_FIPS_3702",         Kind::LCC, dm(-77, 45),  dm(39, 20),  dm(39, 56),  dm(40, 58),  600000,      0},
    {32130, 102730, 0,    2840, 0,      U, "Rhode_Island_FIPS_3800",               Kind::TM,  dm(-71, 30),  dm(41, 5),   160000,      0,           100000,      0},
    {32133, 102733, 2273, 0,    0,      U, "South_Carolina_FIPS_3900",             Kind::LCC, dm(-81, 0),   dm(31, 50),  dm(32, 30),  dm(34, 50),  609600,      0},
    {32134, 102734, 0,    2841, 0,      U, "South_Dakota_North_FIPS_4001",         Kind::LCC, dm(-100, 0),  dm(43, 50),  dm(44, 25),  dm(45, 41),  600000,      0},
    {32135, 102735, 0,    2842, 0,      U, "South_Dakota_South_FIPS_4002",         Kind::LCC, dm(-100, 20), dm(42, 20),  dm(42, 50),  dm(44, 24),  600000,      0},
    {32136, 2274,   0,    2843, 2915,   U, "Tennessee_FIPS_4100",                  Kind::LCC, dm(-86, 0),   dm(34, 20),  dm(35, 15),  dm(36, 25),  600000,      0},
    {32137, 2275,   0,    2844, 2916,   U, "Texas_North_FIPS_4201",                Kind::LCC, dm(-101, 30), dm(34, 0),   dm(34, 39),  dm(36, 11),  200000,      1000000},
    {32138, 2276,   0,    2845, 2917,   U, "Texas_North_Central_FIPS_4202",        Kind::LCC, dm(-98, 30),  dm(31, 40),  dm(32, 8),   dm(33, 58),  600000,      2000000},
    {32139, 2277,   0,    2846, 2918,   U, "Texas_Central_FIPS_4203",              Kind::LCC, dm(-100, 20), dm(29, 40),  dm(30, 7),   dm(31, 53),  700000,      3000000},
    {32140, 2278,   0,    2847, 2919,   U, "Texas_South_Central_FIPS_4204",        Kind::LCC, dm(-99, 0),   dm(27, 50),  dm(28, 23),  dm(30, 17),  600000,      4000000},
    {32141, 2279,   0,    2848, 2920,   U, "Texas_South_FIPS_4205",                Kind::LCC, dm(-98, 30),  dm(25, 40),  dm(26, 10),  dm(27, 50),  300000,      5000000},
    {32142, 102742, 2280, 2849, 2921,   I, "Utah_North_FIPS_4301",                 Kind::LCC, dm(-111, 30), dm(40, 20),  dm(40, 43),  dm(41, 47),  500000,      1000000},
    {32143, 102743, 2281, 2850, 2922,   I, "Utah_Central_FIPS_4302",               Kind::LCC, dm(-111, 30), dm(38, 20),  dm(39, 1),   dm(40, 39),  500000,      2000000},
    {32144, 102744, 2282, 2851, 2923,   I, "Utah_South_FIPS_4303",                 Kind::LCC, dm(-111, 30), dm(36, 40),  dm(37, 13),  dm(38, 21),  500000,      3000000},
    {32145, 102745, 0,    2852, 0,      U, "Vermont_FIPS_4400",                    Kind::TM,  dm(-72, 30),  dm(42, 30),  28000,       0,           500000,      0},
    {32146, 2283,   0,    2853, 2924,   U, "Virginia_North_FIPS_4501",             Kind::LCC, dm(-78, 30),  dm(37, 40),  dm(38, 2),   dm(39, 12),  3500000,     2000000},
    {32147, 2284,   0,    2854, 2925,   U, "Virginia_South_FIPS_4502",             Kind::LCC, dm(-78, 30),  dm(36, 20),  dm(36, 46),  dm(37, 58),  3500000,     1000000},
    {32148, 2285,   0,    2855, 2926,   U, "Washington_North_FIPS_4601",           Kind::LCC, dm(-120, 50), dm(47, 0),   dm(47, 30),  dm(48, 44),  500000,      0},
    {32149, 2286,   0,    2856, 2927,   U, "Washington_South_FIPS_4602",           Kind::LCC, dm(-120, 30), dm(45, 20),  dm(45, 50),  dm(47, 20),  500000,      0},
    {32150, 102750, 0,    2857, 0,      U, "West_Virginia_North_FIPS_4701",        Kind::LCC, dm(-79, 30),  dm(38, 30),  dm(39, 0),   dm(40, 15),  600000,      0},
    {32151, 102751, 0,    2858, 0,      U, "West_Virginia_South_FIPS_4702",        Kind::LCC, dm(-81, 0),   dm(37, 0),   dm(37, 29),  dm(38, 53),  600000,      0},
    {32152, 2287,   0,    2859, 2928,   U, "Wisconsin_North_FIPS_4801",            Kind::LCC, dm(-90, 0),   dm(45, 10),  dm(45, 34),  dm(46, 46),  600000,      0},
    {32153, 2288,   0,    2860, 2929,   U, "Wisconsin_Central_FIPS_4802",          Kind::LCC, dm(-90, 0),   dm(43, 50),  dm(44, 15),  dm(45, 30),  600000,      0},
    {32154, 2289,   0,    2861, 2930,   U, "Wisconsin_South_FIPS_4803",            Kind::LCC, dm(-90, 0),   dm(42, 0),   dm(42, 44),  dm(44, 4),   600000,      0},
    {32155, 102755, 0,    2862, 0,      U, "Wyoming_East_FIPS_4901",               Kind::TM,  dm(-105, 10), dm(40, 30),  16000,       0,           200000,      0},
    {32156, 102756, 0,    2863, 0,      U, "Wyoming_East_Central_FIPS_4902",       Kind::TM,  dm(-107, 20), dm(40, 30),  16000,       0,           400000,      100000},
    {32157, 102757, 0,    2864, 0,      U, "Wyoming_West_Central_FIPS_4903",       Kind::TM,  dm(-108, 45), dm(40, 30),  16000,       0,           600000,      0},
    {32158, 102758, 0,    2865, 0,      U, "Wyoming_West_FIPS_4904",               Kind::TM,  dm(-110, 5),  dm(40, 30),  16000,       0,           800000,      100000},
    {32161, 102761, 0,    2866, 0,      U, "Puerto_Rico_Virgin_Islands_FIPS_5200", Kind::LCC, dm(-66, 26),  dm(17, 50),  dm(18, 2),   dm(18, 26),  200000,      200000},
    {65161, 102766, 0,    0,    0,      U, "Guam_FIPS_5400",                       Kind::POLY, 144.74875070555555, 13.472466352777777, 0, 0,    50000,       50000},
    {65163, 102763, 0,    102363, 0,    U, "Kentucky_FIPS_1600",                   Kind::LCC, dm(-85, 45),  dm(36, 20),  dm(37, 5),   dm(38, 40),  1500000,     1000000},
};
// clang-format on

constexpr int32_t kMetre = 9001, kFoot = 9002, kFootUs = 9003;

// Which system of a zone a code names.
struct Choice {
  const Zone *zone;
  bool harn;
  int32_t unit;
  const char *suffix;
};

Choice choose(int32_t code)
{
  for (const Zone &z : kZones) {
    if (code == z.metres)
      return {&z, false, kMetre, ""};
    if (code == z.feet)
      return {&z, false, kFootUs, "_Feet"};
    if (code == z.feet_intl)
      return {&z, false, kFoot, "_Feet_Intl"};
    if (code == z.harn)
      return {&z, true, kMetre, ""};
    if (code == z.harn_feet)
      return {&z, true, z.harn_feet_intl ? kFoot : kFootUs,
              z.harn_feet_intl ? "_Feet_Intl" : "_Feet"};
  }
  return {nullptr, false, 0, nullptr};
}

} // namespace

namespace kp
{

KP_PROJCS state_plane_nad83(int32_t code)
{
  if (code == 0)
    return nullptr;
  const Choice choice = choose(code);
  if (choice.zone == nullptr)
    return nullptr;
  const Zone &z = *choice.zone;

  KP_UNIT unit = kp_factory_unit(choice.unit);
  if (unit == nullptr)
    return nullptr;
  const double r = 1.0 / kp_unit_factor(unit);
  kp_unit_del(unit);
  const double fe = z.fe * r;
  const double fn = z.fn * r;

  ParameterValue values[6];
  int count = 0;
  switch (z.kind) {
  case Kind::TM:
    values[count++] = {CM, z.a};
    values[count++] = {LAO, z.b};
    values[count++] = {SF, z.c == 0 ? 1.0 : 1.0 - 1.0 / z.c};
    break;
  case Kind::LCC:
    values[count++] = {CM, z.a};
    values[count++] = {LAO, z.b};
    values[count++] = {SP1, z.c};
    values[count++] = {SP2, z.d};
    break;
  case Kind::POLY:
    values[count++] = {CM, z.a};
    values[count++] = {LAO, z.b};
    break;
  case Kind::HOM:
    for (const ParameterValue &value : kAlaskaZone1Oblique)
      values[count++] = value;
    break;
  }
  values[count++] = {FE, fe};
  values[count++] = {FN, fn};

  static constexpr int32_t kProjection[] = {43006, 43020, 43036, 43021};
  const std::string name =
      std::string(choice.harn ? "NAD_1983_HARN_StatePlane_" : "NAD_1983_StatePlane_") + z.zone +
      choice.suffix;
  return build_projcs(name.c_str(), choice.harn ? 4152 : 4269,
                      kProjection[static_cast<int>(z.kind)], choice.unit, values, count);
}

} // namespace kp

// State plane systems of 1927, in US survey feet, on NAD 1927 and the
// older datums of Hawaii, Puerto Rico, Michigan and American Samoa.
#include "catalogue/predefined_systems.h"

#include <string>

namespace
{

enum class Kind { TM, LCC, LCC1, HOM, POLY };

using kp::dm;
using namespace kp::parameter_code;

// Datum groups: name prefix and geographic system.
enum Group { NAD27, HAWAII, PUERTO_RICO, MICHIGAN, SAMOA };

constexpr struct {
  const char *prefix;
  int32_t geogcs;
} kGroups[] = {
    {"NAD_1927_", 4267},     {"Old_Hawaiian_", 4135},         {"Puerto_Rico_", 4139},
    {"NAD_Michigan_", 4268}, {"American_Samoa_1962_", 37252},
};

// One zone. TM: a central meridian, b latitude of origin, c the scale
// factor. LCC: a central meridian, b latitude of origin, c and d the
// standard parallels. LCC1: a central meridian, b latitude of origin, c
// the standard parallel, d the scale factor. POLY: a central meridian, b
// latitude of origin. False origin in US survey feet.
struct Zone {
  int32_t code;
  Group group;
  const char *zone;
  Kind kind;
  double a, b, c, d, fe, fn;
};

constexpr double k(double n)
{
  return 1.0 - 1.0 / n;
}

// clang-format off
constexpr Zone kZones[] = {
    {3561,  HAWAII,      "Hawaii_1_FIPS_5101",                 Kind::TM,   dm(-155, 30), dm(18, 50), k(30000),   0,          500000,           0},
    {3562,  HAWAII,      "Hawaii_2_FIPS_5102",                 Kind::TM,   dm(-156, 40), dm(20, 20), k(30000),   0,          500000,           0},
    {3563,  HAWAII,      "Hawaii_3_FIPS_5103",                 Kind::TM,   dm(-158, 0),  dm(21, 10), k(100000),  0,          500000,           0},
    {3564,  HAWAII,      "Hawaii_4_FIPS_5104",                 Kind::TM,   dm(-159, 30), dm(21, 50), k(100000),  0,          500000,           0},
    {3565,  HAWAII,      "Hawaii_5_FIPS_5105",                 Kind::TM,   dm(-160, 10), dm(21, 40), 1.0,        0,          500000,           0},
    {3991,  PUERTO_RICO, "Puerto_Rico_FIPS_5201",              Kind::LCC,  dm(-66, 26),  dm(17, 50), dm(18, 2),  dm(18, 26), 500000,           0},
    {3992,  PUERTO_RICO, "Virgin_Islands_St_Croix_FIPS_5202",  Kind::LCC,  dm(-66, 26),  dm(17, 50), dm(18, 2),  dm(18, 26), 500000,           100000},
    {26729, NAD27,       "Alabama_East_FIPS_0101",             Kind::TM,   dm(-85, 50),  dm(30, 30), k(25000),   0,          500000,           0},
    {26730, NAD27,       "Alabama_West_FIPS_0102",             Kind::TM,   dm(-87, 30),  dm(30, 0),  k(15000),   0,          500000,           0},
    {26731, NAD27,       "Alaska_1_FIPS_5001",                 Kind::HOM,  0,            0,          0,          0,          16404166.666667,  -16404166.666667},
    {26732, NAD27,       "Alaska_2_FIPS_5002",                 Kind::TM,   dm(-142, 0),  dm(54, 0),  k(10000),   0,          500000,           0},
    {26733, NAD27,       "Alaska_3_FIPS_5003",                 Kind::TM,   dm(-146, 0),  dm(54, 0),  k(10000),   0,          500000,           0},
    {26734, NAD27,       "Alaska_4_FIPS_5004",                 Kind::TM,   dm(-150, 0),  dm(54, 0),  k(10000),   0,          500000,           0},
    {26735, NAD27,       "Alaska_5_FIPS_5005",                 Kind::TM,   dm(-154, 0),  dm(54, 0),  k(10000),   0,          500000,           0},
    {26736, NAD27,       "Alaska_6_FIPS_5006",                 Kind::TM,   dm(-158, 0),  dm(54, 0),  k(10000),   0,          500000,           0},
    {26737, NAD27,       "Alaska_7_FIPS_5007",                 Kind::TM,   dm(-162, 0),  dm(54, 0),  k(10000),   0,          500000,           0},
    {26738, NAD27,       "Alaska_8_FIPS_5008",                 Kind::TM,   dm(-166, 0),  dm(54, 0),  k(10000),   0,          500000,           0},
    {26739, NAD27,       "Alaska_9_FIPS_5009",                 Kind::TM,   dm(-170, 0),  dm(54, 0),  k(10000),   0,          500000,           0},
    {26740, NAD27,       "Alaska_10_FIPS_5010",                Kind::LCC,  dm(-176, 0),  dm(51, 0),  dm(51, 50), dm(53, 50), 3000000,          0},
    {26741, NAD27,       "California_I_FIPS_0401",             Kind::LCC,  dm(-122, 0),  dm(39, 20), dm(40, 0),  dm(41, 40), 2000000,          0},
    {26742, NAD27,       "California_II_FIPS_0402",            Kind::LCC,  dm(-122, 0),  dm(37, 40), dm(38, 20), dm(39, 50), 2000000,          0},
    {26743, NAD27,       "California_III_FIPS_0403",           Kind::LCC,  dm(-120, 30), dm(36, 30), dm(37, 4),  dm(38, 26), 2000000,          0},
    {26744, NAD27,       "California_IV_FIPS_0404",            Kind::LCC,  dm(-119, 0),  dm(35, 20), dm(36, 0),  dm(37, 15), 2000000,          0},
    {26745, NAD27,       "California_V_FIPS_0405",             Kind::LCC,  dm(-118, 0),  dm(33, 30), dm(34, 2),  dm(35, 28), 2000000,          0},
    {26746, NAD27,       "California_VI_FIPS_0406",            Kind::LCC,  dm(-116, 15), dm(32, 10), dm(32, 47), dm(33, 53), 2000000,          0},
    {26747, NAD27,       "California_VII_FIPS_0407",           Kind::LCC,  dm(-118, 20), dm(34, 8),  dm(33, 52), dm(34, 25), 4186692.58,       4160926.74},
    {26748, NAD27,       "Arizona_East_FIPS_0201",             Kind::TM,   dm(-110, 10), dm(31, 0),  k(10000),   0,          500000,           0},
    {26749, NAD27,       "Arizona_Central_FIPS_0202",          Kind::TM,   dm(-111, 55), dm(31, 0),  k(10000),   0,          500000,           0},
    {26750, NAD27,       "Arizona_West_FIPS_0203",             Kind::TM,   dm(-113, 45), dm(31, 0),  k(15000),   0,          500000,           0},
    {26751, NAD27,       "Arkansas_North_FIPS_0301",           Kind::LCC,  dm(-92, 0),   dm(34, 20), dm(34, 56), dm(36, 14), 2000000,          0},
    {26752, NAD27,       "Arkansas_South_FIPS_0302",           Kind::LCC,  dm(-92, 0),   dm(32, 40), dm(33, 18), dm(34, 46), 2000000,          0},
    {26753, NAD27,       "Colorado_North_FIPS_0501",           Kind::LCC,  dm(-105, 30), dm(39, 20), dm(39, 43), dm(40, 47), 2000000,          0},
    {26754, NAD27,       "Colorado_Central_FIPS_0502",         Kind::LCC,  dm(-105, 30), dm(37, 50), dm(38, 27), dm(39, 45), 2000000,          0},
    {26755, NAD27,       "Colorado_South_FIPS_0503",           Kind::LCC,  dm(-105, 30), dm(36, 40), dm(37, 14), dm(38, 26), 2000000,          0},
    {26756, NAD27,       "Connecticut_FIPS_0600",              Kind::LCC,  dm(-72, 45),  dm(40, 50), dm(41, 12), dm(41, 52), 600000,           0},
    {26757, NAD27,       "Delaware_FIPS_0700",                 Kind::TM,   dm(-75, 25),  dm(38, 0),  k(200000),  0,          500000,           0},
    {26758, NAD27,       "Florida_East_FIPS_0901",             Kind::TM,   dm(-81, 0),   dm(24, 20), k(17000),   0,          500000,           0},
    {26759, NAD27,       "Florida_West_FIPS_0902",             Kind::TM,   dm(-82, 0),   dm(24, 20), k(17000),   0,          500000,           0},
    {26760, NAD27,       "Florida_North_FIPS_0903",            Kind::LCC,  dm(-84, 30),  dm(29, 0),  dm(29, 35), dm(30, 45), 2000000,          0},
    {26761, NAD27,       "Hawaii_1_FIPS_5101",                 Kind::TM,   dm(-155, 30), dm(18, 50), k(30000),   0,          500000,           0},
    {26762, NAD27,       "Hawaii_2_FIPS_5102",                 Kind::TM,   dm(-156, 40), dm(20, 20), k(30000),   0,          500000,           0},
    {26763, NAD27,       "Hawaii_3_FIPS_5103",                 Kind::TM,   dm(-158, 0),  dm(21, 10), k(100000),  0,          500000,           0},
    {26764, NAD27,       "Hawaii_4_FIPS_5104",                 Kind::TM,   dm(-159, 30), dm(21, 50), k(100000),  0,          500000,           0},
    {26765, NAD27,       "Hawaii_5_FIPS_5105",                 Kind::TM,   dm(-160, 10), dm(21, 40), 1.0,        0,          500000,           0},
    {26766, NAD27,       "Georgia_East_FIPS_1001",             Kind::TM,   dm(-82, 10),  dm(30, 0),  k(10000),   0,          500000,           0},
    {26767, NAD27,       "Georgia_West_FIPS_1002",             Kind::TM,   dm(-84, 10),  dm(30, 0),  k(10000),   0,          500000,           0},
    {26768, NAD27,       "Idaho_East_FIPS_1101",               Kind::TM,   dm(-112, 10), dm(41, 40), k(19000),   0,          500000,           0},
    {26769, NAD27,       "Idaho_Central_FIPS_1102",            Kind::TM,   dm(-114, 0),  dm(41, 40), k(19000),   0,          500000,           0},
    {26770, NAD27,       "Idaho_West_FIPS_1103",               Kind::TM,   dm(-115, 45), dm(41, 40), k(15000),   0,          500000,           0},
    {26771, NAD27,       "Illinois_East_FIPS_1201",            Kind::TM,   dm(-88, 20),  dm(36, 40), k(40000),   0,          500000,           0},
    {26772, NAD27,       "Illinois_West_FIPS_1202",            Kind::TM,   dm(-90, 10),  dm(36, 40), k(17000),   0,          500000,           0},
    {26773, NAD27,       "Indiana_East_FIPS_1301",             Kind::TM,   dm(-85, 40),  dm(37, 30), k(30000),   0,          500000,           0},
    {26774, NAD27,       "Indiana_West_FIPS_1302",             Kind::TM,   dm(-87, 5),   dm(37, 30), k(30000),   0,          500000,           0},
    {26775, NAD27,       "Iowa_North_FIPS_1401",               Kind::LCC,  dm(-93, 30),  dm(41, 30), dm(42, 4),  dm(43, 16), 2000000,          0},
    {26776, NAD27,       "Iowa_South_FIPS_1402",               Kind::LCC,  dm(-93, 30),  dm(40, 0),  dm(40, 37), dm(41, 47), 2000000,          0},
    {26777, NAD27,       "Kansas_North_FIPS_1501",             Kind::LCC,  dm(-98, 0),   dm(38, 20), dm(38, 43), dm(39, 47), 2000000,          0},
    {26778, NAD27,       "Kansas_South_FIPS_1502",             Kind::LCC,  dm(-98, 30),  dm(36, 40), dm(37, 16), dm(38, 34), 2000000,          0},
    {26779, NAD27,       "Kentucky_North_FIPS_1601",           Kind::LCC,  dm(-84, 15),  dm(37, 30), dm(37, 58), dm(38, 58), 2000000,          0},
    {26780, NAD27,       "Kentucky_South_FIPS_1602",           Kind::LCC,  dm(-85, 45),  dm(36, 20), dm(36, 44), dm(37, 56), 2000000,          0},
    {26781, NAD27,       "Louisiana_North_FIPS_1701",          Kind::LCC,  dm(-92, 30),  dm(30, 40), dm(31, 10), dm(32, 40), 2000000,          0},
    {26782, NAD27,       "Louisiana_South_FIPS_1702",          Kind::LCC,  dm(-91, 20),  dm(28, 40), dm(29, 18), dm(30, 42), 2000000,          0},
    {26783, NAD27,       "Maine_East_FIPS_1801",               Kind::TM,   dm(-68, 30),  dm(43, 50), k(10000),   0,          500000,           0},
    {26784, NAD27,       "Maine_West_FIPS_1802",               Kind::TM,   dm(-70, 10),  dm(42, 50), k(30000),   0,          500000,           0},
    {26785, NAD27,       "Maryland_FIPS_1900",                 Kind::LCC,  dm(-77, 0),   dm(37, 50), dm(38, 18), dm(39, 27), 800000,           0},
    {26786, NAD27,       "Massachusetts_Mainland_FIPS_2001",   Kind::LCC,  dm(-71, 30),  dm(41, 0),  dm(41, 43), dm(42, 41), 600000,           0},
    {26787, NAD27,       "Massachusetts_Island_FIPS_2002",     Kind::LCC,  dm(-70, 30),  dm(41, 0),  dm(41, 17), dm(41, 29), 200000,           0},
    {26788, NAD27,       "Michigan_North_FIPS_2111",           Kind::LCC,  dm(-87, 0),   dm(44, 47), dm(45, 29), dm(47, 5),  2000000,          0},
    {26789, NAD27,       "Michigan_Central_FIPS_2112",         Kind::LCC,  dm(-84, 20),  dm(43, 19), dm(44, 11), dm(45, 42), 2000000,          0},
    {26790, NAD27,       "Michigan_South_FIPS_2113",           Kind::LCC,  dm(-84, 20),  dm(41, 30), dm(42, 6),  dm(43, 40), 2000000,          0},
    {26791, NAD27,       "Minnesota_North_FIPS_2201",          Kind::LCC,  dm(-93, 6),   dm(46, 30), dm(47, 2),  dm(48, 38), 2000000,          0},
    {26792, NAD27,       "Minnesota_Central_FIPS_2202",        Kind::LCC,  dm(-94, 15),  dm(45, 0),  dm(45, 37), dm(47, 3),  2000000,          0},
    {26793, NAD27,       "Minnesota_South_FIPS_2203",          Kind::LCC,  dm(-94, 0),   dm(43, 0),  dm(43, 47), dm(45, 13), 2000000,          0},
    {26794, NAD27,       "Mississippi_East_FIPS_2301",         Kind::TM,   dm(-88, 50),  dm(29, 40), k(25000),   0,          500000,           0},
    {26795, NAD27,       "Mississippi_West_FIPS_2302",         Kind::TM,   dm(-90, 20),  dm(30, 30), k(17000),   0,          500000,           0},
    {26796, NAD27,       "Missouri_East_FIPS_2401",            Kind::TM,   dm(-90, 30),  dm(35, 50), k(15000),   0,          500000,           0},
    {26797, NAD27,       "Missouri_Central_FIPS_2402",         Kind::TM,   dm(-92, 30),  dm(35, 50), k(15000),   0,          500000,           0},
    {26798, NAD27,       "Missouri_West_FIPS_2403",            Kind::TM,   dm(-94, 30),  dm(36, 10), k(17000),   0,          500000,           0},
    {26801, MICHIGAN,    "Michigan_East_Old_FIPS_2101",        Kind::TM,   dm(-83, 40),  dm(41, 30), 0.9999428571, 0,        500000,           0},
    {26802, MICHIGAN,    "Michigan_Central_Old_FIPS_2102",     Kind::TM,   dm(-85, 45),  dm(41, 30), k(11000),   0,          500000,           0},
    {26803, MICHIGAN,    "Michigan_West_Old_FIPS_2103",        Kind::TM,   dm(-88, 45),  dm(41, 30), k(11000),   0,          500000,           0},
    {26811, MICHIGAN,    "Michigan_North_FIPS_2111",           Kind::LCC,  dm(-87, 0),   dm(44, 47), dm(45, 29), dm(47, 5),  2000000,          0},
    {26812, MICHIGAN,    "Michigan_Central_FIPS_2112",         Kind::LCC,  dm(-84, 20),  dm(43, 19), dm(44, 11), dm(45, 42), 2000000,          0},
    {26813, MICHIGAN,    "Michigan_South_FIPS_2113",           Kind::LCC,  dm(-84, 20),  dm(41, 30), dm(42, 6),  dm(43, 40), 2000000,          0},
    {32001, NAD27,       "Montana_North_FIPS_2501",            Kind::LCC,  dm(-109, 30), dm(47, 0),  dm(47, 51), dm(48, 43), 2000000,          0},
    {32002, NAD27,       "Montana_Central_FIPS_2502",          Kind::LCC,  dm(-109, 30), dm(45, 50), dm(46, 27), dm(47, 53), 2000000,          0},
    {32003, NAD27,       "Montana_South_FIPS_2503",            Kind::LCC,  dm(-109, 30), dm(44, 0),  dm(44, 52), dm(46, 24), 2000000,          0},
    {32005, NAD27,       "Nebraska_North_FIPS_2601",           Kind::LCC,  dm(-100, 0),  dm(41, 20), dm(41, 51), dm(42, 49), 2000000,          0},
    {32006, NAD27,       "Nebraska_South_FIPS_2602",           Kind::LCC,  dm(-99, 30),  dm(39, 40), dm(40, 17), dm(41, 43), 2000000,          0},
    {32007, NAD27,       "Nevada_East_FIPS_2701",              Kind::TM,   dm(-115, 35), dm(34, 45), k(10000),   0,          500000,           0},
    {32008, NAD27,       "Nevada_Central_FIPS_2702",           Kind::TM,   dm(-116, 40), dm(34, 45), k(10000),   0,          500000,           0},
    {32009, NAD27,       "Nevada_West_FIPS_2703",              Kind::TM,   dm(-118, 35), dm(34, 45), k(10000),   0,          500000,           0},
    {32010, NAD27,       "New_Hampshire_FIPS_2800",            Kind::TM,   dm(-71, 40),  dm(42, 30), k(30000),   0,          500000,           0},
    {32011, NAD27,       "New_Jersey_FIPS_2900",               Kind::TM,   dm(-74, 40),  dm(38, 50), k(40000),   0,          2000000,          0},
    {32012, NAD27,       "New_Mexico_East_FIPS_3001",          Kind::TM,   dm(-104, 20), dm(31, 0),  k(11000),   0,          500000,           0},
    {32013, NAD27,       "New_Mexico_Central_FIPS_3002",       Kind::TM,   dm(-106, 15), dm(31, 0),  k(10000),   0,          500000,           0},
    {32014, NAD27,       "New_Mexico_West_FIPS_3003",          Kind::TM,   dm(-107, 50), dm(31, 0),  k(12000),   0,          500000,           0},
    {32015, NAD27,       "New_York_East_FIPS_3101",            Kind::TM,   dm(-74, 20),  dm(40, 0),  k(30000),   0,          500000,           0},
    {32016, NAD27,       "New_York_Central_FIPS_3102",         Kind::TM,   dm(-76, 35),  dm(40, 0),  k(16000),   0,          500000,           0},
    {32017, NAD27,       "New_York_West_FIPS_3103",            Kind::TM,   dm(-78, 35),  dm(40, 0),  k(16000),   0,          500000,           0},
    {32018, NAD27,       "New_York_Long_Island_FIPS_3104",     Kind::LCC,  dm(-74, 0),   dm(40, 30), dm(40, 40), dm(41, 2),  2000000,          100000},
    {32019, NAD27,       "North_Carolina_FIPS_3200",           Kind::LCC,  dm(-79, 0),   dm(33, 45), dm(34, 20), dm(36, 10), 2000000,          0},
    {32020, NAD27,       "North_Dakota_North_FIPS_3301",       Kind::LCC,  dm(-100, 30), dm(47, 0),  dm(47, 26), dm(48, 44), 2000000,          0},
    {32021, NAD27,       "North_Dakota_South_FIPS_3302",       Kind::LCC,  dm(-100, 30), dm(45, 40), dm(46, 11), dm(47, 29), 2000000,          0},
    {32022, NAD27,       "Ohio_North_FIPS_3401",               Kind::LCC,  dm(-82, 30),  dm(39, 40), dm(40, 26), dm(41, 42), 2000000,          0},
    {32023, NAD27,       "Ohio_South_FIPS_3402",               Kind::LCC,  dm(-82, 30),  dm(38, 0),  dm(38, 44), dm(40, 2),  2000000,          0},
    {32024, NAD27,       "Oklahoma_North_FIPS_3501",           Kind::LCC,  dm(-98, 0),   dm(35, 0),  dm(35, 34), dm(36, 46), 2000000,          0},
    {32025, NAD27,       "Oklahoma_South_FIPS_3502",           Kind::LCC,  dm(-98, 0),   dm(33, 20), dm(33, 56), dm(35, 14), 2000000,          0},
    {32026, NAD27,       "Oregon_North_FIPS_3601",             Kind::LCC,  dm(-120, 30), dm(43, 40), dm(44, 20), dm(46, 0),  2000000,          0},
    {32027, NAD27,       "Oregon_South_FIPS_3602",             Kind::LCC,  dm(-120, 30), dm(41, 40), dm(42, 20), dm(44, 0),  2000000,          0},
    {32028, NAD27,       "Pennsylvania_North_FIPS_3701",       Kind::LCC,  dm(-77, 45),  dm(40, 10), dm(40, 53), dm(41, 57), 2000000,          0},
    {32029, NAD27,       "Pennsylvania_South_FIPS_3702",       Kind::LCC,  dm(-77, 45),  dm(39, 20), dm(39, 56), dm(40, 58), 2000000,          0},
    {32030, NAD27,       "Rhode_Island_FIPS_3800",             Kind::TM,   dm(-71, 30),  dm(41, 5),  k(160000),  0,          500000,           0},
    {32031, NAD27,       "South_Carolina_North_FIPS_3901",     Kind::LCC,  dm(-81, 0),   dm(33, 0),  dm(33, 46), dm(34, 58), 2000000,          0},
    {32033, NAD27,       "South_Carolina_South_FIPS_3902",     Kind::LCC,  dm(-81, 0),   dm(31, 50), dm(32, 20), dm(33, 40), 2000000,          0},
    {32034, NAD27,       "South_Dakota_North_FIPS_4001",       Kind::LCC,  dm(-100, 0),  dm(43, 50), dm(44, 25), dm(45, 41), 2000000,          0},
    {32035, NAD27,       "South_Dakota_South_FIPS_4002",       Kind::LCC,  dm(-100, 20), dm(42, 20), dm(42, 50), dm(44, 24), 2000000,          0},
    {32036, NAD27,       "Tennessee_FIPS_4100",                Kind::LCC,  dm(-86, 0),   dm(34, 40), dm(35, 15), dm(36, 25), 2000000,          100000},
    {32037, NAD27,       "Texas_North_FIPS_4201",              Kind::LCC,  dm(-101, 30), dm(34, 0),  dm(34, 39), dm(36, 11), 2000000,          0},
    {32038, NAD27,       "Texas_North_Central_FIPS_4202",      Kind::LCC,  dm(-97, 30),  dm(31, 40), dm(32, 8),  dm(33, 58), 2000000,          0},
    {32039, NAD27,       "Texas_Central_FIPS_4203",            Kind::LCC,  dm(-100, 20), dm(29, 40), dm(30, 7),  dm(31, 53), 2000000,          0},
    {32040, NAD27,       "Texas_South_Central_FIPS_4204",      Kind::LCC,  dm(-99, 0),   dm(27, 50), dm(28, 23), dm(30, 17), 2000000,          0},
    {32041, NAD27,       "Texas_South_FIPS_4205",              Kind::LCC,  dm(-98, 30),  dm(25, 40), dm(26, 10), dm(27, 50), 2000000,          0},
    {32042, NAD27,       "Utah_North_FIPS_4301",               Kind::LCC,  dm(-111, 30), dm(40, 20), dm(40, 43), dm(41, 47), 2000000,          0},
    {32043, NAD27,       "Utah_Central_FIPS_4302",             Kind::LCC,  dm(-111, 30), dm(38, 20), dm(39, 1),  dm(40, 39), 2000000,          0},
    {32044, NAD27,       "Utah_South_FIPS_4303",               Kind::LCC,  dm(-111, 30), dm(36, 40), dm(37, 13), dm(38, 21), 2000000,          0},
    {32045, NAD27,       "Vermont_FIPS_3400",                  Kind::TM,   dm(-72, 30),  dm(42, 30), k(28000),   0,          500000,           0},
    {32046, NAD27,       "Virginia_North_FIPS_4501",           Kind::LCC,  dm(-78, 30),  dm(37, 40), dm(38, 2),  dm(39, 12), 2000000,          0},
    {32047, NAD27,       "Virginia_South_FIPS_4502",           Kind::LCC,  dm(-78, 30),  dm(36, 20), dm(36, 46), dm(37, 58), 2000000,          0},
    {32048, NAD27,       "Washington_North_FIPS_4601",         Kind::LCC,  dm(-120, 50), dm(47, 0),  dm(47, 30), dm(48, 44), 2000000,          0},
    {32049, NAD27,       "Washington_South_FIPS_4602",         Kind::LCC,  dm(-120, 30), dm(45, 20), dm(45, 50), dm(47, 20), 2000000,          0},
    {32050, NAD27,       "West_Virginia_North_FIPS_4701",      Kind::LCC,  dm(-79, 30),  dm(38, 30), dm(39, 0),  dm(40, 15), 2000000,          0},
    {32051, NAD27,       "West_Virginia_South_FIPS_4702",      Kind::LCC,  dm(-81, 0),   dm(37, 0),  dm(37, 29), dm(38, 53), 2000000,          0},
    {32052, NAD27,       "Wisconsin_North_FIPS_4801",          Kind::LCC,  dm(-90, 0),   dm(45, 10), dm(45, 34), dm(46, 46), 2000000,          0},
    {32053, NAD27,       "Wisconsin_Central_FIPS_4802",        Kind::LCC,  dm(-90, 0),   dm(43, 50), dm(44, 15), dm(45, 30), 2000000,          0},
    {32054, NAD27,       "Wisconsin_South_FIPS_4803",          Kind::LCC,  dm(-90, 0),   dm(42, 0),  dm(42, 44), dm(44, 4),  2000000,          0},
    {32055, NAD27,       "Wyoming_East_FIPS_4901",             Kind::TM,   dm(-105, 10), dm(40, 40), k(17000),   0,          500000,           0},
    {32056, NAD27,       "Wyoming_East_Central_FIPS_4902",     Kind::TM,   dm(-107, 20), dm(40, 40), k(17000),   0,          500000,           0},
    {32057, NAD27,       "Wyoming_West_Central_FIPS_4903",     Kind::TM,   dm(-108, 45), dm(40, 40), k(17000),   0,          500000,           0},
    {32058, NAD27,       "Wyoming_West_FIPS_4904",             Kind::TM,   dm(-110, 5),  dm(40, 40), k(17000),   0,          500000,           0},
    {32059, NAD27,       "Puerto_Rico_FIPS_5201",              Kind::LCC,  dm(-66, 26),  dm(17, 50), dm(18, 2),  dm(18, 26), 500000,           0},
    {32060, NAD27,       "Virgin_Islands_St_Croix_FIPS_5202",  Kind::LCC,  dm(-66, 26),  dm(17, 50), dm(18, 2),  dm(18, 26), 500000,           100000},
    {65061, NAD27,       "Guam_FIPS_5400",                     Kind::POLY, 144.74875070555555, 13.472466352777777, 0, 0,         164041.66666666666, 164041.66666666666},
    {65062, SAMOA,       "American_Samoa_FIPS_5300",           Kind::LCC1, -170.0, -14.266666666666667, -14.266666666666667, 1.0, 500000,          312234.65},
};
// clang-format on

} // namespace

namespace kp
{

KP_PROJCS state_plane_nad27(int32_t code)
{
  for (const Zone &z : kZones) {
    if (z.code != code)
      continue;
    ParameterValue values[6];
    int count = 0;
    int32_t projection = 43020;
    switch (z.kind) {
    case Kind::TM:
      projection = 43006;
      values[count++] = {CM, z.a};
      values[count++] = {LAO, z.b};
      values[count++] = {SF, z.c};
      break;
    case Kind::LCC:
      values[count++] = {CM, z.a};
      values[count++] = {LAO, z.b};
      values[count++] = {SP1, z.c};
      values[count++] = {SP2, z.d};
      break;
    case Kind::LCC1:
      values[count++] = {CM, z.a};
      values[count++] = {LAO, z.b};
      values[count++] = {SP1, z.c};
      values[count++] = {SF, z.d};
      break;
    case Kind::POLY:
      projection = 43021;
      values[count++] = {CM, z.a};
      values[count++] = {LAO, z.b};
      break;
    case Kind::HOM:
      projection = 43036;
      for (const ParameterValue &value : kAlaskaZone1Oblique)
        values[count++] = value;
      break;
    }
    values[count++] = {FE, z.fe};
    values[count++] = {FN, z.fn};
    const std::string name = std::string(kGroups[z.group].prefix) + "StatePlane_" + z.zone;
    return build_projcs(name.c_str(), kGroups[z.group].geogcs, projection, 9003, values, count);
  }
  return nullptr;
}

} // namespace kp

// Predefined spheroids by catalogue code: the terrestrial ellipsoids and
// spheres of the 7000 and 107000 blocks.
#include "core/catalogue_codes.h"
#include "core/object_model.h"

namespace
{

struct SpheroidRow {
  int32_t code;
  const char *name;
  double axis;
  double flattening;
};

constexpr double inverse(double inverse_flattening)
{
  return 1.0 / inverse_flattening;
}

// clang-format off
constexpr SpheroidRow kSpheroids[] = {
    {7001,   "Airy_1830",                6377563.396,  inverse(299.3249646)},
    {7002,   "Airy_Modified",            6377340.189,  inverse(299.3249646)},
    {7003,   "Australian",               6378160.0,    inverse(298.25)},
    {7004,   "Bessel_1841",              6377397.155,  inverse(299.1528128)},
    {7005,   "Bessel_Modified",          6377492.018,  inverse(299.1528128)},
    {7006,   "Bessel_Namibia",           6377483.865,  inverse(299.1528128)},
    {7007,   "Clarke_1858",              6378293.639,  inverse(294.260676369)},
    {7008,   "Clarke_1866",              6378206.4,    inverse(294.9786982)},
    {7009,   "Clarke_1866_Michigan",     6378450.047,  0.0033900754595029923},
    {7010,   "Clarke_1880_Benoit",       6378300.789,  inverse(293.4663155389802)},
    {7011,   "Clarke_1880_IGN",          6378249.2,    0.003407549520015647},
    {7012,   "Clarke_1880_RGS",          6378249.145,  inverse(293.465)},
    {7013,   "Clarke_1880_Arc",          6378249.145,  0.003407546194951818},
    {7014,   "Clarke_1880_SGA",          6378249.2,    inverse(293.46598)},
    {7015,   "Everest_Adjustment_1937",  6377276.345,  inverse(300.8017)},
    {7016,   "Everest_Definition_1967",  6377298.556,  inverse(300.8017)},
    {7018,   "Everest_1830_Modified",    6377304.063,  inverse(300.8017)},
    {7019,   "GRS_1980",                 6378137.0,    inverse(298.257222101)},
    {7020,   "Helmert_1906",             6378200.0,    inverse(298.3)},
    {7021,   "Indonesian",               6378160.0,    inverse(298.247)},
    {7022,   "International_1924",       6378388.0,    inverse(297.0)},
    {7023,   "International_1967",       6378160.0,    inverse(298.247167427)},
    {7024,   "Krasovsky_1940",           6378245.0,    inverse(298.3)},
    {7025,   "NWL_9D",                   6378145.0,    inverse(298.25)},
    {7026,   "NWL_10D",                  6378135.0,    inverse(298.26)},
    {7027,   "Plessis_1817",             6376523.0,    inverse(308.64)},
    {7028,   "Struve_1860",              6378298.3,    inverse(294.73)},
    {7029,   "War_Office",               6378300.0,    inverse(296.0)},
    {7030,   "WGS_1984",                 6378137.0,    inverse(298.257223563)},
    {7031,   "GEM_10C",                  6378137.0,    inverse(298.257223563)},
    {7032,   "OSU_86F",                  6378136.2,    inverse(298.25722)},
    {7033,   "OSU_91A",                  6378136.3,    inverse(298.25722)},
    {7034,   "Clarke_1880",              6378249.138,  inverse(293.466307656)},
    {7035,   "Sphere",                   6371000.0,    0.0},
    {7036,   "GRS_1967",                 6378160.0,    inverse(298.247167427)},
    {7041,   "ATS_1977",                 6378135.0,    inverse(298.257)},
    {7042,   "Everest_1830",             6377299.36,   inverse(300.8017)},
    {7043,   "WGS_1972",                 6378135.0,    inverse(298.26)},
    {7044,   "Everest_Definition_1962",  6377301.243,  inverse(300.8017255)},
    {7045,   "Everest_Definition_1975",  6377299.151,  inverse(300.8017255)},
    {7048,   "Sphere_GRS_1980_Authalic", 6371007.0,    0.0},
    {7049,   "Xian_1980",                6378140.0,    inverse(298.257)},
    {7051,   "Danish_1876",              6377019.27,   inverse(300.0)},
    {107001, "WGS_1966",                 6378145.0,    inverse(298.25)},
    {107002, "Fischer_1960",             6378166.0,    inverse(298.3)},
    {107003, "Fischer_1968",             6378150.0,    inverse(298.3)},
    {107004, "Fischer_Modified",         6378155.0,    inverse(298.3)},
    {107005, "Hough_1960",               6378270.0,    inverse(297.0)},
    {107006, "Everest_Modified_1969",    6377295.664,  inverse(300.8017)},
    {107007, "Walbeck",                  6376896.0,    inverse(302.78)},
    {107008, "Sphere_KEL_VANE",          6370997.0,    0.0},
    {107009, "Sphere_EMEP",              6370000.0,    0.0},
    {107036, "GRS_1967_Truncated",       6378160.0,    inverse(298.25)},
};
// clang-format on

} // namespace

extern "C" KP_SPHEROID kp_factory_spheroid(int32_t code)
{
  for (const SpheroidRow &row : kSpheroids) {
    if (row.code != code)
      continue;
    KP_SPHEROID spheroid = kp_spheroid_new(row.name, row.axis, row.flattening);
    kp_spheroid_status_set(spheroid, KP_STATUS_PREDEFINED);
    return spheroid;
  }
  return nullptr;
}

namespace kp
{

int32_t spheroid_code(KP_SPHEROID spheroid)
{
  if (!kp_spheroid_p(spheroid))
    return 0;
  for (const SpheroidRow &row : kSpheroids) {
    KP_SPHEROID candidate = kp_factory_spheroid(row.code);
    const bool match = kp_spheroid_eq(candidate, spheroid);
    kp_spheroid_del(candidate);
    if (match)
      return row.code;
  }
  return 0;
}

} // namespace kp

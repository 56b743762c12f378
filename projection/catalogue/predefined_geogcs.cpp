// Predefined geographic systems that the legacy projection file's systems
// stand on.
#include "catalogue/predefined_systems.h"

namespace
{

constexpr int32_t kGreenwich = 8901;
constexpr int32_t kDegree = 9102;

struct GeogcsRow {
  int32_t code;
  const char *name;
  int32_t datum;
};

// clang-format off
constexpr GeogcsRow kGeogcs[] = {
    {4135,   "GCS_Old_Hawaiian",               6135},
    {4139,   "GCS_Puerto_Rico",                6139},
    {4152,   "GCS_North_American_1983_HARN",   6152},
    {4267,   "GCS_North_American_1927",        6267},
    {4268,   "GCS_North_American_Michigan",    6268},
    {4269,   "GCS_North_American_1983",        6269},
    {4272,   "GCS_New_Zealand_1949",           6272},
    {4277,   "GCS_OSGB_1936",                  6277},
    {4298,   "GCS_Timbalai_1948",              6298},
    {37006,  "GCS_Everest_Modified_1969",      106006},
    {37252,  "GCS_American_Samoa_1962",        106252},
    {104000, "GCS_Assumed_Geographic_1",       6267},
};
// clang-format on

} // namespace

namespace kp
{

KP_GEOGCS predefined_geogcs(int32_t code)
{
  for (const GeogcsRow &row : kGeogcs) {
    if (row.code != code)
      continue;
    KP_DATUM datum = kp_factory_datum(row.datum);
    KP_PRIMEM primem = kp_factory_primem(kGreenwich);
    KP_UNIT unit = kp_factory_unit(kDegree);
    KP_GEOGCS gcs = kp_geogcs_new(row.name, datum, primem, unit);
    if (gcs == nullptr) {
      kp_datum_del(datum);
      kp_primem_del(primem);
      kp_unit_del(unit);
      return nullptr;
    }
    kp_geogcs_status_set(gcs, KP_STATUS_PREDEFINED);
    return gcs;
  }
  return nullptr;
}

} // namespace kp

// Seeds of the user object-edit reader: a record of every kind and layout,
// with the selector byte of its file and its code.
#include "common/seed_corpus.h"

#include <cstdint>
#include <string>

namespace
{

vlm_fuzz::Bytes selector(uint8_t file, int32_t code)
{
  const auto value = static_cast<uint32_t>(code);
  return {file, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

struct Seed {
  const char *name;
  uint8_t file; // datum, geogcs, geogtran, primem, projcs, spheroid, unit
  int32_t code;
  const char *text;
};

constexpr Seed kSeeds[] = {
    {"datum", 0, 206100, "datum, 206100, D_Local, KP_S_CLARKE_1866\n"},
    {"datum-first-wins", 0, 6326,
     "datum,206001,D_Other,7030,datum,6326,D_Hidden\ndatum,6326,D_Mine,7022\n"},
    {"geogcs", 1, 204001, "geogcs,204001,GCS_Local,KP_D_WGS_1984,8901,9102\n"},
    {"geogtran-translation", 2, 208001,
     "geogtran,208001,Shift,4267,4326,9603,100040,1,100041,2,100042,3\n"},
    {"geogtran-seven", 2, 208002,
     "geogtran,208002,Seven,4267,4326,9607,100040,1,100041,2,100042,3,100043,4,100044,5,"
     "100045,6,100046,7\n"},
    {"geogtran-badekas", 2, 208003,
     "geogtran,208003,MB,4289,4258,9636,100040,1,100041,2,100042,3,100043,4,100044,5,"
     "100045,6,100046,7,100048,3903453.148,100049,368135.313,100050,5012970.306\n"},
    {"geogtran-grid", 2, 208004,
     "geogtran,208004,Grid,4267,4269,9613,KP_PAR_NAME_DATASET,\"Dataset_conus\"\n"},
    {"geogtran-escape", 2, 208005,
     "geogtran,208005,Escape,4267,4269,9615,100047,../../etc/passwd\n"},
    {"primem", 3, 208901, "primem,208901,Local_Meridian,12.5\n"},
    {"projcs", 4, 202001,
     "projcs,202001,My_TM,4326,KP_PRJ_TRANSVERSE_MERCATOR,100001,500000,9001,100003,0.9996,"
     "100010,15\n"},
    {"projcs-no-unit", 4, 32633, "projcs,32633,Mine,4326,43006,100001,500000\n"},
    {"spheroid", 5, 207001, "SPHEROID,207001,Inverse,6378137,298.257223563\n"},
    {"spheroid-flattening", 5, 7030, "spheroid,7030,Flat,6378137,0.0033528\n"},
    {"unit", 6, 209001, "# comment\n\"unit\",\"209001\",\"Half\",\"0.5\"\n"},
};

} // namespace

VLM_FUZZ_SEEDS(fuzz_kpproj_objedit)
{
  for (const Seed &seed : kSeeds)
    seeds.add(seed.name, selector(seed.file, seed.code),
              vlm_fuzz::Bytes(seed.text, seed.text + std::char_traits<char>::length(seed.text)));
}

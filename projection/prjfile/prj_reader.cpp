// Reader of the legacy keyword projection file: geographic and projected
// systems and the vertical unit.
#include "kp_geodetic.h"
#include "kp_prjfile.h"
#include "prjfile/prj_record.h"
#include "prjfile/prj_systems.h"
#include "prjfile/prj_units.h"
#include "prjfile/prj_words.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{

constexpr int32_t kGreenwich = 8901;

// Reads the record of a file (from_file) or of a text; 0 or a status.
int32_t record_of(const char *input, bool from_file, kp::PrjRecord &record)
{
  if (input == nullptr || (!from_file && *input == '\0'))
    return KP_PRJ_NO_INPUT;
  if (!from_file)
    return kp::tokenize_prj(input, record);
  std::string text;
  const int32_t status = kp::read_prj_file(input, text);
  return status != KP_PRJ_OK ? status : kp::tokenize_prj(text, record);
}

KP_GEOGCS make_geogcs(const kp::PrjRecord &record, const std::string &units, int32_t *status)
{
  KP_UNIT unit = kp::prj_unit(units, true, status);
  if (unit == nullptr)
    return nullptr;
  KP_PRIMEM primem = kp_factory_primem(kGreenwich);
  if (primem == nullptr) {
    kp_unit_del(unit);
    *status = KP_PRJ_FAILED;
    return nullptr;
  }
  KP_DATUM datum = kp::prj_datum(record, status);
  if (datum == nullptr) {
    kp_unit_del(unit);
    kp_primem_del(primem);
    return nullptr;
  }
  // D_North_American_1983 gives GCS_North_American_1983.
  char datum_name[KP_NAME_SIZE];
  kp_datum_name(datum, datum_name);
  const std::string name = "GCS" + std::string(datum_name[0] == '\0' ? datum_name : datum_name + 1);
  KP_GEOGCS gcs = kp_geogcs_new(name.c_str(), datum, primem, unit);
  if (gcs == nullptr) {
    kp_unit_del(unit);
    kp_primem_del(primem);
    kp_datum_del(datum);
    *status = KP_PRJ_FAILED;
  }
  return gcs;
}

// The start of a projected system's name, from the DATUM word or else from
// the geographic system's name without its "GCS_".
std::string name_prefix(const std::string &datum, KP_GEOGCS gcs)
{
  if (datum == "NAD83" || datum == "NAR")
    return "NAD_1983";
  if (datum == "NAD27" || datum == "NAS")
    return "NAD_1927";
  if (datum == "HPGN")
    return "NAD_1983_HARN";
  if (kp::starts_with(datum, "AUA"))
    return "AGD_1966";
  if (kp::starts_with(datum, "AUG") || datum == "AGD84")
    return "AGD_1984";
  if (kp::starts_with(datum, "EUR"))
    return "ED_1950";
  if (kp::starts_with(datum, "PRP"))
    return "PSAD_1956";
  if (kp::starts_with(datum, "SAN"))
    return "SAD_1969";
  char name[KP_NAME_SIZE];
  kp_geogcs_name(gcs, name);
  return std::strlen(name) > 4 ? std::string(name + 4) : std::string();
}

std::string projcs_name(const kp::PrjRecord &record, KP_GEOGCS gcs, KP_PROJECTION projection,
                        KP_PARAMETER false_northing)
{
  std::string name = name_prefix(record.datum, gcs);
  if (kp::starts_with(record.projection, "UTM")) {
    name += "_UTM_Zone_" +
            (record.zone.empty() ? std::to_string(kp::prj_utm_zone(record)) : record.zone);
    const double fn = kp_parameter_value(false_northing);
    if (std::fabs(fn) <= KP_GEODETIC_TOLERANCE)
      name += 'N';
    else if (kp_eq(fn, 10000000.0))
      name += 'S';
    return name;
  }
  char projection_name[KP_NAME_SIZE];
  kp_projection_name(projection, projection_name);
  return name + '_' + projection_name;
}

KP_PROJCS make_projcs(const kp::PrjRecord &record, int32_t *status)
{
  KP_PROJCS named = nullptr;
  if (kp::prj_named_system(record, &named, status))
    return named;
  KP_GEOGCS gcs = make_geogcs(record, "DD", status);
  if (gcs == nullptr)
    return nullptr;
  KP_UNIT unit = kp::prj_unit(record.units, false, status);
  if (unit == nullptr) {
    kp_geogcs_del(gcs);
    return nullptr;
  }
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  KP_PROJECTION projection = kp::prj_projection(record, kp_unit_factor(unit), slots, status);
  if (projection == nullptr) {
    kp_geogcs_del(gcs);
    kp_unit_del(unit);
    return nullptr;
  }
  const std::string name = projcs_name(record, gcs, projection, slots[1]);
  KP_PROJCS pcs =
      kp_projcs_new(name.substr(0, KP_NAME_SIZE - 1).c_str(), gcs, projection, slots, unit);
  if (pcs == nullptr) {
    kp_geogcs_del(gcs);
    kp_projection_del(projection);
    for (KP_PARAMETER parameter : slots)
      kp_parameter_del(parameter);
    kp_unit_del(unit);
    *status = KP_PRJ_FAILED;
  }
  return pcs;
}

KP_COORDSYS coordsys_of(const char *input, bool from_file, int32_t *status)
{
  if (status == nullptr)
    return nullptr;
  kp::PrjRecord record;
  *status = record_of(input, from_file, record);
  if (*status != KP_PRJ_OK)
    return nullptr;
  if (kp::starts_with(record.projection, "GEOG"))
    return make_geogcs(record, record.units, status);
  return make_projcs(record, status);
}

KP_UNIT zunit_of(const char *input, bool from_file, int32_t *status)
{
  if (status == nullptr)
    return nullptr;
  kp::PrjRecord record;
  *status = record_of(input, from_file, record);
  if (*status != KP_PRJ_OK)
    return nullptr;
  return kp::prj_zunit(record.zunits, status);
}

} // namespace

extern "C" KP_COORDSYS kp_coordsys_from_prjfile(const char *path, int32_t *status)
{
  return coordsys_of(path, true, status);
}

extern "C" KP_COORDSYS kp_coordsys_from_prjstring(const char *text, int32_t *status)
{
  return coordsys_of(text, false, status);
}

extern "C" KP_UNIT kp_zunit_from_prjfile(const char *path, int32_t *status)
{
  return zunit_of(path, true, status);
}

extern "C" KP_UNIT kp_zunit_from_prjstring(const char *text, int32_t *status)
{
  return zunit_of(text, false, status);
}

// Predefined geographic coordinate systems by catalogue code: a name and the
// codes of the datum, prime meridian and angular unit, each built through its
// own factory, and the retired codes that give a current system.
#include "catalogue/catalogue_rows.h"
#include "kp_catalogue.h"

extern "C" KP_GEOGCS kp_factory_geogcs_normal(int32_t code)
{
  using namespace kp::catalogue;
  const GeogcsRow *row = find_row(geogcs_rows, code);
  if (row == nullptr)
    return nullptr;
  // All three are built even when one fails, so each factory sees its code.
  KP_DATUM datum = kp_factory_datum(row->datum);
  KP_PRIMEM primem = kp_factory_primem(row->primem);
  KP_UNIT unit = kp_factory_unit(row->unit);
  KP_GEOGCS gcs = kp_geogcs_new(row->name, datum, primem, unit);
  if (gcs == nullptr) {
    kp_datum_del(datum);
    kp_primem_del(primem);
    kp_unit_del(unit);
  }
  return gcs;
}

extern "C" KP_GEOGCS kp_factory_geogcs_depracated(int32_t code)
{
  using namespace kp::catalogue;
  const RetiredCode *retired = find_row(geogcs_retired_codes, code);
  if (retired == nullptr)
    return nullptr;
  KP_GEOGCS gcs = kp_factory_geogcs_normal(retired->current);
  kp_geogcs_status_set(gcs, KP_STATUS_DEPRECATED);
  return gcs;
}

extern "C" KP_GEOGCS kp_factory_geogcs(int32_t code)
{
  if (KP_GEOGCS user = kp_factory_geogcs_objedit(code)) {
    kp_geogcs_status_set(user, KP_STATUS_USER_FILE);
    return user;
  }
  if (KP_GEOGCS gcs = kp_factory_geogcs_normal(code)) {
    kp_geogcs_status_set(gcs, KP_STATUS_PREDEFINED);
    return gcs;
  }
  return kp_factory_geogcs_depracated(code);
}

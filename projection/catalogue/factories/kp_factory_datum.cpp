// Predefined datums by catalogue code: a name on a spheroid built through
// the spheroid factory, and the retired codes that give a current datum.
#include "catalogue/catalogue_rows.h"
#include "kp_catalogue.h"

extern "C" KP_DATUM kp_factory_datum_normal(int32_t code)
{
  using namespace kp::catalogue;
  const DatumRow *row = find_row(datum_rows, code);
  if (row == nullptr)
    return nullptr;
  KP_SPHEROID spheroid = kp_factory_spheroid(row->spheroid);
  KP_DATUM datum = kp_datum_new(row->name, spheroid);
  if (datum == nullptr)
    kp_spheroid_del(spheroid);
  return datum;
}

extern "C" KP_DATUM kp_factory_datum_depracated(int32_t code)
{
  using namespace kp::catalogue;
  const RetiredCode *retired = find_row(datum_retired_codes, code);
  if (retired == nullptr)
    return nullptr;
  KP_DATUM datum = kp_factory_datum_normal(retired->current);
  kp_datum_status_set(datum, KP_STATUS_DEPRECATED);
  return datum;
}

extern "C" KP_DATUM kp_factory_datum(int32_t code)
{
  if (KP_DATUM user = kp_factory_datum_objedit(code)) {
    kp_datum_status_set(user, KP_STATUS_USER_FILE);
    return user;
  }
  if (KP_DATUM datum = kp_factory_datum_normal(code)) {
    kp_datum_status_set(datum, KP_STATUS_PREDEFINED);
    return datum;
  }
  return kp_factory_datum_depracated(code);
}

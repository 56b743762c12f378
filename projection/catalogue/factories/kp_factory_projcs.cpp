// Predefined projected coordinate systems by catalogue code: the families in
// order, the retired codes that give a current system, and the clean-up that
// every family uses after a failed build.
#include "catalogue/catalogue_rows.h"
#include "catalogue/projcs_build.h"
#include "kp_catalogue.h"

namespace kp::catalogue
{

KP_PARAMETER kp_factory_projcs_place(int32_t code, KP_PARAMETER *slots)
{
  KP_PARAMETER parameter = kp_factory_parameter(code);
  const int32_t slot = kp_parameter_index(parameter);
  if (slot < 0 || slot >= KP_PARAMETER_SLOTS || slots[slot] != nullptr) {
    kp_parameter_del(parameter);
    return nullptr;
  }
  slots[slot] = parameter;
  return parameter;
}

void kp_factory_projcs_discard(KP_PROJECTION projection, KP_GEOGCS gcs, KP_UNIT unit, KP_PROJCS pcs,
                               KP_PARAMETER *slots)
{
  if (pcs != nullptr) {
    kp_projcs_del(pcs);
    return;
  }
  kp_projection_del(projection);
  kp_geogcs_del(gcs);
  kp_unit_del(unit);
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot)
    kp_parameter_del(slots[slot]);
}

} // namespace kp::catalogue

extern "C" KP_PROJCS kp_factory_projcs_normal(int32_t code)
{
  // The families' codes are disjoint; the order only spares lookups.
  static constexpr KP_PROJCS (*kFamilies[])(int32_t) = {
      kp_factory_projcs_misc,
      kp_factory_projcs_utm,
      kp_factory_projcs_spcs27,
      kp_factory_projcs_spcs83,
      kp_factory_projcs_spcs83_feet,
      kp_factory_projcs_spcs83_harn,
      kp_factory_projcs_minnesota_counties,
      kp_factory_projcs_wisconsin_counties,
  };
  for (KP_PROJCS (*family)(int32_t) : kFamilies)
    if (KP_PROJCS pcs = family(code))
      return pcs;
  return nullptr;
}

extern "C" KP_PROJCS kp_factory_projcs_depracated(int32_t code)
{
  using namespace kp::catalogue;
  const RetiredCode *retired = find_row(projcs_retired_codes, code);
  if (retired == nullptr)
    return nullptr;
  KP_PROJCS pcs = kp_factory_projcs_normal(retired->current);
  kp_projcs_status_set(pcs, KP_STATUS_DEPRECATED);
  return pcs;
}

extern "C" KP_PROJCS kp_factory_projcs(int32_t code)
{
  if (KP_PROJCS user = kp_factory_projcs_objedit(code)) {
    kp_projcs_status_set(user, KP_STATUS_USER_FILE);
    return user;
  }
  if (KP_PROJCS pcs = kp_factory_projcs_normal(code)) {
    kp_projcs_status_set(pcs, KP_STATUS_PREDEFINED);
    return pcs;
  }
  return kp_factory_projcs_depracated(code);
}

// Predefined projected coordinate systems by catalogue code, and the clean-up
// that every projected-system family uses after a failed build.
#include "catalogue/projcs_build.h"
#include "kp_catalogue.h"

namespace kp::catalogue
{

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

extern "C" KP_PROJCS kp_factory_projcs(int32_t code)
{
  KP_PROJCS pcs = kp_factory_projcs_utm(code);
  kp_projcs_status_set(pcs, KP_STATUS_PREDEFINED);
  return pcs;
}

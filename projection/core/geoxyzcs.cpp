// Geocentric coordinate systems: a geographic system and a linear unit.
#include "core/object_model.h"

using kp::is_kind;

extern "C" KP_GEOXYZCS kp_geoxyzcs_new(const char *name, KP_GEOGCS gcs, KP_UNIT unit)
{
  if (gcs == nullptr || unit == nullptr)
    return nullptr;
  auto *xyz = kp::new_object<KP_GEOXYZCS_RECORD>(KP_TYPE_GEOXYZCS, name);
  if (xyz != nullptr) {
    xyz->geogcs = gcs;
    xyz->unit = unit;
  }
  return xyz;
}

extern "C" void kp_geoxyzcs_del(KP_GEOXYZCS xyz)
{
  if (!is_kind(xyz, KP_TYPE_GEOXYZCS))
    return;
  kp_geogcs_del(xyz->geogcs);
  kp_unit_del(xyz->unit);
  kp_deallocate(xyz);
}

extern "C" void kp_geoxyzcs_name(KP_GEOXYZCS xyz, char *name)
{
  kp::copy_name(xyz, KP_TYPE_GEOXYZCS, name);
}

extern "C" KP_GEOGCS kp_geoxyzcs_geogcs(KP_GEOXYZCS xyz)
{
  return is_kind(xyz, KP_TYPE_GEOXYZCS) ? xyz->geogcs : nullptr;
}

extern "C" KP_UNIT kp_geoxyzcs_unit(KP_GEOXYZCS xyz)
{
  return is_kind(xyz, KP_TYPE_GEOXYZCS) ? xyz->unit : nullptr;
}

extern "C" uint8_t kp_geoxyzcs_status(KP_GEOXYZCS xyz)
{
  return kp::status_of(xyz, KP_TYPE_GEOXYZCS);
}

extern "C" int kp_geoxyzcs_status_set(KP_GEOXYZCS xyz, uint8_t status)
{
  return kp::set_status(xyz, KP_TYPE_GEOXYZCS, status);
}

extern "C" int kp_geoxyzcs_p(const void *object)
{
  return is_kind(object, KP_TYPE_GEOXYZCS);
}

extern "C" int kp_geoxyzcs_eq(KP_GEOXYZCS a, KP_GEOXYZCS b)
{
  return is_kind(a, KP_TYPE_GEOXYZCS) && is_kind(b, KP_TYPE_GEOXYZCS) && kp::names_equal(a, b) &&
         kp_geogcs_eq(a->geogcs, b->geogcs) && kp_unit_eq(a->unit, b->unit);
}

extern "C" KP_GEOXYZCS kp_geoxyzcs_clone(KP_GEOXYZCS xyz)
{
  if (!is_kind(xyz, KP_TYPE_GEOXYZCS))
    return nullptr;
  KP_GEOGCS gcs = kp_geogcs_clone(xyz->geogcs);
  KP_UNIT unit = kp_unit_clone(xyz->unit);
  KP_GEOXYZCS copy = kp_geoxyzcs_new(xyz->header.name, gcs, unit);
  if (copy == nullptr) {
    kp_geogcs_del(gcs);
    kp_unit_del(unit);
  }
  return copy;
}

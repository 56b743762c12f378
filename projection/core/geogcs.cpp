// Geographic coordinate systems: datum, prime meridian and angular unit.
#include "core/object_model.h"

using kp::is_kind;

extern "C" KP_GEOGCS kp_geogcs_new(const char *name, KP_DATUM datum, KP_PRIMEM primem, KP_UNIT unit)
{
  if (datum == nullptr || primem == nullptr || unit == nullptr)
    return nullptr;
  auto *gcs = kp::new_object<KP_GEOGCS_RECORD>(KP_TYPE_GEOGCS, name);
  if (gcs != nullptr) {
    gcs->datum = datum;
    gcs->primem = primem;
    gcs->unit = unit;
  }
  return gcs;
}

extern "C" void kp_geogcs_del(KP_GEOGCS gcs)
{
  if (!is_kind(gcs, KP_TYPE_GEOGCS))
    return;
  kp_datum_del(gcs->datum);
  kp_primem_del(gcs->primem);
  kp_unit_del(gcs->unit);
  kp_deallocate(gcs);
}

extern "C" void kp_geogcs_name(KP_GEOGCS gcs, char *name)
{
  kp::copy_name(gcs, KP_TYPE_GEOGCS, name);
}

extern "C" KP_DATUM kp_geogcs_datum(KP_GEOGCS gcs)
{
  return is_kind(gcs, KP_TYPE_GEOGCS) ? gcs->datum : nullptr;
}

extern "C" KP_PRIMEM kp_geogcs_primem(KP_GEOGCS gcs)
{
  return is_kind(gcs, KP_TYPE_GEOGCS) ? gcs->primem : nullptr;
}

extern "C" KP_UNIT kp_geogcs_unit(KP_GEOGCS gcs)
{
  return is_kind(gcs, KP_TYPE_GEOGCS) ? gcs->unit : nullptr;
}

extern "C" uint8_t kp_geogcs_status(KP_GEOGCS gcs)
{
  return kp::status_of(gcs, KP_TYPE_GEOGCS);
}

extern "C" int kp_geogcs_status_set(KP_GEOGCS gcs, uint8_t status)
{
  return kp::set_status(gcs, KP_TYPE_GEOGCS, status);
}

extern "C" int kp_geogcs_p(const void *object)
{
  return is_kind(object, KP_TYPE_GEOGCS);
}

extern "C" int kp_geogcs_eq(KP_GEOGCS a, KP_GEOGCS b)
{
  return is_kind(a, KP_TYPE_GEOGCS) && is_kind(b, KP_TYPE_GEOGCS) && kp::names_equal(a, b) &&
         kp_datum_eq(a->datum, b->datum) && kp_primem_eq(a->primem, b->primem) &&
         kp_unit_eq(a->unit, b->unit);
}

extern "C" KP_GEOGCS kp_geogcs_clone(KP_GEOGCS gcs)
{
  if (!is_kind(gcs, KP_TYPE_GEOGCS))
    return nullptr;
  KP_DATUM datum = kp_datum_clone(gcs->datum);
  KP_PRIMEM primem = kp_primem_clone(gcs->primem);
  KP_UNIT unit = kp_unit_clone(gcs->unit);
  KP_GEOGCS copy = kp_geogcs_new(gcs->header.name, datum, primem, unit);
  if (copy == nullptr) {
    kp_datum_del(datum);
    kp_primem_del(primem);
    kp_unit_del(unit);
  }
  return copy;
}

// Datums: a named spheroid.
#include "core/object_model.h"

using kp::is_kind;

extern "C" KP_DATUM kp_datum_new(const char *name, KP_SPHEROID spheroid)
{
  if (spheroid == nullptr)
    return nullptr;
  auto *datum = kp::new_object<KP_DATUM_RECORD>(KP_TYPE_DATUM, name);
  if (datum != nullptr)
    datum->spheroid = spheroid;
  return datum;
}

extern "C" void kp_datum_del(KP_DATUM datum)
{
  if (!is_kind(datum, KP_TYPE_DATUM))
    return;
  kp_spheroid_del(datum->spheroid);
  kp_deallocate(datum);
}

extern "C" void kp_datum_name(KP_DATUM datum, char *name)
{
  kp::copy_name(datum, KP_TYPE_DATUM, name);
}

extern "C" KP_SPHEROID kp_datum_spheroid(KP_DATUM datum)
{
  return is_kind(datum, KP_TYPE_DATUM) ? datum->spheroid : nullptr;
}

extern "C" uint8_t kp_datum_status(KP_DATUM datum)
{
  return kp::status_of(datum, KP_TYPE_DATUM);
}

extern "C" int kp_datum_status_set(KP_DATUM datum, uint8_t status)
{
  return kp::set_status(datum, KP_TYPE_DATUM, status);
}

extern "C" int kp_datum_p(const void *object)
{
  return is_kind(object, KP_TYPE_DATUM);
}

extern "C" int kp_datum_eq(KP_DATUM a, KP_DATUM b)
{
  return is_kind(a, KP_TYPE_DATUM) && is_kind(b, KP_TYPE_DATUM) && kp::names_equal(a, b) &&
         kp_spheroid_eq(a->spheroid, b->spheroid);
}

extern "C" KP_DATUM kp_datum_clone(KP_DATUM datum)
{
  if (!is_kind(datum, KP_TYPE_DATUM))
    return nullptr;
  KP_SPHEROID spheroid = kp_spheroid_clone(datum->spheroid);
  KP_DATUM copy = kp_datum_new(datum->header.name, spheroid);
  if (copy == nullptr)
    kp_spheroid_del(spheroid);
  return copy;
}

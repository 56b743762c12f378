// Prime meridians: longitude east of Greenwich in degrees.
#include "core/object_model.h"

using kp::is_kind;

extern "C" KP_PRIMEM kp_primem_new(const char *name, double longitude)
{
  if (!(longitude >= -180.0 && longitude <= 180.0))
    return nullptr;
  auto *primem = kp::new_object<KP_PRIMEM_RECORD>(KP_TYPE_PRIMEM, name);
  if (primem != nullptr)
    primem->longitude = longitude;
  return primem;
}

extern "C" void kp_primem_del(KP_PRIMEM primem)
{
  if (is_kind(primem, KP_TYPE_PRIMEM))
    kp_deallocate(primem);
}

extern "C" void kp_primem_name(KP_PRIMEM primem, char *name)
{
  kp::copy_name(primem, KP_TYPE_PRIMEM, name);
}

extern "C" double kp_primem_longitude(KP_PRIMEM primem)
{
  return is_kind(primem, KP_TYPE_PRIMEM) ? primem->longitude : 0.0;
}

extern "C" uint8_t kp_primem_status(KP_PRIMEM primem)
{
  return kp::status_of(primem, KP_TYPE_PRIMEM);
}

extern "C" int kp_primem_status_set(KP_PRIMEM primem, uint8_t status)
{
  return kp::set_status(primem, KP_TYPE_PRIMEM, status);
}

extern "C" int kp_primem_p(const void *object)
{
  return is_kind(object, KP_TYPE_PRIMEM);
}

extern "C" int kp_primem_eq(KP_PRIMEM a, KP_PRIMEM b)
{
  return is_kind(a, KP_TYPE_PRIMEM) && is_kind(b, KP_TYPE_PRIMEM) && kp::names_equal(a, b) &&
         kp_eq(a->longitude, b->longitude);
}

extern "C" KP_PRIMEM kp_primem_clone(KP_PRIMEM primem)
{
  return is_kind(primem, KP_TYPE_PRIMEM) ? kp_primem_new(primem->header.name, primem->longitude)
                                         : nullptr;
}

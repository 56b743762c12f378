// Reference ellipsoids: semi-major axis in metres and flattening.
#include "core/object_model.h"

#include <cmath>

using kp::is_kind;

extern "C" KP_SPHEROID kp_spheroid_new(const char *name, double axis, double flattening)
{
  if (!(axis > 0.0) || !std::isfinite(axis) || !(flattening >= 0.0 && flattening < 1.0))
    return nullptr;
  auto *spheroid = kp::new_object<KP_SPHEROID_RECORD>(KP_TYPE_SPHEROID, name);
  if (spheroid != nullptr) {
    spheroid->axis = axis;
    spheroid->flattening = flattening;
  }
  return spheroid;
}

extern "C" void kp_spheroid_del(KP_SPHEROID spheroid)
{
  if (is_kind(spheroid, KP_TYPE_SPHEROID))
    kp_deallocate(spheroid);
}

extern "C" void kp_spheroid_name(KP_SPHEROID spheroid, char *name)
{
  kp::copy_name(spheroid, KP_TYPE_SPHEROID, name);
}

extern "C" double kp_spheroid_axis(KP_SPHEROID spheroid)
{
  return is_kind(spheroid, KP_TYPE_SPHEROID) ? spheroid->axis : 1.0;
}

extern "C" double kp_spheroid_flattening(KP_SPHEROID spheroid)
{
  return is_kind(spheroid, KP_TYPE_SPHEROID) ? spheroid->flattening : 0.0;
}

extern "C" uint8_t kp_spheroid_status(KP_SPHEROID spheroid)
{
  return kp::status_of(spheroid, KP_TYPE_SPHEROID);
}

extern "C" int kp_spheroid_status_set(KP_SPHEROID spheroid, uint8_t status)
{
  return kp::set_status(spheroid, KP_TYPE_SPHEROID, status);
}

extern "C" int kp_spheroid_p(const void *object)
{
  return is_kind(object, KP_TYPE_SPHEROID);
}

extern "C" int kp_spheroid_eq(KP_SPHEROID a, KP_SPHEROID b)
{
  return is_kind(a, KP_TYPE_SPHEROID) && is_kind(b, KP_TYPE_SPHEROID) && kp::names_equal(a, b) &&
         kp_eq(a->axis, b->axis) && kp_eq(a->flattening, b->flattening);
}

extern "C" KP_SPHEROID kp_spheroid_clone(KP_SPHEROID spheroid)
{
  if (!is_kind(spheroid, KP_TYPE_SPHEROID))
    return nullptr;
  return kp_spheroid_new(spheroid->header.name, spheroid->axis, spheroid->flattening);
}

// Units of measure: factor to radians (angular) or metres (linear).
#include "core/object_model.h"

#include <cmath>

using kp::is_kind;

extern "C" KP_UNIT kp_unit_new(const char *name, double factor)
{
  if (!(factor > 0.0) || !std::isfinite(factor))
    return nullptr;
  auto *unit = kp::new_object<KP_UNIT_RECORD>(KP_TYPE_UNIT, name);
  if (unit != nullptr)
    unit->factor = factor;
  return unit;
}

extern "C" void kp_unit_del(KP_UNIT unit)
{
  if (is_kind(unit, KP_TYPE_UNIT))
    kp_deallocate(unit);
}

extern "C" void kp_unit_name(KP_UNIT unit, char *name)
{
  kp::copy_name(unit, KP_TYPE_UNIT, name);
}

extern "C" double kp_unit_factor(KP_UNIT unit)
{
  return is_kind(unit, KP_TYPE_UNIT) ? unit->factor : 1.0;
}

extern "C" uint8_t kp_unit_status(KP_UNIT unit)
{
  return kp::status_of(unit, KP_TYPE_UNIT);
}

extern "C" int kp_unit_status_set(KP_UNIT unit, uint8_t status)
{
  return kp::set_status(unit, KP_TYPE_UNIT, status);
}

extern "C" int kp_unit_p(const void *object)
{
  return is_kind(object, KP_TYPE_UNIT);
}

extern "C" int kp_unit_eq(KP_UNIT a, KP_UNIT b)
{
  return is_kind(a, KP_TYPE_UNIT) && is_kind(b, KP_TYPE_UNIT) && kp::names_equal(a, b) &&
         kp_eq(a->factor, b->factor);
}

extern "C" KP_UNIT kp_unit_clone(KP_UNIT unit)
{
  return is_kind(unit, KP_TYPE_UNIT) ? kp_unit_new(unit->header.name, unit->factor) : nullptr;
}

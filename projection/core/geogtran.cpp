// Geographic transformations: source and target geographic systems, a
// method and 16 parameter slots.
#include "core/object_model.h"
#include "core/parameter_ranges.h"
#include "core/parameter_table.h"

using kp::is_kind;

namespace
{

void free_parameters(KP_PARAMETER *slots)
{
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    kp_parameter_del(slots[i]);
}

} // namespace

extern "C" KP_GEOGTRAN kp_geogtran_new(const char *name, KP_GEOGCS source, KP_GEOGCS target,
                                       KP_METHOD method, KP_PARAMETER *slots)
{
  if (source == nullptr || target == nullptr || method == nullptr || slots == nullptr)
    return nullptr;
  // Parameters that would throw points off the spheroid are no transformation.
  if (!kp::geogtran_parameters_sound(source, slots))
    return nullptr;
  auto *gt = kp::new_object<KP_GEOGTRAN_RECORD>(KP_TYPE_GEOGTRAN, name);
  if (gt == nullptr)
    return nullptr;
  gt->geogcs1 = source;
  gt->geogcs2 = target;
  gt->method = method;
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    gt->parameters[i] = slots[i];
  return gt;
}

extern "C" void kp_geogtran_del(KP_GEOGTRAN gt)
{
  if (!is_kind(gt, KP_TYPE_GEOGTRAN))
    return;
  kp_geogcs_del(gt->geogcs1);
  kp_geogcs_del(gt->geogcs2);
  kp_method_del(gt->method);
  free_parameters(gt->parameters);
  kp_gtconstants_del(gt->constants);
  kp_deallocate(gt);
}

extern "C" void kp_geogtran_name(KP_GEOGTRAN gt, char *name)
{
  kp::copy_name(gt, KP_TYPE_GEOGTRAN, name);
}

extern "C" KP_GEOGCS kp_geogtran_geogcs1(KP_GEOGTRAN gt)
{
  return is_kind(gt, KP_TYPE_GEOGTRAN) ? gt->geogcs1 : nullptr;
}

extern "C" KP_GEOGCS kp_geogtran_geogcs2(KP_GEOGTRAN gt)
{
  return is_kind(gt, KP_TYPE_GEOGTRAN) ? gt->geogcs2 : nullptr;
}

extern "C" KP_METHOD kp_geogtran_method(KP_GEOGTRAN gt)
{
  return is_kind(gt, KP_TYPE_GEOGTRAN) ? gt->method : nullptr;
}

extern "C" void kp_geogtran_parameters(KP_GEOGTRAN gt, KP_PARAMETER *slots)
{
  if (slots == nullptr)
    return;
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    slots[i] = is_kind(gt, KP_TYPE_GEOGTRAN) ? gt->parameters[i] : nullptr;
}

extern "C" uint8_t kp_geogtran_status(KP_GEOGTRAN gt)
{
  return kp::status_of(gt, KP_TYPE_GEOGTRAN);
}

extern "C" int kp_geogtran_status_set(KP_GEOGTRAN gt, uint8_t status)
{
  return kp::set_status(gt, KP_TYPE_GEOGTRAN, status);
}

extern "C" int kp_geogtran_p(const void *object)
{
  return is_kind(object, KP_TYPE_GEOGTRAN);
}

extern "C" int kp_geogtran_eq(KP_GEOGTRAN a, KP_GEOGTRAN b)
{
  if (!is_kind(a, KP_TYPE_GEOGTRAN) || !is_kind(b, KP_TYPE_GEOGTRAN) || !kp::names_equal(a, b))
    return 0;
  if (!kp_geogcs_eq(a->geogcs1, b->geogcs1) || !kp_geogcs_eq(a->geogcs2, b->geogcs2) ||
      !kp_method_eq(a->method, b->method))
    return 0;
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i) {
    if (a->parameters[i] == nullptr && b->parameters[i] == nullptr)
      continue;
    if (!kp_parameter_eq(a->parameters[i], b->parameters[i]))
      return 0;
  }
  return 1;
}

extern "C" KP_GEOGTRAN kp_geogtran_clone(KP_GEOGTRAN gt)
{
  if (!is_kind(gt, KP_TYPE_GEOGTRAN))
    return nullptr;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  bool complete = true;
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i) {
    if (gt->parameters[i] == nullptr)
      continue;
    slots[i] = kp_parameter_clone(gt->parameters[i]);
    complete = complete && slots[i] != nullptr;
  }
  KP_GEOGCS source = kp_geogcs_clone(gt->geogcs1);
  KP_GEOGCS target = kp_geogcs_clone(gt->geogcs2);
  KP_METHOD method = kp_method_clone(gt->method);
  KP_GEOGTRAN copy =
      complete ? kp_geogtran_new(gt->header.name, source, target, method, slots) : nullptr;
  if (copy == nullptr) {
    kp_geogcs_del(source);
    kp_geogcs_del(target);
    kp_method_del(method);
    free_parameters(slots);
  }
  return copy;
}

extern "C" int kp_geogtran_isconstloaded(KP_GEOGTRAN gt)
{
  return is_kind(gt, KP_TYPE_GEOGTRAN) && gt->constants != nullptr;
}

extern "C" KP_GTCONSTANTS kp_geogtran_gtconstants(KP_GEOGTRAN gt)
{
  return is_kind(gt, KP_TYPE_GEOGTRAN) ? gt->constants : nullptr;
}

extern "C" void kp_geogtran_unload_constants(KP_GEOGTRAN gt)
{
  if (!is_kind(gt, KP_TYPE_GEOGTRAN))
    return;
  kp_gtconstants_del(gt->constants);
  gt->constants = nullptr;
}

extern "C" int32_t kp_geogtran_load_constants(KP_GEOGTRAN gt)
{
  if (!is_kind(gt, KP_TYPE_GEOGTRAN))
    return 0;
  kp_geogtran_unload_constants(gt);
  KP_GTCONST_FUNC function = kp_method_gtconstfunc(gt->method);
  if (function == nullptr)
    return 0;
  char dataset[KP_NAME_SIZE];
  kp_parameter_name(gt->parameters[kp::kDatasetSlot], dataset);
  KP_GTCONSTANTS constants = kp_gtconstants_new();
  if (constants == nullptr)
    return 0;
  const int32_t result = function(constants, dataset);
  if (result != 0)
    gt->constants = constants;
  else
    kp_gtconstants_del(constants);
  return result;
}

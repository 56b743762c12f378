// Projected coordinate systems: a geographic system, a projection, 16
// parameter slots and a linear unit.
#include "core/object_model.h"
#include "core/parameter_table.h"
#include "projections/projection_inputs.h"

#include <initializer_list>

using kp::is_kind;

namespace
{

void free_parameters(KP_PARAMETER *slots)
{
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    kp_parameter_del(slots[i]);
}

// Clones of the 16 parameters into copies; false (nothing left allocated)
// when a clone fails.
bool clone_parameters(const KP_PARAMETER *slots, KP_PARAMETER *copies)
{
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i) {
    copies[i] = nullptr;
    if (slots[i] == nullptr)
      continue;
    copies[i] = kp_parameter_clone(slots[i]);
    if (copies[i] == nullptr) {
      free_parameters(copies);
      return false;
    }
  }
  return true;
}

// Builds a projected system from its parts; frees them all when it cannot.
KP_PROJCS assemble(const char *name, KP_GEOGCS gcs, KP_PROJECTION projection, KP_PARAMETER *slots,
                   KP_UNIT unit)
{
  KP_PROJCS pcs = kp_projcs_new(name, gcs, projection, slots, unit);
  if (pcs == nullptr) {
    kp_geogcs_del(gcs);
    kp_projection_del(projection);
    free_parameters(slots);
    kp_unit_del(unit);
  }
  return pcs;
}

bool parameters_equal(const KP_PROJCS a, const KP_PROJCS b)
{
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i) {
    if (a->parameters[i] == nullptr && b->parameters[i] == nullptr)
      continue;
    if (!kp_parameter_eq(a->parameters[i], b->parameters[i]))
      return false;
  }
  return true;
}

bool equal_without_names(const KP_PROJCS a, const KP_PROJCS b)
{
  return kp_geogcs_eq(a->geogcs, b->geogcs) && kp_projection_eq(a->projection, b->projection) &&
         parameters_equal(a, b) && kp_unit_eq(a->unit, b->unit);
}

} // namespace

extern "C" KP_PROJCS kp_projcs_new(const char *name, KP_GEOGCS gcs, KP_PROJECTION projection,
                                   KP_PARAMETER *slots, KP_UNIT unit)
{
  if (gcs == nullptr || projection == nullptr || slots == nullptr || unit == nullptr)
    return nullptr;
  auto *pcs = kp::new_object<KP_PROJCS_RECORD>(KP_TYPE_PROJCS, name);
  if (pcs == nullptr)
    return nullptr;
  pcs->geogcs = gcs;
  pcs->projection = projection;
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    pcs->parameters[i] = slots[i];
  pcs->unit = unit;
  return pcs;
}

extern "C" void kp_projcs_del(KP_PROJCS pcs)
{
  if (!is_kind(pcs, KP_TYPE_PROJCS))
    return;
  kp_geogcs_del(pcs->geogcs);
  kp_projection_del(pcs->projection);
  free_parameters(pcs->parameters);
  kp_unit_del(pcs->unit);
  kp_pcsconstants_del(pcs->constants);
  kp_deallocate(pcs);
}

extern "C" void kp_projcs_name(KP_PROJCS pcs, char *name)
{
  kp::copy_name(pcs, KP_TYPE_PROJCS, name);
}

extern "C" KP_GEOGCS kp_projcs_geogcs(KP_PROJCS pcs)
{
  return is_kind(pcs, KP_TYPE_PROJCS) ? pcs->geogcs : nullptr;
}

extern "C" KP_PROJECTION kp_projcs_projection(KP_PROJCS pcs)
{
  return is_kind(pcs, KP_TYPE_PROJCS) ? pcs->projection : nullptr;
}

extern "C" void kp_projcs_parameters(KP_PROJCS pcs, KP_PARAMETER *slots)
{
  if (slots == nullptr)
    return;
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    slots[i] = is_kind(pcs, KP_TYPE_PROJCS) ? pcs->parameters[i] : nullptr;
}

extern "C" KP_UNIT kp_projcs_unit(KP_PROJCS pcs)
{
  return is_kind(pcs, KP_TYPE_PROJCS) ? pcs->unit : nullptr;
}

extern "C" uint8_t kp_projcs_status(KP_PROJCS pcs)
{
  return kp::status_of(pcs, KP_TYPE_PROJCS);
}

extern "C" int kp_projcs_status_set(KP_PROJCS pcs, uint8_t status)
{
  return kp::set_status(pcs, KP_TYPE_PROJCS, status);
}

extern "C" int kp_projcs_p(const void *object)
{
  return is_kind(object, KP_TYPE_PROJCS);
}

extern "C" int kp_projcs_eq(KP_PROJCS a, KP_PROJCS b)
{
  return is_kind(a, KP_TYPE_PROJCS) && is_kind(b, KP_TYPE_PROJCS) && kp::names_equal(a, b) &&
         equal_without_names(a, b);
}

extern "C" int kp_projcs_eqnn(KP_PROJCS a, KP_PROJCS b)
{
  return is_kind(a, KP_TYPE_PROJCS) && is_kind(b, KP_TYPE_PROJCS) && equal_without_names(a, b);
}

extern "C" KP_PROJCS kp_projcs_clone(KP_PROJCS pcs)
{
  if (!is_kind(pcs, KP_TYPE_PROJCS))
    return nullptr;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  if (!clone_parameters(pcs->parameters, slots))
    return nullptr;
  return assemble(pcs->header.name, kp_geogcs_clone(pcs->geogcs),
                  kp_projection_clone(pcs->projection), slots, kp_unit_clone(pcs->unit));
}

extern "C" KP_PROJCS kp_projcs_clone_alterunits(KP_PROJCS pcs, KP_UNIT linear, KP_UNIT angular)
{
  if (!is_kind(pcs, KP_TYPE_PROJCS))
    return nullptr;
  const bool linear_changes =
      kp_unit_p(linear) && !kp_eq(kp_unit_factor(linear), kp_unit_factor(pcs->unit));
  KP_UNIT old_angular = kp_geogcs_unit(pcs->geogcs);
  const bool angular_changes =
      kp_unit_p(angular) && !kp_eq(kp_unit_factor(angular), kp_unit_factor(old_angular));
  if (!linear_changes && !angular_changes)
    return kp_projcs_clone(pcs);

  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  if (!clone_parameters(pcs->parameters, slots))
    return nullptr;

  KP_GEOGCS gcs;
  if (angular_changes) {
    const double ratio = kp_unit_factor(old_angular) / kp_unit_factor(angular);
    for (int32_t slot : kp::kAngularSlots)
      if (slots[slot] != nullptr)
        slots[slot]->value *= ratio;
    KP_GEOGCS old = pcs->geogcs;
    KP_DATUM datum = kp_datum_clone(kp_geogcs_datum(old));
    KP_PRIMEM primem = kp_primem_clone(kp_geogcs_primem(old));
    KP_UNIT unit = kp_unit_clone(angular);
    gcs = kp_geogcs_new(old->header.name, datum, primem, unit);
    if (gcs == nullptr) {
      kp_datum_del(datum);
      kp_primem_del(primem);
      kp_unit_del(unit);
    }
  } else {
    gcs = kp_geogcs_clone(pcs->geogcs);
  }

  KP_UNIT unit;
  if (linear_changes) {
    const double ratio = kp_unit_factor(pcs->unit) / kp_unit_factor(linear);
    for (int32_t slot : {kp::kFalseEastingSlot, kp::kFalseNorthingSlot})
      if (slots[slot] != nullptr)
        slots[slot]->value *= ratio;
    unit = kp_unit_clone(linear);
  } else {
    unit = kp_unit_clone(pcs->unit);
  }
  return assemble(pcs->header.name, gcs, kp_projection_clone(pcs->projection), slots, unit);
}

extern "C" int kp_projcs_isconstloaded(KP_PROJCS pcs)
{
  return is_kind(pcs, KP_TYPE_PROJCS) && pcs->constants != nullptr;
}

extern "C" KP_PCSCONSTANTS kp_projcs_pcsconstants(KP_PROJCS pcs)
{
  return is_kind(pcs, KP_TYPE_PROJCS) ? pcs->constants : nullptr;
}

extern "C" void kp_projcs_unload_constants(KP_PROJCS pcs)
{
  if (!is_kind(pcs, KP_TYPE_PROJCS))
    return;
  kp_pcsconstants_del(pcs->constants);
  pcs->constants = nullptr;
}

extern "C" int32_t kp_projcs_load_constants(KP_PROJCS pcs)
{
  if (!is_kind(pcs, KP_TYPE_PROJCS))
    return 0;
  kp_projcs_unload_constants(pcs);
  KP_PCSCONST_FUNC function = kp_projection_pcsconstfunc(pcs->projection);
  if (function == nullptr)
    return 0;
  KP_PCSCONSTANTS constants = kp_pcsconstants_new();
  if (constants == nullptr)
    return 0;

  kp::ProjectionInputs inputs;
  kp::prepare_projection_inputs(pcs, kp::SlotDefaults::conversion, inputs);
  const int32_t result = function(constants, inputs.spheroid, inputs.parameters);
  if (result != 0)
    pcs->constants = constants;
  else
    kp_pcsconstants_del(constants);
  return result;
}

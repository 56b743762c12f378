// Containers of precomputed constants of transformations and projected
// systems. They carry the type tag only: no name, status or text.
#include "core/object_model.h"

using kp::is_kind;

extern "C" KP_GTCONSTANTS kp_gtconstants_new(void)
{
  auto *constants = static_cast<KP_GTCONSTANTS>(kp_allocate(sizeof(KP_GTCONSTANTS_RECORD)));
  if (constants != nullptr)
    constants->type = KP_TYPE_GTCONSTANTS;
  return constants;
}

extern "C" void kp_gtconstants_del(KP_GTCONSTANTS constants)
{
  if (!is_kind(constants, KP_TYPE_GTCONSTANTS))
    return;
  kp_deallocate(constants->ivals);
  kp_deallocate(constants->fvals);
  kp_deallocate(constants->dvals);
  kp_deallocate(constants);
}

extern "C" int32_t *kp_gtconstants_ivals(KP_GTCONSTANTS constants)
{
  return is_kind(constants, KP_TYPE_GTCONSTANTS) ? constants->ivals : nullptr;
}

extern "C" float *kp_gtconstants_fvals(KP_GTCONSTANTS constants)
{
  return is_kind(constants, KP_TYPE_GTCONSTANTS) ? constants->fvals : nullptr;
}

extern "C" double *kp_gtconstants_dvals(KP_GTCONSTANTS constants)
{
  return is_kind(constants, KP_TYPE_GTCONSTANTS) ? constants->dvals : nullptr;
}

extern "C" int kp_gtconstants_p(const void *object)
{
  return is_kind(object, KP_TYPE_GTCONSTANTS);
}

extern "C" KP_PCSCONSTANTS kp_pcsconstants_new(void)
{
  auto *constants = static_cast<KP_PCSCONSTANTS>(kp_allocate(sizeof(KP_PCSCONSTANTS_RECORD)));
  if (constants != nullptr)
    constants->type = KP_TYPE_PCSCONSTANTS;
  return constants;
}

extern "C" void kp_pcsconstants_del(KP_PCSCONSTANTS constants)
{
  if (!is_kind(constants, KP_TYPE_PCSCONSTANTS))
    return;
  kp_deallocate(constants->ivals);
  kp_deallocate(constants->dvals);
  kp_deallocate(constants);
}

extern "C" int32_t *kp_pcsconstants_ivals(KP_PCSCONSTANTS constants)
{
  return is_kind(constants, KP_TYPE_PCSCONSTANTS) ? constants->ivals : nullptr;
}

extern "C" double *kp_pcsconstants_dvals(KP_PCSCONSTANTS constants)
{
  return is_kind(constants, KP_TYPE_PCSCONSTANTS) ? constants->dvals : nullptr;
}

extern "C" int kp_pcsconstants_p(const void *object)
{
  return is_kind(object, KP_TYPE_PCSCONSTANTS);
}

// Projections: a name bound to the functions of one map projection.
#include "core/object_model.h"

using kp::is_kind;

extern "C" int32_t kp_projection_identity_fwd(const double *, const double *, int32_t n,
                                              double *points, const int32_t *, const double *)
{
  if (n < 1)
    return 0;
  for (int32_t i = 0; i < 2 * n; ++i)
    points[i] *= 1.0;
  return n;
}

extern "C" int32_t kp_projection_identity_inv(const double *, const double *, int32_t n,
                                              double *points, const int32_t *, const double *)
{
  if (n < 1)
    return 0;
  for (int32_t i = 0; i < 2 * n; ++i)
    points[i] /= 1.0;
  return n;
}

extern "C" KP_HORIZON *kp_projection_default_horizon(const double *spheroid, double *parameters)
{
  return kp_horizon_normal_cylindrical(spheroid, parameters);
}

extern "C" KP_PROJECTION
kp_projection_new_extended(const char *name, KP_PROJECTION_FUNC forward, KP_PROJECTION_FUNC inverse,
                           KP_HORIZON_FUNC horizon, KP_HORIZON_FUNC horizon_pcs,
                           KP_HORIZON_FUNC horizon_gcs_raster, KP_HORIZON_FUNC horizon_pcs_raster,
                           KP_PCSCONST_FUNC constants)
{
  if (forward == nullptr || inverse == nullptr)
    return nullptr;
  auto *projection = kp::new_object<KP_PROJECTION_RECORD>(KP_TYPE_PROJECTION, name);
  if (projection == nullptr)
    return nullptr;
  projection->forward = forward;
  projection->inverse = inverse;
  projection->horizon = horizon != nullptr ? horizon : kp_projection_default_horizon;
  projection->horizon_pcs = horizon_pcs;
  projection->horizon_gcs_raster = horizon_gcs_raster;
  projection->horizon_pcs_raster = horizon_pcs_raster;
  projection->constants = constants;
  return projection;
}

extern "C" KP_PROJECTION kp_projection_new(const char *name, KP_PROJECTION_FUNC forward,
                                           KP_PROJECTION_FUNC inverse, KP_HORIZON_FUNC horizon)
{
  return kp_projection_new_extended(name, forward, inverse, horizon, nullptr, nullptr, nullptr,
                                    nullptr);
}

extern "C" KP_PROJECTION kp_projection_new_withconstfunc(const char *name,
                                                         KP_PROJECTION_FUNC forward,
                                                         KP_PROJECTION_FUNC inverse,
                                                         KP_HORIZON_FUNC horizon,
                                                         KP_PCSCONST_FUNC constants)
{
  return kp_projection_new_extended(name, forward, inverse, horizon, nullptr, nullptr, nullptr,
                                    constants);
}

extern "C" void kp_projection_del(KP_PROJECTION projection)
{
  if (is_kind(projection, KP_TYPE_PROJECTION))
    kp_deallocate(projection);
}

extern "C" void kp_projection_name(KP_PROJECTION projection, char *name)
{
  kp::copy_name(projection, KP_TYPE_PROJECTION, name);
}

extern "C" KP_PROJECTION_FUNC kp_projection_forward(KP_PROJECTION projection)
{
  return is_kind(projection, KP_TYPE_PROJECTION) ? projection->forward : kp_projection_identity_fwd;
}

extern "C" KP_PROJECTION_FUNC kp_projection_inverse(KP_PROJECTION projection)
{
  return is_kind(projection, KP_TYPE_PROJECTION) ? projection->inverse : kp_projection_identity_inv;
}

extern "C" KP_HORIZON_FUNC kp_projection_horizon(KP_PROJECTION projection)
{
  return is_kind(projection, KP_TYPE_PROJECTION) ? projection->horizon
                                                 : kp_projection_default_horizon;
}

extern "C" KP_HORIZON_FUNC kp_projection_horizon_pcs(KP_PROJECTION projection)
{
  return is_kind(projection, KP_TYPE_PROJECTION) ? projection->horizon_pcs : nullptr;
}

extern "C" KP_HORIZON_FUNC kp_projection_horizon_gcs_raster(KP_PROJECTION projection)
{
  return is_kind(projection, KP_TYPE_PROJECTION) ? projection->horizon_gcs_raster : nullptr;
}

extern "C" KP_HORIZON_FUNC kp_projection_horizon_pcs_raster(KP_PROJECTION projection)
{
  return is_kind(projection, KP_TYPE_PROJECTION) ? projection->horizon_pcs_raster : nullptr;
}

extern "C" KP_PCSCONST_FUNC kp_projection_pcsconstfunc(KP_PROJECTION projection)
{
  return is_kind(projection, KP_TYPE_PROJECTION) ? projection->constants : nullptr;
}

extern "C" uint8_t kp_projection_status(KP_PROJECTION projection)
{
  return kp::status_of(projection, KP_TYPE_PROJECTION);
}

extern "C" int kp_projection_status_set(KP_PROJECTION projection, uint8_t status)
{
  return kp::set_status(projection, KP_TYPE_PROJECTION, status);
}

extern "C" int kp_projection_p(const void *object)
{
  return is_kind(object, KP_TYPE_PROJECTION);
}

extern "C" int kp_projection_eq(KP_PROJECTION a, KP_PROJECTION b)
{
  return is_kind(a, KP_TYPE_PROJECTION) && is_kind(b, KP_TYPE_PROJECTION) &&
         kp::names_equal(a, b) && a->forward == b->forward && a->inverse == b->inverse &&
         a->horizon == b->horizon;
}

extern "C" KP_PROJECTION kp_projection_clone(KP_PROJECTION p)
{
  if (!is_kind(p, KP_TYPE_PROJECTION))
    return nullptr;
  return kp_projection_new_extended(p->header.name, p->forward, p->inverse, p->horizon,
                                    p->horizon_pcs, p->horizon_gcs_raster, p->horizon_pcs_raster,
                                    p->constants);
}

// Transformation methods: a name bound to forward, inverse and constants
// functions.
#include "core/object_model.h"

using kp::is_kind;

extern "C" int32_t kp_method_identity(const double *, const double *, const double *, const char *,
                                      int32_t n, double *, double *, const int32_t *, const float *,
                                      const double *)
{
  return n;
}

extern "C" KP_METHOD kp_method_new_withconstfunc(const char *name, KP_METHOD_FUNC forward,
                                                 KP_METHOD_FUNC inverse, KP_GTCONST_FUNC constants)
{
  if (forward == nullptr || inverse == nullptr)
    return nullptr;
  auto *method = kp::new_object<KP_METHOD_RECORD>(KP_TYPE_METHOD, name);
  if (method == nullptr)
    return nullptr;
  method->forward = forward;
  method->inverse = inverse;
  method->constants = constants;
  return method;
}

extern "C" KP_METHOD kp_method_new(const char *name, KP_METHOD_FUNC forward, KP_METHOD_FUNC inverse)
{
  return kp_method_new_withconstfunc(name, forward, inverse, nullptr);
}

extern "C" void kp_method_del(KP_METHOD method)
{
  if (is_kind(method, KP_TYPE_METHOD))
    kp_deallocate(method);
}

extern "C" void kp_method_name(KP_METHOD method, char *name)
{
  kp::copy_name(method, KP_TYPE_METHOD, name);
}

extern "C" KP_METHOD_FUNC kp_method_forward(KP_METHOD method)
{
  return is_kind(method, KP_TYPE_METHOD) ? method->forward : kp_method_identity;
}

extern "C" KP_METHOD_FUNC kp_method_inverse(KP_METHOD method)
{
  return is_kind(method, KP_TYPE_METHOD) ? method->inverse : kp_method_identity;
}

extern "C" KP_GTCONST_FUNC kp_method_gtconstfunc(KP_METHOD method)
{
  return is_kind(method, KP_TYPE_METHOD) ? method->constants : nullptr;
}

extern "C" uint8_t kp_method_status(KP_METHOD method)
{
  return kp::status_of(method, KP_TYPE_METHOD);
}

extern "C" int kp_method_status_set(KP_METHOD method, uint8_t status)
{
  return kp::set_status(method, KP_TYPE_METHOD, status);
}

extern "C" int kp_method_p(const void *object)
{
  return is_kind(object, KP_TYPE_METHOD);
}

extern "C" int kp_method_eq(KP_METHOD a, KP_METHOD b)
{
  return is_kind(a, KP_TYPE_METHOD) && is_kind(b, KP_TYPE_METHOD) && kp::names_equal(a, b) &&
         a->forward == b->forward && a->inverse == b->inverse;
}

extern "C" KP_METHOD kp_method_clone(KP_METHOD method)
{
  if (!is_kind(method, KP_TYPE_METHOD))
    return nullptr;
  return kp_method_new_withconstfunc(method->header.name, method->forward, method->inverse,
                                     method->constants);
}

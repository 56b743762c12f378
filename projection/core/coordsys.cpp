// The coordinate system handle: a geographic or a projected system.
#include "core/object_model.h"

using kp::is_kind;

extern "C" int kp_coordsys_p(const void *cs)
{
  return is_kind(cs, KP_TYPE_GEOGCS) || is_kind(cs, KP_TYPE_PROJCS);
}

extern "C" void kp_coordsys_del(KP_COORDSYS cs)
{
  if (is_kind(cs, KP_TYPE_GEOGCS))
    kp_geogcs_del(static_cast<KP_GEOGCS>(cs));
  else if (is_kind(cs, KP_TYPE_PROJCS))
    kp_projcs_del(static_cast<KP_PROJCS>(cs));
}

extern "C" KP_COORDSYS kp_coordsys_clone(KP_COORDSYS cs)
{
  if (is_kind(cs, KP_TYPE_GEOGCS))
    return kp_geogcs_clone(static_cast<KP_GEOGCS>(cs));
  if (is_kind(cs, KP_TYPE_PROJCS))
    return kp_projcs_clone(static_cast<KP_PROJCS>(cs));
  return nullptr;
}

extern "C" int kp_coordsys_eq(KP_COORDSYS a, KP_COORDSYS b)
{
  if (is_kind(a, KP_TYPE_GEOGCS) && is_kind(b, KP_TYPE_GEOGCS))
    return kp_geogcs_eq(static_cast<KP_GEOGCS>(a), static_cast<KP_GEOGCS>(b));
  if (is_kind(a, KP_TYPE_PROJCS) && is_kind(b, KP_TYPE_PROJCS))
    return kp_projcs_eq(static_cast<KP_PROJCS>(a), static_cast<KP_PROJCS>(b));
  return 0;
}

extern "C" int32_t kp_coordsys_to_string(KP_COORDSYS cs, char *buffer, int32_t size)
{
  if (buffer == nullptr || size < 1)
    return 0;
  buffer[0] = '\0';
  if (is_kind(cs, KP_TYPE_GEOGCS))
    return kp_geogcs_to_string(static_cast<KP_GEOGCS>(cs), buffer, size);
  if (is_kind(cs, KP_TYPE_PROJCS)) {
    kp_projcs_to_string(static_cast<KP_PROJCS>(cs), buffer, size);
    return static_cast<int32_t>(std::strlen(buffer));
  }
  return 0;
}

extern "C" KP_COORDSYS kp_coordsys_from_string(const char *text)
{
  if (text == nullptr)
    return nullptr;
  if (kp_strstr_ci(text, "PROJCS") != nullptr)
    return kp_projcs_from_string(text);
  return kp_geogcs_from_string(text);
}

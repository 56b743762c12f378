// Accessors of the transformation record.
#include "raster/records/record_access.h"
#include "vlm_raster_transforms.h"

#include "kpproj.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr VL_ERROR_CODE kWrongType = -376;

template <typename... Outputs>
VL_ERROR_CODE usable_transform(const VL_TRANSFORMINFO *transform, const Outputs *...outputs)
{
  return usable(VLS_transform_info_ok, transform, outputs...);
}

// Usable and of `type`: a getter of that type's payload.
template <typename... Outputs>
VL_ERROR_CODE of_type(const VL_TRANSFORMINFO *transform, int32_t type, const Outputs *...outputs)
{
  if (const VL_ERROR_CODE status = usable_transform(transform); status != 0)
    return status;
  if (transform->type != type)
    return kWrongType;
  return ((outputs == nullptr) || ...) ? kInvalidPointer : 0;
}

// Turns a record of another type into `type`.
void become(VL_TRANSFORMINFO *transform, int32_t type)
{
  if (transform->type == type)
    return;
  VLS_transform_info_reset(transform);
  transform->type = type;
}

int32_t coefficient_count(int32_t polynomial_type)
{
  switch (polynomial_type) {
  case 0:
    return 6;
  case 1:
    return 12;
  case 2:
    return 20;
  default:
    return 0;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VL_transforminfo_get_name_API(const VL_TRANSFORMINFO *transform,
                                                       char *name)
{
  if (const VL_ERROR_CODE status = usable_transform(transform, name); status != 0)
    return status;
  get_text(name, transform->name);
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_set_name_API(VL_TRANSFORMINFO *transform,
                                                       const char *name)
{
  if (const VL_ERROR_CODE status = usable_transform(transform, name); status != 0)
    return status;
  return set_text(transform->name, name, true);
}

extern "C" VL_ERROR_CODE VL_transforminfo_get_type_API(const VL_TRANSFORMINFO *transform,
                                                       int32_t *type)
{
  if (const VL_ERROR_CODE status = usable_transform(transform, type); status != 0)
    return status;
  *type = transform->type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_set_coordsys_API(VL_TRANSFORMINFO *transform,
                                                           KP_COORDSYS coordsys)
{
  if (const VL_ERROR_CODE status = usable_transform(transform, coordsys); status != 0)
    return status;
  become(transform, VL_TRANSFORM_PROJECTIVE);
  auto &projective = transform->payload.projective;
  kp_coordsys_del(projective.coordsys);
  projective.coordsys = kp_coordsys_p(coordsys) ? kp_coordsys_clone(coordsys) : nullptr;
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_set_geogtran_API(VL_TRANSFORMINFO *transform,
                                                           KP_GEOGTRAN geogtran)
{
  if (const VL_ERROR_CODE status = usable_transform(transform); status != 0)
    return status;
  become(transform, VL_TRANSFORM_PROJECTIVE);
  auto &projective = transform->payload.projective;
  kp_geogtran_del(projective.geogtran);
  projective.geogtran = kp_geogtran_p(geogtran) ? kp_geogtran_clone(geogtran) : nullptr;
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_get_coordsys_API(const VL_TRANSFORMINFO *transform,
                                                           KP_COORDSYS *coordsys)
{
  if (const VL_ERROR_CODE status = of_type(transform, VL_TRANSFORM_PROJECTIVE, coordsys);
      status != 0)
    return status;
  const KP_COORDSYS held = transform->payload.projective.coordsys;
  *coordsys = held != nullptr ? kp_coordsys_clone(held) : nullptr;
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_get_geogtran_API(const VL_TRANSFORMINFO *transform,
                                                           KP_GEOGTRAN *geogtran)
{
  if (const VL_ERROR_CODE status = of_type(transform, VL_TRANSFORM_PROJECTIVE, geogtran);
      status != 0)
    return status;
  const KP_GEOGTRAN held = transform->payload.projective.geogtran;
  *geogtran = held != nullptr ? kp_geogtran_clone(held) : nullptr;
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_set_polynomial_API(VL_TRANSFORMINFO *transform,
                                                             int32_t polynomial_type,
                                                             const double *coefficients)
{
  if (const VL_ERROR_CODE status = usable_transform(transform, coefficients); status != 0)
    return status;
  const int32_t count = coefficient_count(polynomial_type);
  if (count == 0)
    return kInvalidValue;
  become(transform, VL_TRANSFORM_POLYNOMIAL);
  auto &polynomial = transform->payload.polynomial;
  polynomial.polynomial_type = polynomial_type;
  std::memcpy(polynomial.coefficients, coefficients, sizeof(double) * count);
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_get_polynomial_API(const VL_TRANSFORMINFO *transform,
                                                             int32_t *polynomial_type,
                                                             double **coefficients)
{
  if (const VL_ERROR_CODE status =
          of_type(transform, VL_TRANSFORM_POLYNOMIAL, polynomial_type, coefficients);
      status != 0)
    return status;
  auto &polynomial = const_cast<VL_TRANSFORMINFO *>(transform)->payload.polynomial;
  *polynomial_type = polynomial.polynomial_type;
  *coefficients = polynomial.coefficients;
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_set_custom_API(VL_TRANSFORMINFO *transform,
                                                         int32_t custom_type, int32_t length,
                                                         const void *data)
{
  if (const VL_ERROR_CODE status = usable_transform(transform, data); status != 0)
    return status;
  if (length < 1)
    return kInvalidValue;
  become(transform, VL_TRANSFORM_CUSTOM);
  auto &custom = transform->payload.custom;
  custom.custom_type = custom_type;
  std::free(custom.data);
  custom.data = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(length)));
  if (custom.data == nullptr) {
    custom.length = 0;
    return kClientMemory;
  }
  std::memcpy(custom.data, data, static_cast<size_t>(length));
  custom.length = length;
  return 0;
}

extern "C" VL_ERROR_CODE VL_transforminfo_get_custom_API(const VL_TRANSFORMINFO *transform,
                                                         int32_t *custom_type, int32_t *length,
                                                         void **data)
{
  if (const VL_ERROR_CODE status =
          of_type(transform, VL_TRANSFORM_CUSTOM, custom_type, length, data);
      status != 0)
    return status;
  const auto &custom = transform->payload.custom;
  *custom_type = custom.custom_type;
  *length = custom.length;
  *data = custom.data;
  return 0;
}

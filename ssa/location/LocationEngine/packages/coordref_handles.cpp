// Coordinate-reference handles: create, attach and free, and one
// forwarding operation per package slot.
#include "le_shape.h"

#include "instance/instance_record.h"
#include "packages/handle_checks.h"

#include <cstdlib>

using le::check_handles;
using le::native;

namespace
{

constexpr const char *LABEL = le::PACKAGES_LABEL;

int32_t make_coordref(const LE_COORDREF_PACKAGE *pkg, LE_COORDREF **out)
{
  auto *coordref = static_cast<LE_COORDREF *>(calloc(1, sizeof(LE_COORDREF)));
  if (coordref == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "coordref", -12);
  coordref->pkg = pkg;
  const int32_t status = pkg->create(&coordref->handle);
  if (status != 0) {
    free(coordref);
    return le::trace_failed_call(LABEL, __LINE__, "pkg->create(&coordref->handle)", status);
  }
  *out = coordref;
  return 0;
}

} // namespace

extern "C" int32_t LE_coordref_create(LE_INSTANCE *instance, LE_COORDREF **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "coordref", -65);
  *out = nullptr;
  if (instance == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "le_instance", -66);
  const auto *pkg = static_cast<const LE_COORDREF_PACKAGE *>(instance->coordref_package);
  if (pkg == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "le_instance->CoordrefPkg",
                                  LE_PACKAGE_NOT_CONNECTED);
  return make_coordref(pkg, out);
}

extern "C" int32_t LE_coordref_create_by_example(const LE_COORDREF *prototype, LE_COORDREF **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "coordref", -65);
  *out = nullptr;
  if (const int32_t status = check_handles({prototype}); status != 0)
    return status;
  return make_coordref(prototype->pkg, out);
}

extern "C" int32_t LE_coordref_attach_handle(LE_COORDREF *coordref, VL_COORDREF *handle)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  if (coordref->attached == 0 && coordref->handle != nullptr)
    coordref->pkg->free(coordref->handle);
  coordref->handle = handle;
  coordref->attached = 1;
  return 0;
}

extern "C" void LE_coordref_free(LE_COORDREF *coordref)
{
  if (coordref == nullptr || coordref->pkg == nullptr)
    return;
  if (coordref->attached == 0 && coordref->handle != nullptr)
    coordref->pkg->free(coordref->handle);
  free(coordref);
}

extern "C" int32_t LE_coordref_get_native_handle(const LE_COORDREF *coordref, VL_COORDREF **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  if (coordref == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "coordref", -66);
  *out = coordref->handle;
  return 0;
}

extern "C" int32_t LE_coordref_duplicate(const LE_COORDREF *src_ref, LE_COORDREF *tgt_ref)
{
  if (const int32_t status = check_handles({src_ref, tgt_ref}); status != 0)
    return status;
  return src_ref->pkg->duplicate(native(src_ref), native(tgt_ref));
}

extern "C" int32_t LE_coordref_get_coordsys(const LE_COORDREF *coordref, KP_COORDSYS *cs)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_coordsys(native(coordref), cs);
}

extern "C" int32_t LE_coordref_get_description(const LE_COORDREF *coordref, char *description)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_description(native(coordref), description);
}

extern "C" int32_t LE_coordref_get_id(const LE_COORDREF *coordref, int32_t *coordsys_id)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_id(native(coordref), coordsys_id);
}

extern "C" int32_t LE_coordref_get_m(const LE_COORDREF *coordref, LFLOAT *falsem, LFLOAT *munits)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_m(native(coordref), falsem, munits);
}

extern "C" int32_t LE_coordref_get_m_range(const LE_COORDREF *coordref, LFLOAT *min_value,
                                           LFLOAT *max_value)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_m_range(native(coordref), min_value, max_value);
}

extern "C" int32_t LE_coordref_get_xy(const LE_COORDREF *coordref, LFLOAT *falsex, LFLOAT *falsey,
                                      LFLOAT *xyunits)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_xy(native(coordref), falsex, falsey, xyunits);
}

extern "C" int32_t LE_coordref_get_xy_envelope(const LE_COORDREF *coordref, VL_ENVELOPE *extent)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_xy_envelope(native(coordref), extent);
}

extern "C" int32_t LE_coordref_get_z(const LE_COORDREF *coordref, LFLOAT *falsez, LFLOAT *zunits)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_z(native(coordref), falsez, zunits);
}

extern "C" int32_t LE_coordref_get_z_range(const LE_COORDREF *coordref, LFLOAT *min_value,
                                           LFLOAT *max_value)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->get_z_range(native(coordref), min_value, max_value);
}

extern "C" int32_t LE_coordref_set_coordsys(LE_COORDREF *coordref, KP_COORDSYS cs)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_coordsys(native(coordref), cs);
}

extern "C" int32_t LE_coordref_set_by_description(LE_COORDREF *coordref, const char *description)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_by_description(native(coordref), description);
}

extern "C" int32_t LE_coordref_set_by_id(LE_COORDREF *coordref, int32_t coordsys_id)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_by_id(native(coordref), coordsys_id);
}

extern "C" int32_t LE_coordref_set_m(LE_COORDREF *coordref, LFLOAT falsem, LFLOAT munits)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_m(native(coordref), falsem, munits);
}

extern "C" int32_t LE_coordref_set_m_by_range(LE_COORDREF *coordref, LFLOAT min_mvalue,
                                              LFLOAT max_mvalue)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_m_by_range(native(coordref), min_mvalue, max_mvalue);
}

extern "C" int32_t LE_coordref_set_xy(LE_COORDREF *coordref, LFLOAT falsex, LFLOAT falsey,
                                      LFLOAT xyunits)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_xy(native(coordref), falsex, falsey, xyunits);
}

extern "C" int32_t LE_coordref_set_xy_by_envelope(LE_COORDREF *coordref, const VL_ENVELOPE *extent)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_xy_by_envelope(native(coordref), extent);
}

extern "C" int32_t LE_coordref_set_z(LE_COORDREF *coordref, LFLOAT falsez, LFLOAT zunits)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_z(native(coordref), falsez, zunits);
}

extern "C" int32_t LE_coordref_set_z_by_range(LE_COORDREF *coordref, LFLOAT min_zvalue,
                                              LFLOAT max_zvalue)
{
  if (const int32_t status = check_handles({coordref}); status != 0)
    return status;
  return coordref->pkg->set_z_by_range(native(coordref), min_zvalue, max_zvalue);
}

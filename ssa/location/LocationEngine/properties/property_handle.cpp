// Property handles: a native record paired with the package serving it.
#include "le_property.h"

#include "instance/instance_record.h"
#include "le_trace.h"

#include <cstdlib>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/ServicePackages";

// A new handle of `pkg` with a new native record.
int32_t make_handle(const LE_PROPERTY_PACKAGE *pkg, LE_PROPERTY **out)
{
  auto *prop = static_cast<LE_PROPERTY *>(calloc(1, sizeof(LE_PROPERTY)));
  if (prop == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "prop", -12);
  prop->pkg = pkg;
  const int32_t status = pkg->create(&prop->handle);
  if (status != 0) {
    free(prop);
    return le::trace_failed_call(LABEL, __LINE__, "pkg->create(&prop->handle)", status);
  }
  *out = prop;
  return 0;
}

// The package of a handle that may serve a call: -66 for a null handle,
// LE_PACKAGE_NOT_CONNECTED without a package.
int32_t check_handle(const LE_PROPERTY *property)
{
  if (property == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "prop", -66);
  if (property->pkg == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "prop->pkg", LE_PACKAGE_NOT_CONNECTED);
  return 0;
}

} // namespace

extern "C" int32_t LE_property_create(LE_INSTANCE *instance, LE_PROPERTY **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "*prop", -65);
  *out = nullptr;
  if (instance == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "le_instance", -66);
  const auto *pkg = static_cast<const LE_PROPERTY_PACKAGE *>(instance->property_package);
  if (pkg == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "le_instance->PropertyPkg",
                                  LE_PACKAGE_NOT_CONNECTED);
  return make_handle(pkg, out);
}

extern "C" int32_t LE_property_create_by_example(const LE_PROPERTY *property, LE_PROPERTY **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "*prop", -65);
  *out = nullptr;
  const int32_t status = check_handle(property);
  return status != 0 ? status : make_handle(property->pkg, out);
}

extern "C" int32_t LE_property_attach_handle(LE_PROPERTY *property, void *native)
{
  const int32_t status = check_handle(property);
  if (status != 0)
    return status;
  if (property->attached == 0 && property->handle != nullptr)
    property->pkg->free(property->handle);
  property->handle = native;
  property->attached = 1;
  return 0;
}

extern "C" void LE_property_free(LE_PROPERTY *property)
{
  if (property == nullptr)
    return;
  if (property->attached == 0 && property->handle != nullptr && property->pkg != nullptr)
    property->pkg->free(property->handle);
  free(property);
}

extern "C" int32_t LE_property_get_property(const LE_PROPERTY *property, char *buffer)
{
  const int32_t status = check_handle(property);
  return status != 0 ? status : property->pkg->get_property(property->handle, buffer);
}

extern "C" int32_t LE_property_set_property(LE_PROPERTY *property, const char *name)
{
  const int32_t status = check_handle(property);
  return status != 0 ? status : property->pkg->set_property(property->handle, name);
}

extern "C" int32_t LE_property_get_value(const LE_PROPERTY *property, char *buffer)
{
  const int32_t status = check_handle(property);
  return status != 0 ? status : property->pkg->get_value(property->handle, buffer);
}

extern "C" int32_t LE_property_set_value(LE_PROPERTY *property, const char *value)
{
  const int32_t status = check_handle(property);
  return status != 0 ? status : property->pkg->set_value(property->handle, value);
}

extern "C" int32_t LE_property_duplicate(const LE_PROPERTY *source, LE_PROPERTY *target)
{
  int32_t status = check_handle(source);
  if (status == 0)
    status = check_handle(target);
  if (status != 0)
    return status;
  if (source->pkg != target->pkg)
    return le::trace_failed_check(LABEL, __LINE__, "src->pkg == dst->pkg", -1);
  return source->pkg->duplicate(source->handle, target->handle);
}

extern "C" void LE_free_property(int32_t count, LE_PROPERTY **array)
{
  if (array == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    LE_property_free(array[i]);
  free(array);
}

// The packages an instance gives its new handles.
#include "le_property.h"

#include "instance/instance_record.h"

extern "C" int32_t LE_instance_set_package(LE_INSTANCE *instance, int32_t kind, const void *table)
{
  if (instance == nullptr)
    return -66;
  switch (kind) {
  case LE_PACKAGE_PROPERTY:
    instance->property_package = table;
    return 0;
  case LE_PACKAGE_SHAPE:
    instance->shape_package = table;
    return 0;
  case LE_PACKAGE_COORDREF:
    instance->coordref_package = table;
    return 0;
  default:
    return -1;
  }
}

extern "C" int32_t LE_instance_set_package_property_default(LE_INSTANCE *instance)
{
  return LE_instance_set_package(instance, LE_PACKAGE_PROPERTY, &g_DEFAULTPropertyPackage);
}

// One call of a locator's factory, made for that call only.
#include "le_locator.h"

#include "locators/class_object.h"

namespace
{

using FactoryCall = int32_t (*ILocatorFactoryVtbl::*)(ILocatorFactory *, LE_INSTANCE *, int32_t,
                                                      LE_PROPERTY **, const char *);

int32_t call_factory(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                     const char *locator_name, FactoryCall call)
{
  void *object = nullptr;
  int32_t status =
      le::create_from_properties(count, properties, "Locator.FactoryLibrary",
                                 "Locator.FactoryCLSID", &IID_ILocatorFactory, &object);
  if (status != 0)
    return status;
  auto *factory = static_cast<ILocatorFactory *>(object);
  status = (factory->vtbl->*call)(factory, instance, count, properties, locator_name);
  factory->vtbl->release(factory);
  return status;
}

} // namespace

extern "C" int32_t LE_define_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                                     const char *locator_name)
{
  return call_factory(instance, count, properties, locator_name,
                      &ILocatorFactoryVtbl::define_locator);
}

extern "C" int32_t LE_delete_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                                     const char *locator_name)
{
  return call_factory(instance, count, properties, locator_name,
                      &ILocatorFactoryVtbl::delete_locator);
}

extern "C" int32_t LE_refresh_locator(LE_INSTANCE *instance, int32_t count,
                                      LE_PROPERTY **properties, const char *locator_name)
{
  return call_factory(instance, count, properties, locator_name,
                      &ILocatorFactoryVtbl::refresh_locator);
}

// Locator handles and the instance's cache of them, newest first.
#include "le_com.h"
#include "le_instance.h"
#include "le_locator.h"
#include "le_locator_connections.h"

#include "instance/instance_record.h"
#include "le_trace.h"
#include "locators/class_object.h"

#include <cstddef>
#include <cstdlib>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";

LE_LOCATOR *&cache_head(LE_INSTANCE *instance)
{
  return reinterpret_cast<LE_LOCATOR *&>(instance->locators);
}

// A handle as the engine allocates it: with the connection its locator was
// made on, whose streams the locator may keep.
struct LocatorRecord {
  LE_LOCATOR handle;
  void *connection;
};
static_assert(offsetof(LocatorRecord, handle) == 0, "a handle is its record's start");

void *&made_on(LE_LOCATOR *handle)
{
  return reinterpret_cast<LocatorRecord *>(handle)->connection;
}

void *connection_of(LE_INSTANCE *instance)
{
  void *connection = nullptr;
  if (LE_get_instance_attr(instance, &LE_ENV_CONNECTION, &connection) != 0)
    return nullptr;
  return connection;
}

// A cached locator of the class that takes the properties, or null.
LE_LOCATOR *reuse_cached(LE_INSTANCE *instance, const GUID &clsid, int32_t count,
                         LE_PROPERTY **properties)
{
  void *connection = connection_of(instance);
  for (LE_LOCATOR *handle = cache_head(instance); handle != nullptr; handle = handle->next) {
    if (CO_guid_equal(&handle->clsid, &clsid) == 0 || made_on(handle) != connection)
      continue;
    ILocate *locator = handle->locator;
    if (locator->vtbl->reusable(locator, instance, count, properties) != 0)
      continue;
    if (locator->vtbl->set_property(locator, instance, count, properties) == 0)
      return handle;
    return nullptr;
  }
  return nullptr;
}

// A new locator made and initialised from the properties.
int32_t make_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                     const GUID &clsid, LE_LOCATOR **out)
{
  auto *handle = static_cast<LE_LOCATOR *>(calloc(1, sizeof(LocatorRecord)));
  if (handle == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "*locator_handle", -12);
  void *object = nullptr;
  int32_t status = le::create_from_properties(count, properties, "Locator.Library", "Locator.CLSID",
                                              &IID_ILocate, &object);
  if (status != 0) {
    free(handle);
    return status;
  }
  handle->locator = static_cast<ILocate *>(object);
  void *reverse = nullptr;
  if (handle->locator->vtbl->query_interface(handle->locator, &IID_IReverseLocate, &reverse) == 0)
    handle->reverse_locator = static_cast<IReverseLocate *>(reverse);
  status = handle->locator->vtbl->init(handle->locator, instance, count, properties);
  if (status != 0) {
    _LE_free_locator_proc(handle);
    return le::trace_failed_call(
        LABEL, __LINE__,
        "ILocate_init((*locator_handle)->locator, instance, num_properties, properties)", status);
  }
  handle->clsid = clsid;
  handle->instance = instance;
  made_on(handle) = connection_of(instance);
  *out = handle;
  return 0;
}

} // namespace

extern "C" int32_t LE_return_locator_proc(LE_INSTANCE *instance, int32_t count,
                                          LE_PROPERTY **properties, LE_LOCATOR **out,
                                          int32_t use_cache)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "locator_handle", -65);
  *out = nullptr;
  if (instance == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "instance", -66);
  GUID clsid;
  int32_t status = le::read_class_id(count, properties, "Locator.CLSID", &clsid);
  if (status != 0)
    return status;
  if (use_cache != 0) {
    *out = reuse_cached(instance, clsid, count, properties);
    if (*out != nullptr)
      return 0;
  }
  status = make_locator(instance, count, properties, clsid, out);
  if (status != 0)
    return status;
  if (use_cache != 0) {
    (*out)->next = cache_head(instance);
    cache_head(instance) = *out;
  }
  return 0;
}

extern "C" int32_t LE_return_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                                     LE_LOCATOR **out)
{
  return LE_return_locator_proc(instance, count, properties, out, 1);
}

extern "C" int32_t LE_return_locator_no_caching(LE_INSTANCE *instance, int32_t count,
                                                LE_PROPERTY **properties, LE_LOCATOR **out)
{
  return LE_return_locator_proc(instance, count, properties, out, 0);
}

extern "C" int32_t LE_locator_set_property(LE_LOCATOR *handle, LE_INSTANCE *instance, int32_t count,
                                           LE_PROPERTY **properties)
{
  if (handle == nullptr || handle->locator == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "locator_handle && locator_handle->locator",
                                  LE_INVALID_LOCATOR_HANDLE);
  return handle->locator->vtbl->set_property(handle->locator, instance, count, properties);
}

extern "C" int32_t LE_locator_validate(LE_LOCATOR *handle)
{
  if (handle == nullptr || handle->locator == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "locator_handle", LE_INVALID_LOCATOR_HANDLE);
  return handle->locator->vtbl->validate(handle->locator);
}

extern "C" int32_t LE_validate_locator_properties(LE_INSTANCE *instance, int32_t count,
                                                  LE_PROPERTY **properties)
{
  LE_LOCATOR *handle = nullptr;
  const int32_t status = LE_return_locator(instance, count, properties, &handle);
  return status != 0 ? status : LE_locator_validate(handle);
}

extern "C" int32_t _LE_free_locator_proc(LE_LOCATOR *handle)
{
  if (handle == nullptr)
    return -65;
  if (handle->reverse_locator != nullptr)
    handle->reverse_locator->vtbl->release(handle->reverse_locator);
  if (handle->locator != nullptr)
    handle->locator->vtbl->release(handle->locator);
  free(handle);
  return 0;
}

extern "C" int32_t LE_free_locator(LE_LOCATOR *handle)
{
  if (handle == nullptr || handle->instance == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "locator_handle && locator_handle->instance",
                                  LE_INVALID_LOCATOR_HANDLE);
  for (LE_LOCATOR **link = &cache_head(handle->instance); *link != nullptr; link = &(*link)->next) {
    if (*link == handle) {
      *link = handle->next;
      break;
    }
  }
  _LE_free_locator_proc(handle);
  CO_library_list_unload_unused();
  return 0;
}

extern "C" int32_t _LE_free_all_locators(LE_INSTANCE *instance)
{
  if (instance == nullptr)
    return -65;
  LE_LOCATOR *handle = cache_head(instance);
  cache_head(instance) = nullptr;
  while (handle != nullptr) {
    LE_LOCATOR *next = handle->next;
    _LE_free_locator_proc(handle);
    handle = next;
  }
  return 0;
}

extern "C" int32_t LE_free_cached_locators_of(LE_INSTANCE *instance, void *connection)
{
  if (instance == nullptr)
    return -65;
  for (LE_LOCATOR **link = &cache_head(instance); *link != nullptr;) {
    LE_LOCATOR *handle = *link;
    if (made_on(handle) != connection) {
      link = &handle->next;
      continue;
    }
    *link = handle->next;
    _LE_free_locator_proc(handle);
  }
  CO_library_list_unload_unused();
  return 0;
}

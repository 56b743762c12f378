// The library's entry points: start-up, registration, unloading and the
// class factory, which picks the class by interface first, then by class.
#include "Src/korageo_library.h"

#include "korageo.h"
#include "korageo_interfaces.h"
#include "le_instance.h"

namespace korageo
{

int32_t g_LibraryRefCount = 0;
VLS_MUTEX *g_LibraryMutex = nullptr;

namespace
{

using Maker = IUnknown *(*)();

struct ClassChoice {
  const GUID *iid;
  const GUID *clsid; // NULL: any class
  Maker make;
};

const ClassChoice kClasses[] = {
    {&IID_ILocate, nullptr, KORAGeocoder_Make},
    {&IID_IACG, &CLSID_QranACG, QranACG_Make},
    {&IID_IACG, &CLSID_TableACG, TableACG_Make},
    {&IID_IACG, &CLSID_DummyACG, DummyACG_Make},
    {&IID_IQueryEngine, &CLSID_VlmQueryEngine, VlmQueryEngine_Make},
    {&IID_ILocatorFactory, &CLSID_KORALocatorFactory, KORALocatorFactory_Make},
    {&IID_ILocatorFactory, &CLSID_NullLocatorFactory, NullLocatorFactory_Make},
    {&IID_IDBEnv, &CLSID_VlmDBEnv, VlmDBEnv_Make},
    {&IID_IExprEval, &CLSID_ExprEval, ExprEval_Make},
};

int32_t creation_failed()
{
  LE_set_error(LE_CREATE_INSTANCE_FAILED, KORAGEO_LIBRARY_NAME);
  return LE_CREATE_INSTANCE_FAILED;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t create_instance(const GUID *clsid, const GUID *iid, void **out)
{
  if (iid == nullptr || out == nullptr)
    return korageo::creation_failed();
  for (const korageo::ClassChoice &choice : korageo::kClasses) {
    if (!CO_guid_equal(choice.iid, iid))
      continue;
    if (choice.clsid != nullptr && (clsid == nullptr || !CO_guid_equal(choice.clsid, clsid)))
      continue;
    IUnknown *object = choice.make();
    if (object == nullptr)
      return korageo::creation_failed();
    return object->vtbl->query_interface(object, iid, out);
  }
  return korageo::creation_failed();
}

int32_t library_startup(CO_LIBRARY *record)
{
  std_library_startup(record, &korageo::g_LibraryMutex);
  return 0;
}

int32_t register_server(void)
{
  return 0;
}

int32_t unregister_server(void)
{
  return 0;
}

// The engine never unloads the library for want of live objects.
int32_t can_unload_now(CO_LIBRARY *record)
{
  (void)record;
  return -1;
}

} // extern "C"

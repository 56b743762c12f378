// The entry points of the engine's own component library.
#include "le_com.h"
#include "le_interfaces.h"
#include "le_status.h"

#include "instance/trace.h"

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/MiniCom";

// Live objects of this library and the mutex guarding the count; kept out
// of the exported symbols, as every component library has its own.
int32_t g_LibraryRefCount = 0;
VLS_MUTEX *g_LibraryMutex = nullptr;

} // namespace

extern "C" int32_t create_instance(const GUID * /*clsid*/, const GUID * /*iid*/, void **out)
{
  // The engine's only class, Row, is not built yet: no identifier is
  // answered.
  if (out != nullptr)
    *out = nullptr;
  return le::trace_failed_check(LABEL, __LINE__, "riid == IID_IRow", LE_CREATE_INSTANCE_FAILED,
                                "geocodecore");
}

extern "C" int32_t library_startup(CO_LIBRARY *record)
{
  return std_library_startup(record, &g_LibraryMutex);
}

extern "C" int32_t register_server(void)
{
  return 0;
}

extern "C" int32_t unregister_server(void)
{
  return LE_NOT_IMPLEMENTED;
}

extern "C" int32_t can_unload_now(CO_LIBRARY *record)
{
  return std_can_unload_now(record, g_LibraryRefCount);
}

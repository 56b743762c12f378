// The entry points of the engine's own component library.
#include "le_com.h"
#include "le_interfaces.h"
#include "le_status.h"

#include "le_trace.h"
#include "row/row_record.h"

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/MiniCom";

// Live objects of this library and the mutex guarding the count; kept out
// of the exported symbols, as every component library has its own.
int32_t g_LibraryRefCount = 0;
VLS_MUTEX *g_LibraryMutex = nullptr;

} // namespace

int32_t *le::engine_library_count()
{
  return &g_LibraryRefCount;
}
VLS_MUTEX *le::engine_library_mutex()
{
  return g_LibraryMutex;
}

// The engine's only class is the row; the class identifier is not read.
extern "C" int32_t create_instance(const GUID * /*clsid*/, const GUID *iid, void **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "ppv", -65);
  *out = nullptr;
  if (le::make_row_interface(iid, out) != 0)
    return le::trace_failed_check(LABEL, __LINE__, "riid == IID_IRow", LE_CREATE_INSTANCE_FAILED,
                                  "geocodecore");
  return 0;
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

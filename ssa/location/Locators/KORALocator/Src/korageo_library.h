// What the library's parts share: its live-object count and mutex (kept
// out of the exported symbols), the makers of its classes and the trace of
// failing steps.
#ifndef KORAGEO_LIBRARY_H
#define KORAGEO_LIBRARY_H

#include "le_com.h"
#include "le_interfaces.h"
#include "le_trace.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace korageo
{

extern int32_t g_LibraryRefCount __attribute__((visibility("hidden")));
extern VLS_MUTEX *g_LibraryMutex __attribute__((visibility("hidden")));

// The class makers: a zero-filled object with its tables and a reference
// count of 0, or NULL when out of memory.
IUnknown *KORAGeocoder_Make() __attribute__((visibility("hidden")));
IUnknown *QranACG_Make() __attribute__((visibility("hidden")));
IUnknown *TableACG_Make() __attribute__((visibility("hidden")));
IUnknown *DummyACG_Make() __attribute__((visibility("hidden")));
IUnknown *VlmQueryEngine_Make() __attribute__((visibility("hidden")));
IUnknown *VlmDBEnv_Make() __attribute__((visibility("hidden")));
IUnknown *KORALocatorFactory_Make() __attribute__((visibility("hidden")));
IUnknown *NullLocatorFactory_Make() __attribute__((visibility("hidden")));
IUnknown *ExprEval_Make() __attribute__((visibility("hidden")));

// The engine's trace of a failing step: recorded on the active instance
// and logged with the source label and line.
using le::trace_failed_call;
using le::trace_failed_check;

// Runs `body`, answering -12 when it runs out of memory: no exception
// leaves a call of the C interface.
template <class Body> int32_t guarded(Body body)
{
  try {
    return body();
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

// The object of the interface pointer `pointer` whose table is `Object::member`.
template <class Object> Object *object_of(void *pointer, std::size_t member_offset)
{
  return reinterpret_cast<Object *>(static_cast<char *>(pointer) - member_offset);
}

} // namespace korageo

#endif

// The trace of a failing step of the plug-in: the status recorded on the
// calling thread's engine instance and one line in the engine log naming
// the source unit, the line, the thread and the failed expression.
#ifndef LOCATION_SSA_ENTRY_SSA_TRACE_H
#define LOCATION_SSA_ENTRY_SSA_TRACE_H

#include <stdint.h>

#include "le_trace.h"

namespace ssa
{

// A called operation answered `status` (0 passes through). Returns `status`.
inline int32_t failed_call(const char *label, int line, const char *expression, int32_t status)
{
  return status == 0 ? 0 : le::trace_failed_call(label, line, expression, status);
}
// A check failed with `status`, recorded with `info` when it is not empty.
inline int32_t failed_check(const char *label, int line, const char *expression, int32_t status,
                            const char *info = nullptr)
{
  return le::trace_failed_check(label, line, expression, status, info);
}

} // namespace ssa

// Runs `call`; a failure is traced and returned from the enclosing function.
#define SSA_TRY(label, call)                                                                       \
  do {                                                                                             \
    const int32_t ssa_status_ = (call);                                                            \
    if (ssa_status_ != 0)                                                                          \
      return ssa::failed_call(label, __LINE__, #call, ssa_status_);                                \
  } while (0)

#endif

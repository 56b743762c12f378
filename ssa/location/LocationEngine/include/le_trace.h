// The trace of a failing step: the status recorded on the active instance
// and one line in its log naming the source unit, the line, the thread and
// the failed expression.
#ifndef LE_TRACE_H
#define LE_TRACE_H

#include <stdint.h>

namespace le
{

// A called operation answered `status`. Returns `status`.
int32_t trace_failed_call(const char *label, int line, const char *expression, int32_t status);
// A check failed and the step set `status`, with an info text when `info`
// is neither NULL nor empty. Returns `status`.
int32_t trace_failed_check(const char *label, int line, const char *expression, int32_t status,
                           const char *info = nullptr);

} // namespace le

#endif

// Trace lines of failing steps.
#include "le_trace.h"

#include "le_instance.h"

namespace
{

uint32_t thread_label()
{
  return static_cast<uint32_t>(_LE_get_thread_id(nullptr));
}

} // namespace

namespace le
{

int32_t trace_failed_call(const char *label, int line, const char *expression, int32_t status)
{
  LE_set_error(status, "");
  _Error("%s(%d) : [0x%08x] TRY_VLM(%s) failed. Error code: %d\n", label, line, thread_label(),
         expression, status);
  return status;
}

int32_t trace_failed_check(const char *label, int line, const char *expression, int32_t status,
                           const char *info)
{
  if (info == nullptr || info[0] == '\0') {
    LE_set_error(status, "");
    _Error("%s(%d) : [0x%08x] TRY_(%s) failed. Error code: %d\n", label, line, thread_label(),
           expression, status);
  } else {
    LE_set_error(status, info);
    _Error("%s(%d) : [0x%08x] TRY__(%s) failed. Error code: %d. Info: \"%s\"\n", label, line,
           thread_label(), expression, status, info);
  }
  return status;
}

} // namespace le

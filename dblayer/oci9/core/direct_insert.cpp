#include "core/direct_insert.h"

#include "core/instance.h"

int32_t db_direct_insert_prepare_failed(DB_INSTANCE *instance, int32_t status, const char *line)
{
  constexpr int32_t kConnectionLost = -69;
  const int32_t ora = instance->error.ext_error;
  if (ora == 3114 || ora == 1092) {
    instance->error.vlm_error = kConnectionLost;
    return kConnectionLost;
  }
  VLS_print_vlmerr(instance->log, 0, "%s", line);
  return status;
}

// Registrations through the worker's callback block.
#include "runtime/registrations/registration_callback.h"

#include "core/instance.h"

int32_t db_registration_get_by_name(DB_INSTANCE *instance, const char *table,
                                    VL_REGINFO *registration)
{
  const DB_INSTANCE_INIT &init = instance->init;
  if (!init.registration_find_by_name)
    return -220;
  return init.registration_find_by_name(init.server_context, table, registration);
}

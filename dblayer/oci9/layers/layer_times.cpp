#include "layers/layer_times.h"

#include <ctime>

#include "core/instance.h"

int32_t db_layer_get_TLM(DB_INSTANCE *instance, int32_t layer_id)
{
  if (instance->init.layer_get_time_of_last_DDL)
    return instance->init.layer_get_time_of_last_DDL(instance->init.server_context, layer_id);
  return static_cast<int32_t>(std::time(nullptr));
}

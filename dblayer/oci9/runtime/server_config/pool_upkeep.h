// The upkeep that follows a write of the server configuration: the
// log-file pool brought to its configured size. The log files (logfiles/)
// keep it as the library loads; the write runs it once it has stored
// HOLDLOGPOOLTABLES.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Brings the log-file pool to `size` tables; its outcome does not fail the
// write.
using DbLogfilePoolUpkeep = int32_t (*)(DB_INSTANCE *instance, int32_t size);

// Keeps the upkeep; true, for a registration at load time:
//   [[maybe_unused]] const bool kept = db_server_config_keep_pool_upkeep(upkeep);
bool db_server_config_keep_pool_upkeep(DbLogfilePoolUpkeep upkeep);

// Registrations looked up through the worker's registration cache, the
// callback it hands over when it opens the instance.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// The registration of "[owner.]table" as the worker's registration look-up
// answers it: 0 with the record filled, -220 when the table is not
// registered (also without a callback), or the callback's failure.
int32_t db_registration_get_by_name(DB_INSTANCE *instance, const char *table,
                                    VL_REGINFO *registration);

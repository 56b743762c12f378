// The answer of a direct writer that a server package replaced: it logs
// that it was called and does nothing.
#pragma once

#include <stdint.h>

#include "core/instance.h"

int32_t db_retired_writer(DB_INSTANCE *instance, const char *function);

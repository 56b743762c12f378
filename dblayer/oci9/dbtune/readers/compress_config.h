// The rollback segment that state compression runs its transactions in,
// read from the parameter COMPRESS_ROLLBACK_SEGMENT of DEFAULTS.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

constexpr int32_t DB_COMPRESS_SEGMENT_SIZE = 32;

struct DB_COMPRESS_CONFIG {
  char COMPRESS_ROLLBACK_SEGMENT[DB_COMPRESS_SEGMENT_SIZE]; // cut to 31 characters
  int32_t found;                                            // 1 when DEFAULTS sets the parameter
};

// Clears the record and fills it from DEFAULTS; 0 (also without any row)
// or the fetch's status with the record cleared.
int32_t db_read_compress_config(DB_INSTANCE *instance, DB_COMPRESS_CONFIG *config);

// One keyword's block read from the storage keyword file, for the storage
// of the system tables before the keyword table exists.
#pragma once

#include <stdint.h>

#include "dbtune/layer_config.h"
#include "dbtune/logfile_config.h"
#include "dbtune/readers/raster_config.h"
#include "vlm_dbinstance.h"

// Fills the records from the first block of <VLMHOME>/etc/<file_name>
// whose keyword equals `keyword` in any case (records reset at every
// block). 0, also without such a block; -287 after a rollback without
// VLMHOME; -287 for a name that is not plain or a file that cannot be
// opened; -41 for a value of the block longer than its field.
int32_t db_read_dbtuneFile_paramsForAKeyword(DB_INSTANCE *instance, const char *keyword,
                                             const char *file_name,
                                             DB_LAYER_CONFIG *layer_config,
                                             DB_LOGFILE_CONFIG *logfile_config,
                                             DB_RASTER_CONFIG *raster_config);

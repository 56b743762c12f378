// The import of the storage keyword file into VLM.DBTUNE in one
// transaction: the file's DEFAULTS and LOGFILE_DEFAULTS blocks read first,
// then every block parsed, completed from them and loaded, then the
// built-in rows the file lacks.
#pragma once

#include <stdint.h>

#include "dbtune/insert/dbtune_insert.h"
#include "dbtune/layer_config.h"
#include "dbtune/logfile_config.h"
#include "dbtune/readers/raster_config.h"
#include "vlm_dbinstance.h"

// Loads <VLMHOME>/etc/<file_name> into the emptied or new table and
// commits. 0; -287 without VLMHOME or for a name that is not plain (rolled
// back, nothing opened); a missing file: -287 rolled back when
// `file_required` is 1, else -287 after every built-in row was inserted and
// committed; -12; a failed insert's status with failed_row filled; -41
// for a value longer than its field, failed_row naming it; every failure
// but the optional missing file rolls the whole import back.
int32_t db_copy_dbtune_FileToTable(DB_INSTANCE *instance, const char *file_name,
                                   DB_DBTUNE_ROW *failed_row, int32_t file_required);

// Reads the DEFAULTS and LOGFILE_DEFAULTS blocks (every block whose keyword
// begins with them), in file order, into the records (reset first). 0;
// -287 after a rollback without VLMHOME, for a name that is not plain or a
// file that cannot be opened; -41 for a value longer than its field.
int32_t S_read_default_configKeywordParam(DB_INSTANCE *instance, const char *file_name,
                                          DB_LAYER_CONFIG *layer_config,
                                          DB_LOGFILE_CONFIG *logfile_config,
                                          DB_RASTER_CONFIG *raster_config);

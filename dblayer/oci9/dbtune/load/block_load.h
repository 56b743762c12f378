// The loader of one parsed keyword block into VLM.DBTUNE: the plain
// settings copied from the block's rows, the storage and index clauses taken
// from its records (falling back to the older index names and to clauses
// composed of old per-table values), each written pair marked as seen.
#pragma once

#include <stdint.h>

#include "dbtune/dbtune_rows.h"
#include "dbtune/defaults/builtin_defaults.h"
#include "dbtune/insert/dbtune_insert.h"
#include "dbtune/layer_config.h"
#include "dbtune/logfile_config.h"
#include "dbtune/readers/raster_config.h"
#include "vlm_dbinstance.h"

// 1 for the 43 parameters whose rows are copied as they were read.
int32_t S_is_verbatim_dbtune_param(const char *name);

// Inserts the block (its keyword is that of the list's first row) in the
// caller's open transaction, neither committing nor rolling back. An empty
// list writes nothing. 0 with the list emptied; -69 when the connection is
// lost; a failed preparation's status; the first failed insert's status
// with failed_row filled, the rows before it left in the transaction and
// the list left to the caller.
int32_t S_insert_dbtuneTab_data(DB_INSTANCE *instance, DB_DBTUNE_ROW_LIST *row_list,
                                const DB_LAYER_CONFIG *layer_config,
                                const DB_LOGFILE_CONFIG *logfile_config,
                                const DB_RASTER_CONFIG *raster_config, DB_DBTUNE_ROW *failed_row,
                                DB_DBTUNE_PARAM_SEEN *param_seen);

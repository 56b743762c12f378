// The loader of one parsed keyword block into VLM.DBTUNE: the plain
// settings copied from the block's rows, the storage and index clauses taken
// from its records (falling back to the older index names and to clauses
// composed of old per-table values), each written pair marked as seen.
#pragma once

#include <stdint.h>

#include "dbtune/dbtune_rows.h"
#include "dbtune/defaults/builtin_defaults.h"
#include "dbtune/insert/dbtune_insert.h"
#include "dbtune/insert/insert_batch.h"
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

// The message logged when the insert block cannot be prepared.
constexpr const char *DB_DBTUNE_BLOCK_PREPARE_MESSAGE =
    "S_insert_dbtuneTab_data OCI oparse error.\n";

// Queues the rows S_insert_dbtuneTab_data inserts for the block on a
// prepared batch, the marks set when the batch puts them in (the texts are
// copied: records and list may go). An empty list queues nothing.
void db_dbtune_queue_block(DB_INSTANCE *instance, DbtuneInsertBatch *batch,
                           const DB_DBTUNE_ROW_LIST *row_list, const DB_LAYER_CONFIG *layer_config,
                           const DB_LOGFILE_CONFIG *logfile_config,
                           const DB_RASTER_CONFIG *raster_config, DB_DBTUNE_PARAM_SEEN *param_seen);
// The line logged after a block's failed insert.
void db_dbtune_log_block_failure(DB_INSTANCE *instance);

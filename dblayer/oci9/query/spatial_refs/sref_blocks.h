// The blocks of the server package vlm.sref_util. None commits: the lock
// and the write it guards end with the caller's commit.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_spatialref.h"

// Locks SPATIAL_REFERENCES. 0; -49 on a lock conflict; else the block's
// recorded status.
int32_t db_sref_lock(DB_INSTANCE *instance);
// The row of the record through the insert (or alter) block. 0; -69 when
// the connection is gone; a package status; -51 recorded.
int32_t db_sref_insert(DB_INSTANCE *instance, const VL_SPATIALREF *reference);
int32_t db_sref_update(DB_INSTANCE *instance, const VL_SPATIALREF *reference);
// The row of the srid through the delete block.
int32_t db_sref_delete_row(DB_INSTANCE *instance, int32_t srid);

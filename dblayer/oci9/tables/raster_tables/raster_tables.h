// Steps the raster column operations share.
#pragma once

#include <stdint.h>

#include "tables/ddl/table_storage.h"
#include "tables/raster_tables/raster_table_names.h"
#include "vlm_dbinstance.h"

// The raster storage clauses of a keyword (DEFAULTS alone when empty).
// 0; -313 a keyword without rows of its own; the read's failure.
int32_t db_read_raster_storage(DB_INSTANCE *instance, const char *keyword,
                               DB_TABLE_STORAGE *storage);

// CREATE UNIQUE INDEX VLM_BLK_<id>_UK with BLK_INDEX_COMPOSITE. 0 or the
// Oracle number (recorded, logged).
int32_t db_create_block_table_index(DB_INSTANCE *instance, const DB_RASTER_TABLE_NAMES &names,
                                    const DB_TABLE_STORAGE &storage);

// True when the record's owner, table and column can go into SQL.
bool db_is_raster_record_safe(const VL_RASCOLINFO &record);

// The connection's cache of raster column records. An entry is fresh while
// the time of last change of raster column definitions (one time for all
// of them, from the worker) equals the time stored with it; a check that
// meets a stale entry moves it to the free list, which the next add reuses.
// The list heads live in the DB_INSTANCE.
#pragma once

#include <stdint.h>

#include "tables/raster_columns/raster_column_row.h"
#include "vlm_dbinstance.h"
#include "vlm_raster_records.h"

struct RasterColumnCacheEntry {
  VL_RASCOLINFO record; // coordref points at the entry's own copy, or is null
  VL_COORDREF coordref; // no coordinate-system handle; text points at `text`
  char text[DB_SRTEXT_SIZE];
  uint32_t change_time;
  RasterColumnCacheEntry *next;
};

// Copies the fresh entry of the raster column into the record: by id when
// id is 1 or more, else by owner, table and database and, when given, the
// column name. *change_time always receives the current time of last
// change, for the add after a read. 0 when copied; -1 when not cached or
// stale. The record's coordref is handled as a read of the table does.
int32_t db_rastercolumn_cache_check(DB_INSTANCE *instance, int32_t id, const char *database,
                                    const char *owner, const char *table, const char *column,
                                    VL_RASCOLINFO *record, uint32_t *change_time);
// Caches a copy of the record (and of its coordinate reference) at the
// head. 0; -12.
int32_t db_rastercolumn_cache_add(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                  uint32_t change_time);
// Drops the entry of the record's table and column (its table name taking
// the current user as default owner) or, without a record, of the id.
void db_rastercolumn_cache_delete(DB_INSTANCE *instance, const VL_RASCOLINFO *record, int32_t id);
// Frees every entry of both lists.
void db_rastercolumn_cache_free(DB_INSTANCE *instance);

// The time of last change of raster column definitions: the worker's, or
// the current time without a worker.
uint32_t db_rastercolumn_get_TLM(DB_INSTANCE *instance);

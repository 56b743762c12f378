// The connection's cache of layer records. Records are allocated in blocks
// of five, each with its own coordinate reference and coordinate system
// text, and never move once allocated: a stream may keep a pointer to one.
// A slot is read again, in place, when the worker's time of last change of
// its layer differs from the time the slot was filled at.
#pragma once

#include <stdint.h>

#include "core/instance/layers_cache_record.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_layerinfo.h"

// Layer id of a slot a removal emptied; such holes are filled first.
constexpr int32_t DB_LAYER_SLOT_HOLE = -1;
// The look-ups' own results, which never reach the public operations.
constexpr int32_t DB_LAYER_CACHED = -900;
constexpr int32_t DB_LAYER_NOT_CACHED = -901;

// Makes the instance's empty cache with room for `slot_count` records (at
// least five), the first five allocated, and frees the fetch arrays of the
// layer reads. 0; -12; a failed coordinate reference's status. On failure
// nothing stays allocated.
int32_t db_layers_cache_create(DB_INSTANCE *instance, int32_t slot_count);
// Frees every record with its coordinate reference and the cache's arrays.
void db_free_layers_cache(DB_INSTANCE *instance);
// Adds a block of five records, widening the slot array when it is full.
// 0; -12.
int32_t db_layers_cache_grow(DB_INSTANCE *instance);
// The slot a new record goes into: the first hole, else the next one
// (after growing when every allocated record is in use). -1 without a
// cache; -12.
int32_t db_layer_cache_get_free_slot(DB_INSTANCE *instance, int32_t *slot);

// Enters a freshly read record: the slot that holds the layer (refreshed
// when out of date), or a free slot filled with the record, its privileges
// and the layer's time of last change (counted in *entered). The slot
// becomes the stream's current layer. 0; the failure of the slot or the
// privileges.
int32_t db_layer_cache_add(DB_INSTANCE *instance, DB_STREAM *stream, const VL_LAYERINFO *record,
                           int16_t *entered);
// DB_LAYER_CACHE_INSERT enters the record as db_layer_cache_add does,
// leaving the stream's layer alone; DB_LAYER_CACHE_UPDATE rewrites the slot
// whose four names, or whose id and creation date, are the record's. *out
// is the slot used (null when an update found none). 0; -1 without a
// cache; the insert's failure.
int32_t db_layer_cache_copy(DB_INSTANCE *instance, DB_STREAM *stream, const VL_LAYERINFO *record,
                            VL_LAYERINFO **out, int32_t mode);
// Empties the slot of a layer (no error when none holds it); the count
// goes down only when it was the last slot.
void db_remove_cached_layer(DB_INSTANCE *instance, int32_t layer_id);

// Look-ups, each checking the slot found against the layer's time of last
// change: DB_LAYER_CACHED with the slot, DB_LAYER_NOT_CACHED, or the
// failure of the check's re-read.
int32_t db_layer_cache_find(DB_INSTANCE *instance, DB_STREAM *stream, const VL_LAYERINFO *record,
                            int32_t *slot);
int32_t db_layer_cache_find_by_id(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                  VL_LAYERINFO **layer);
// By parsed names (database, owner and column may be empty: not compared,
// except the database, where two empty names are equal).
int32_t db_layer_cache_find_by_name(DB_INSTANCE *instance, DB_STREAM *stream, const char *database,
                                    const char *owner, const char *table, const char *column,
                                    VL_LAYERINFO **layer);
// Re-reads a slot whose layer changed since it was filled; 0 when it did
// not, or the re-read's status.
int32_t db_layer_cache_check_by_id(DB_INSTANCE *instance, DB_STREAM *stream, int32_t slot);
int32_t db_layer_cache_check_by_name(DB_INSTANCE *instance, DB_STREAM *stream, int32_t slot);
// Reads a layer again by id into the cache in `mode` and computes the
// privileges of the slot that took it. 0 (also when no slot took it); the
// read's or the privileges' failure.
int32_t db_layer_cache_refresh(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                               int32_t mode);

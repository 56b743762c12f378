// The accessors the layer reads of a connection's queries use on what the
// connection keeps for them (core/instance/layer_fill_record.h).
#pragma once

#include <stdint.h>

#include "core/instance/layer_fill_record.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_layerinfo.h"

struct LayersCache;

void db_layer_buffer_set_alloc_flag(DB_INSTANCE *instance, int32_t flag);
int32_t db_layer_buffer_is_allocated(DB_INSTANCE *instance);
void db_layer_coordref_set_alloc_flag(DB_INSTANCE *instance, int32_t flag);
int32_t db_layer_coordref_is_allocated(DB_INSTANCE *instance);
// Frees the fetch arrays and clears both flags.
void db_layer_fill_state_free(DB_INSTANCE *instance);
// Frees a record's coordinate reference with its text buffer and clears
// the scratch flag.
void db_free_layer_coordref(DB_INSTANCE *instance, VL_LAYERINFO *record);

// The address of the instance's layers cache.
void db_get_layer_cache_handle(DB_INSTANCE *instance, LayersCache **cache);

// The stream's user, the default owner of unqualified names.
const char *db_stream_get_username(DB_STREAM *stream);
// The stream's current layer: a record of the layers cache, or null.
void db_stream_set_layer(DB_STREAM *stream, VL_LAYERINFO *layer);
VL_LAYERINFO *db_stream_get_layer(DB_STREAM *stream);

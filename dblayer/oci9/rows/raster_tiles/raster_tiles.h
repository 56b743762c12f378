// The tile statements of a write stream; its raster column is found by
// tables/raster_columns/stream_raster_column.h.
#pragma once

#include <stdint.h>

#include "core/stream/stream.h"
#include "tables/raster_columns/stream_raster_column.h"
#include "vlm_raster_records.h"

// The stream's block table: "owner.VLM_BLK_<id>", unqualified when the
// stream has no raster owner.
void db_stream_block_table_name(const DB_STREAM *stream, char *name);

// Prepares the tile insert into the block table once per stream: 0, or the
// prepare's status.
int32_t db_init_insert_raster(DB_STREAM *stream);
// Binds the tile key of the tile insert to the stream's key fields: 0 or
// -51 (statement released, error recorded).
int32_t db_bind_insert_raster(DB_STREAM *stream);

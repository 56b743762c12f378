// The pyramid levels of a loaded raster's bands built from the stored
// tiles of the level below, read from the load's tile cache when it holds
// the level whole and through the DBMS stream's tile fetch otherwise, and
// stored through its tile insert.
#pragma once

#include <stdint.h>

#include "streams/raster_load/stored_tile_cache.h"
#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_raster_records.h"

// Builds levels 1 to the attribute's maximum level of every band: levels
// from first_level on over the whole band, lower ones only over the given
// level-1 tile range {min column, min row, max column, max row} (halved
// level by level), or not at all without one. Each tile is resampled by
// the band's interpolation from the up to four (cubic: sixteen) tiles of
// the level below; a tile without any stored source is not made. 0 with
// nothing to do (no level, no band, a single-pixel band with an extent);
// -66 for a band whose maximum level or interpolation differs from the
// attribute's, an interpolation of 0 or a first level below 1; -12; the
// fetch's, codec's or insert's failure (the levels built so far stay in
// the transaction). The tiles made go into `cache` (null: none), each
// level dropped from it once the next is built.
VL_ERROR_CODE S_build_pyramids(DB_STREAM *stream, const VL_RASBANDINFO *bands, int32_t band_count,
                               const VL_RASTERATTR *attribute, const int64_t *level1_range,
                               int32_t first_level, Stored_Tile_Cache *cache);

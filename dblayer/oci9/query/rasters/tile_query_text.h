// The SQL of tile reads: the tile query of a raster constraint and the
// read of one tile by its key.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_raster_records.h"

struct DB_TILE_TABLES {
  std::string block;       // "owner.VLM_BLK_<id>"
  std::string block_index; // "VLM_BLK_<id>_UK"
  std::string band;        // "owner.VLM_BND_<id>"
};

// The tile query of one raster under the constraint (null: level 0 of
// every band), its lines ended by "\n" when VLMPRETTYSQL is set. Binds ":raster_id",
// ":rrd_factor", then ":sequence_nbr" for one band or ":sequence_nbr<n>"
// for each band n of several, then ":miny", ":maxy", ":minx", ":maxx" with
// the envelope. 0; -12.
int32_t db_make_tile_query(const DB_TILE_TABLES &tables, const VL_RASCONSTRAINT *constraint,
                           std::string *text);
// The bind name of a band's sequence number in a query of band_count bands.
std::string db_tile_sequence_bind(int32_t band_count, int32_t band);
// The read of one tile by ":rasterband_id", ":rrd_factor", ":row_nbr" and
// ":col_nbr".
std::string db_make_pixel_query(const std::string &block_table);
// The element a stored tile of `expected` bytes before compression needs:
// room for compression overhead and its 4-byte length; -1 when it does not
// fit in 32 bits.
int32_t db_pixel_element_size(int32_t expected);

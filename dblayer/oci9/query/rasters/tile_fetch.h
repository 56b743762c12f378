// The tile fetch state of a stream, kept with its layer query texts: the
// tile query, its statement and fetch arrays, and the one-tile read.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/db_sda.h"

struct DB_STREAM;

struct DB_TILE_FETCH {
  // The tile query and its binds, copied from the constraint at each
  // initialisation so the statement never points into a replaced one.
  std::string text;
  DB_SDA statement{};
  bool prepared = false;
  int32_t raster_id = 0;
  int32_t rrd_factor = 0;
  std::vector<int32_t> sequence; // one per band of the constraint
  int32_t miny = 0, minx = 0, maxy = 0, maxx = 0;
  int32_t row_offset = 0, column_offset = 0;

  // The fetch arrays: six integer arrays, then the tile elements (each a
  // 4-byte little-endian length and the data), carved from one buffer.
  int32_t largest_tile = 0;
  int32_t element_size = 0;
  int32_t rows_per_array = 0;
  int32_t fetched = 0; // rows fetched for this raster, cumulative
  int32_t next = 0;    // rows delivered, cumulative
  int32_t end_status = 0;
  unsigned char *buffer = nullptr;
  int32_t buffer_size = 0;
  int32_t *columns[6] = {}; // band id, level, row, column, pixel type, pixels
  unsigned char *tiles = nullptr;

  // The one-tile read: its own statement and buffer, so that it never
  // overwrites tiles of the array not yet delivered.
  DB_SDA pixel_statement{};
  bool pixel_prepared = false;
  int32_t pixel_element = 0;
  int32_t pixel_key[4] = {}; // band id, level, row, column
  std::vector<unsigned char> pixel_buffer;

  DB_TILE_FETCH() = default;
  DB_TILE_FETCH(const DB_TILE_FETCH &) = delete;
  DB_TILE_FETCH &operator=(const DB_TILE_FETCH &) = delete;
  ~DB_TILE_FETCH();
};

// The stream's state, made on first use; null without memory.
DB_TILE_FETCH *db_tile_fetch_of(DB_STREAM *stream);
// Fetches the next array of the tile query. 0; 1403 when no row came;
// -42 for ORA-920 and -51 for other errors (recorded on the stream, the
// statement freed).
int32_t db_array_fetch_tiles(DB_STREAM *stream, DB_TILE_FETCH *fetch);

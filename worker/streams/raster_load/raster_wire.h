// The client's side of a row's raster load as the worker reads it: the
// attribute with its colour map, the checks of what it describes, and the
// tile buffers that follow the band list, each but the last answered.
#pragma once

#include <stdint.h>

#include <functional>
#include <vector>

#include "vlm_channel.h"
#include "vlm_error.h"
#include "vlm_raster_records.h"
#include "vlm_raster_tile.h"
#include "vlm_tile_buffer.h"

namespace raster_wire
{

// Largest colour map a load takes.
constexpr int32_t kMaxColormap = 0x100000;
// Bytes before a tile's data in the room tiles are read into: the tile
// insert writes the length there.
constexpr int32_t kLengthBytes = 4;

// True when an extent's minimum lies at or below its maximum on both axes.
inline bool extent_valid(const VL_ENVELOPE &e)
{
  return e.minx <= e.maxx && e.miny <= e.maxy;
}

// The raster column id, the attribute (its pointers cleared: none of them
// travels) and a colour map of the attribute's length. 0; -10; -66 for a
// colour map above kMaxColormap, -12 for one that cannot be had (both
// read and dropped).
VL_ERROR_CODE read_attribute(CHANLSYS *channel, int32_t *column_id, VL_RASTERATTR *attribute,
                             std::vector<unsigned char> &colormap);

// 0 when the sizes, pixel type, compression code and pyramid settings can
// be loaded; -66 otherwise.
VL_ERROR_CODE check_sizes(const VL_RASTERATTR &attribute);

// An image origin needs a coordinate reference (-401) and, unless import
// mode is set or the image is one pixel wide or high, lies at or left of
// and at or above the extent's upper-left corner, whole cells away from
// its far sides (-402).
VL_ERROR_CODE check_origin(const VL_RASTERATTR &attribute, bool has_coordref);

// Takes one tile whose data sit at room + kLengthBytes.
using Tile_Store = std::function<VL_ERROR_CODE(const VL_RASTILEINFO &tile, unsigned char *room)>;

// Buffers until the last, each tile handed to `store`; every buffer but
// the last is answered with its status (a failure ends the load). `room`
// holds the buffer's capacity and kLengthBytes. 0; -10; a buffer's own
// status (not answered); -3002 for an empty buffer before the last; the
// store's failure.
VL_ERROR_CODE receive_tiles(CHANLSYS *channel, RB_Buffer *buffer, std::vector<unsigned char> &room,
                            const Tile_Store &store);

} // namespace raster_wire

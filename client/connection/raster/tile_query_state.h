// The state of a stream's open tile query, kept with its tile buffer.
#ifndef VLM_CONNECTION_RASTER_TILE_QUERY_STATE_H
#define VLM_CONNECTION_RASTER_TILE_QUERY_STATE_H

#include "vlm_stream.h"

namespace tilequery
{

// The query state of the stream's tile buffer, made on first use. 0; -13;
// -88 for a stream without tile buffers (a 3.0 peer).
VL_ERROR_CODE state_of(VL_STREAM &stream, Tile_Query_State **query);

// Room for `count` bands in the two arrays (count + 5 when they grow); a
// failed growth leaves none. 0 or -13.
VL_ERROR_CODE reserve_bands(Tile_Query_State &query, int32_t count);

} // namespace tilequery

#endif

// Tile queries: not built yet, every operation answers -83 "Function or
// option not implemented yet".
#include "streams/raster_tiles.h"

#include "main/svr_loop.h"

extern "C" {

VL_ERROR_CODE set_raster_constraint(Server_Stream *, VL_RASCONSTRAINT *)
{
  return -83;
}

VL_ERROR_CODE query_raster_tile(Server_Stream *, VL_RASCONSTRAINT *, int32_t, int32_t, int32_t)
{
  return -83;
}

VL_ERROR_CODE next_raster_buffer(CHANLSYS *channel, Server_Stream *)
{
  clntret(channel, -83);
  return -83;
}

} // extern "C"

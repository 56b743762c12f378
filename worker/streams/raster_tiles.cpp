// Tile queries: the constraint of 148 is accepted and dropped; the tile
// query and its buffers need the DBMS layer's tile query, not built yet,
// and answer -83 "Function or option not implemented yet".
#include "streams/raster_tiles.h"

#include "main/svr_loop.h"
#include "vlm_record_checks.h"

extern "C" {

VL_ERROR_CODE set_raster_constraint(Server_Stream *, VL_RASCONSTRAINT *constraint)
{
  VLS_rasconstraint_free(constraint);
  return 0;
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

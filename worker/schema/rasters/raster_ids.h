// Raster and band ids from the raster column's sequences.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_raster_records.h"

namespace rasters
{

// The next raster id: the cache's status, or -237 when the id is below 1.
VL_ERROR_CODE obtain_raster_id(Server_Connection *conn, const VL_RASCOLINFO &column, int32_t *id);
// The next band id: the cache's status, or -236 when the id is below 1.
VL_ERROR_CODE obtain_band_id(Server_Connection *conn, const VL_RASCOLINFO &column, int32_t *id);
// Ids are not reused: handing one back skips its sequence value.
void release_raster_id(Server_Connection *conn, const VL_RASCOLINFO &column, int32_t id);
void release_band_id(Server_Connection *conn, const VL_RASCOLINFO &column, int32_t id);

} // namespace rasters

#include "schema/rasters/raster_ids.h"

#include <climits>

#include "vlm_dbrasters.h"
#include "vlm_smserver.h"

namespace
{

using Largest = VL_ERROR_CODE (*)(DB_INSTANCE *, int32_t, uint32_t *);

template <Largest largest> int32_t largest_id(void *context, const VL_RASCOLINFO *column)
{
  uint32_t id = 0;
  const VL_ERROR_CODE status =
      largest(static_cast<DB_INSTANCE *>(context), column->rastercolumn_id, &id);
  if (status != 0)
    return status;
  return id > INT32_MAX ? INT32_MAX : static_cast<int32_t>(id);
}

using Draw = VL_ERROR_CODE (*)(SM_SERVER *, const VL_RASCOLINFO *, SM_MAX_RASTER_ID, void *,
                               uint32_t *);

VL_ERROR_CODE obtain(Server_Connection *conn, const VL_RASCOLINFO &column, Draw draw,
                     SM_MAX_RASTER_ID largest, VL_ERROR_CODE exhausted, int32_t *id)
{
  uint32_t drawn = 0;
  if (VL_ERROR_CODE status = draw(conn->sm_server, &column, largest, conn->dbms, &drawn);
      status != 0)
    return status;
  if (drawn < 1 || drawn > INT32_MAX)
    return exhausted;
  *id = static_cast<int32_t>(drawn);
  return 0;
}

} // namespace

namespace rasters
{

VL_ERROR_CODE obtain_raster_id(Server_Connection *conn, const VL_RASCOLINFO &column, int32_t *id)
{
  return obtain(conn, column, SM_raster_get_id, largest_id<DB_raster_get_max_id>, -237, id);
}

VL_ERROR_CODE obtain_band_id(Server_Connection *conn, const VL_RASCOLINFO &column, int32_t *id)
{
  return obtain(conn, column, SM_rasterband_get_id, largest_id<DB_rasterband_get_max_id>, -236,
                id);
}

void release_raster_id(Server_Connection *conn, const VL_RASCOLINFO &column, int32_t id)
{
  SM_raster_return_id(conn->sm_server, &column, static_cast<uint32_t>(id));
}

void release_band_id(Server_Connection *conn, const VL_RASCOLINFO &column, int32_t id)
{
  SM_rasterband_return_id(conn->sm_server, &column, static_cast<uint32_t>(id));
}

} // namespace rasters

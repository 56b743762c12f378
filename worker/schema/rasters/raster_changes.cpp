// Rasters created, deleted and read, and bands attached to and detached
// from them.
#include "schema/rasters.h"
#include "schema/rasters/raster_ids.h"
#include "schema/rasters/raster_steps.h"
#include "tables/raster_columns.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtrans.h"

namespace
{

using namespace rasters;

constexpr VL_ERROR_CODE kUserTransaction = -68;
constexpr VL_ERROR_CODE kNotInRaster = -229;
constexpr VL_ERROR_CODE kInOtherRaster = -66;

// The raster column, the band and the raster an attach or detach names;
// failures recorded.
struct BandInRaster {
  VL_RASCOLINFO column{};
  VL_RASBANDINFO band{};
  VL_RASTERINFO raster{};

  VL_ERROR_CODE read(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                     int32_t band_id)
  {
    if (VL_ERROR_CODE status = open_read(conn); status != 0)
      return status;
    if (VL_ERROR_CODE status = read_column(conn, column_id, &column); status != 0)
      return status;
    VL_ERROR_CODE status =
        DB_rasterband_get_info_by_id(conn->dbms, nullptr, column_id, band_id, &band);
    if (status == 0)
      status = DB_raster_get_info_by_id(conn->dbms, nullptr, column_id, raster_id, &raster);
    return status == 0 ? 0 : failed(conn, status);
  }

  // Writes the band's raster id and commits.
  VL_ERROR_CODE write(Server_Connection *conn, int32_t raster_id)
  {
    band.raster_id = raster_id;
    if (VL_ERROR_CODE status = DB_rasterband_def_update(conn->dbms, &band); status != 0) {
      failed(conn, status);
      roll_back(conn);
      return status;
    }
    return commit(conn);
  }
};

} // namespace

extern "C" {

VL_ERROR_CODE raster_create(Server_Connection *conn, VL_RASTERINFO *raster, void *)
{
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  VL_RASCOLINFO column{};
  if (VL_ERROR_CODE status = read_column(conn, raster->rastercolumn_id, &column); status != 0)
    return status;
  if (VL_ERROR_CODE status = check_change_allowed(conn, column, kDataRestriction); status != 0)
    return status;
  int32_t id = 0;
  if (VL_ERROR_CODE status = obtain_raster_id(conn, column, &id); status != 0)
    return status;
  raster->raster_id = id;
  VL_ERROR_CODE status = DB_raster_def_insert(conn->dbms, raster);
  if (status != 0) {
    failed(conn, status);
    roll_back(conn);
  } else {
    status = commit(conn);
  }
  if (status != 0)
    release_raster_id(conn, column, id);
  return status;
}

VL_ERROR_CODE raster_delete(Server_Connection *conn, int32_t column_id, int32_t raster_id)
{
  if (conn->in_user_transaction)
    return kUserTransaction;
  DB_trans_release_requests(conn->dbms);
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  VL_RASCOLINFO column{};
  VL_RASTERINFO raster{};
  if (VL_ERROR_CODE status = read_column(conn, column_id, &column); status != 0)
    return status;
  if (VL_ERROR_CODE status =
          DB_raster_get_info_by_id(conn->dbms, nullptr, column_id, raster_id, &raster);
      status != 0)
    return failed(conn, status);
  if (VL_ERROR_CODE status = check_restricted(conn, column, kDataRestriction); status != 0)
    return status;
  if (VL_ERROR_CODE status = DB_raster_def_delete(conn->dbms, column_id, raster_id); status != 0) {
    failed(conn, status);
    roll_back(conn);
    return status;
  }
  return 0;
}

VL_ERROR_CODE raster_get_by_id(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                               VL_RASTERINFO *raster)
{
  if (VL_ERROR_CODE status = open_read(conn); status != 0)
    return status;
  VL_RASCOLINFO column{};
  if (VL_ERROR_CODE status = read_column(conn, column_id, &column); status != 0)
    return status;
  const VL_ERROR_CODE status =
      DB_raster_get_info_by_id(conn->dbms, nullptr, column_id, raster_id, raster);
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE raster_add_band(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                              int32_t band_id, int32_t)
{
  BandInRaster found;
  if (VL_ERROR_CODE status = found.read(conn, column_id, raster_id, band_id); status != 0)
    return status;
  if (VL_ERROR_CODE status = check_restricted(conn, found.column, kDataRestriction); status != 0)
    return status;
  // A band of another raster is detached from it first, never moved.
  if (found.band.raster_id > 0 && found.band.raster_id != raster_id)
    return kInOtherRaster;
  return found.write(conn, raster_id);
}

VL_ERROR_CODE raster_drop_band(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                               int32_t band_id)
{
  BandInRaster found;
  if (VL_ERROR_CODE status = found.read(conn, column_id, raster_id, band_id); status != 0)
    return status;
  if (found.band.raster_id != raster_id)
    return kNotInRaster;
  if (VL_ERROR_CODE status = check_restricted(conn, found.column, kDataRestriction); status != 0)
    return status;
  return found.write(conn, -found.band.band_id);
}

} // extern "C"

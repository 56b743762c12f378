// The end of a row update's raster: the detached bands or the cleared
// raster deleted on commit; the load's raster or bands deleted and the
// detached bands attached again on failure.
#include "streams/raster_load/raster_update.h"

#include <cstdlib>
#include <cstring>

#include "main/server_connection.h"
#include "schema/rasters.h"
#include "tables/raster_columns.h"
#include "vlm_dbrasters.h"
#include "vlm_dbstream.h"
#include "vlm_dbtiles.h"
#include "vlm_errlog.h"

namespace
{

void log_failure(Server_Connection *conn, const char *format, VL_ERROR_CODE status)
{
  if (status != 0)
    VLS_print_vlmerr(&conn->error_log, 0, format, status);
}

} // namespace

extern "C" {

VL_ERROR_CODE S_find_cleared_raster(Server_Stream *stream, SV_RASTER_UPDATE *update)
{
  if (DB_stream_get_rastercolumn_id(stream->dbms_stream, &update->rastercolumn_id) != 0 ||
      update->rastercolumn_id < 1)
    return 0;
  const VL_ERROR_CODE status = S_raster_update_query_id(stream, update);
  if (status != 0)
    stream->error = DB_stream_get_xerr(stream->dbms_stream);
  update->cleared = status == 0 && update->raster_id > 0;
  return status;
}

VL_ERROR_CODE S_raster_update_query_id(Server_Stream *stream, SV_RASTER_UPDATE *update)
{
  return DB_stream_query_raster_id(stream->dbms_stream, &stream->registration, nullptr,
                                   update->by_row_id ? update->row_column : nullptr, &stream->row,
                                   update->by_row_id, &update->raster_id);
}

void S_raster_update_commit(Server_Stream *stream, SV_RASTER_UPDATE *update)
{
  Server_Connection *conn = stream->connection;
  if (update->cleared) {
    log_failure(conn, "S_raster_update_commit (%d)\n",
                DB_raster_def_delete(conn->dbms, update->rastercolumn_id, update->raster_id));
    return;
  }
  if (update->partial) {
    for (int32_t i = 0; i < update->old_count; ++i) {
      const VL_RASBANDINFO &band = update->old_bands[i];
      log_failure(conn, "S_raster_update_commit (%d)\n",
                  DB_rasterband_delete_tiles(conn->dbms, &band, update->new_range, update->old_mask,
                                             update->mask_column, update->mask_row, 1, 1));
      log_failure(conn, "S_raster_update_commit (%d)\n",
                  DB_rasterband_delete_pyramid(conn->dbms, &band, update->level1_range,
                                               update->first_level, 0));
    }
    return;
  }
  for (int32_t i = 0; i < update->old_count; ++i)
    log_failure(conn, "S_raster_update_commit (%d)\n",
                update->attributes_only
                    ? DB_rasterband_delete_pyramid(conn->dbms, &update->old_bands[i], nullptr, 1, 0)
                    : DB_rasterband_def_delete(conn->dbms, &update->old_bands[i]));
}

void S_raster_update_rollback(Server_Stream *stream, SV_RASTER_UPDATE *update)
{
  Server_Connection *conn = stream->connection;
  const int32_t column = update->rastercolumn_id, raster = update->raster_id;
  if (column < 1 || raster < 1 || update->cleared)
    return;
  if (update->new_raster) {
    log_failure(conn, "S_raster_update_rollback (%d)\n",
                DB_raster_def_delete(conn->dbms, column, raster));
    return;
  }
  if (update->partial) {
    for (int32_t i = 0; i < update->old_count; ++i) {
      VL_RASBANDINFO &band = update->old_bands[i];
      if (!update->refused) {
        if (update->old_mask)
          log_failure(conn, "S_raster_update_rollback (%d)\n",
                      DB_rasterband_delete_tiles(conn->dbms, &band, update->new_range,
                                                 update->old_mask, update->mask_column,
                                                 update->mask_row, 1, 0));
        log_failure(conn, "S_raster_update_rollback (%d)\n",
                    DB_rasterband_delete_pyramid(conn->dbms, &band, update->level1_range,
                                                 update->first_level, 1));
        log_failure(conn, "S_raster_update_rollback (%d)\n",
                    DB_rasterband_restore_pyramid(conn->dbms, &band, update->level1_range,
                                                  update->first_level));
        if (update->mask_updated)
          log_failure(conn, "S_raster_update_rollback (%d)\n",
                      DB_rasterband_set_bitmap_mask(
                          conn->dbms, &band, update->old_mask_stored ? update->old_mask : nullptr));
      }
      log_failure(conn, "S_raster_update_rollback (%d)\n",
                  rasterband_alter(conn, &band, SV_BAND_BLOCK{}, SV_BAND_BLOCK{}, SV_BAND_BLOCK{},
                                   SV_BAND_BLOCK{}, nullptr));
    }
    return;
  }
  if (update->attributes_only) {
    for (int32_t i = 0; i < update->old_count; ++i) {
      VL_RASBANDINFO &band = update->old_bands[i];
      log_failure(conn, "S_raster_update_rollback (%d)\n",
                  DB_rasterband_delete_pyramid(conn->dbms, &band, nullptr, update->first_level, 1));
      log_failure(conn, "S_raster_update_rollback (%d)\n",
                  DB_rasterband_restore_pyramid(conn->dbms, &band, nullptr, 0));
      log_failure(conn, "S_raster_update_rollback (%d)\n",
                  rasterband_alter(conn, &band, SV_BAND_BLOCK{}, SV_BAND_BLOCK{}, SV_BAND_BLOCK{},
                                   SV_BAND_BLOCK{}, nullptr));
    }
    return;
  }
  VL_RASBANDINFO *current = nullptr;
  int32_t count = 0;
  VL_ERROR_CODE status = rasterband_get_list(conn, column, raster, &current, &count);
  log_failure(conn, "S_raster_update_rollback (%d)\n", status);
  for (int32_t i = 0; status == 0 && i < count; ++i)
    log_failure(conn, "S_raster_update_rollback (%d)\n",
                DB_rasterband_def_delete(conn->dbms, &current[i]));
  if (current)
    rasterband_free_list(count, current);
  for (int32_t i = 0; i < update->old_count; ++i)
    log_failure(conn, "S_raster_update_rollback (%d)\n",
                raster_add_band(conn, column, raster, update->old_bands[i].band_id, 0));
}

void S_raster_update_free(SV_RASTER_UPDATE *update)
{
  if (update->old_bands)
    rasterband_free_list(update->old_count, update->old_bands);
  VLS_raster_bitmap_destroy(update->old_mask, 1);
  *update = SV_RASTER_UPDATE{};
}

} // extern "C"

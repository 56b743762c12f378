// Band rows: insert, update, delete, the read by id and the highest id.
#include <cstdio>
#include <ctime>
#include <string>

#include "core/direct_insert.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "tables/rasters/band_rows.h"
#include "tables/rasters/band_tiles.h"
#include "tables/rasters/raster_names.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kUniqueKey = 1;
constexpr int32_t kNoData = 1403;

// Binds the band and executes the prepared write; then commits. The
// unique-key status, -51 (recorded, logged) or the commit's status.
int32_t write_band(DB_INSTANCE *instance, RasterStatement &statement, VL_RASBANDINFO *band,
                   bool insert, const char *execute_line)
{
  BandBinds binds(band);
  if (binds.bind(statement, insert) != 0)
    return statement.fail();
  if (statement.execute() != 0) {
    if (statement.error().code == kUniqueKey)
      return insert ? -232 : -258;
    return statement.fail(execute_line);
  }
  return DB_trans_def_commit(instance);
}

// Runs DELETE FROM table WHERE rasterband_id = :rasterband_id.
int32_t delete_by_band(DB_INSTANCE *instance, const std::string &table, int32_t *band_id)
{
  RasterStatement statement(instance);
  int32_t status = statement.prepare("DELETE FROM " + table + " WHERE rasterband_id = :rasterband_id",
                                     1, 0);
  if (status == 0)
    status = statement.bind(":rasterband_id", band_id);
  if (status == 0)
    status = statement.execute();
  if (status != 0)
    dberr(instance, statement.error());
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_rasterband_def_insert(DB_INSTANCE *instance, VL_RASBANDINFO *band)
{
  db_clear_vlm_error(instance);
  if (!band)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, band->rastercolumn_id, &names); status != 0)
    return status;
  band->cdate = band->mdate = static_cast<int32_t>(std::time(nullptr));
  RasterStatement statement(instance);
  if (int32_t status = statement.prepare(
          "INSERT INTO " + names.band +
              " (rasterband_id,sequence_nbr,raster_id,band_flags,eminx,eminy,emaxx,emaxy,cdate,"
              "mdate,name,band_width,band_height,band_types,block_width,block_height,block_"
              "origin_x,block_origin_y) VALUES (:rasterband_id,:sequence_nbr,:raster_id,:band_"
              "flags,:eminx,:eminy,:emaxx,:emaxy,:cdate,:mdate,:name,:band_width,:band_height,:"
              "band_types,:block_width,:block_height,:block_origin_x,:block_origin_y)",
          DB_BAND_COLUMNS, 0);
      status != 0) {
    char line[80];
    std::snprintf(line, sizeof line, "DB_rasterband_def_insert OCI prepare error(%d).\n",
                  instance->error.ext_error);
    return db_direct_insert_prepare_failed(instance, status, line);
  }
  return write_band(instance, statement, band, true,
                    "DB_rasterband_def_insert() OCI Execute error (%d).\n");
}

extern "C" VL_ERROR_CODE DB_rasterband_def_update(DB_INSTANCE *instance, VL_RASBANDINFO *band)
{
  db_clear_vlm_error(instance);
  if (!band)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, band->rastercolumn_id, &names); status != 0)
    return status;
  band->mdate = static_cast<int32_t>(std::time(nullptr));
  RasterStatement statement(instance);
  if (statement.prepare(
          "UPDATE " + names.band +
              " SET sequence_nbr = :sequence_nbr, raster_id = :raster_id, band_flags = "
              ":band_flags, eminx = :eminx, eminy = :eminy, emaxx = :emaxx, emaxy = :emaxy, mdate "
              "= :mdate, name = :name, band_width = :band_width, band_height = :band_height, "
              "band_types = :band_types, block_width = :block_width, block_height = "
              ":block_height, block_origin_x = :block_origin_x, block_origin_y = :block_origin_y "
              "WHERE rasterband_id = :rasterband_id",
          DB_BAND_COLUMNS - 1, 0) != 0) {
    return -51;
  }
  if (statement.bind(":rasterband_id", &band->band_id) != 0)
    return statement.fail();
  return write_band(instance, statement, band, false,
                    "DB_rasterband_def_update() OCI Execute error (%d).\n");
}

extern "C" VL_ERROR_CODE DB_rasterband_def_delete(DB_INSTANCE *instance, VL_RASBANDINFO *band)
{
  db_clear_vlm_error(instance);
  if (!band)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, band->rastercolumn_id, &names); status != 0)
    return status;
  if (int32_t status = db_rasterband_delete_data(instance, band); status != 0) {
    DB_trans_def_rollback(instance);
    return status;
  }
  for (const std::string *table : {&names.auxiliary, &names.band}) {
    if (int32_t status = delete_by_band(instance, *table, &band->band_id); status != 0) {
      VLS_print_vlmerr(instance->log, 0, "DB_rasterband_def_delete: error (%d).\n", status);
      DB_trans_def_rollback(instance);
      return -51;
    }
  }
  return DB_trans_def_commit(instance);
}

extern "C" VL_ERROR_CODE DB_rasterband_get_info_by_id(DB_INSTANCE *instance, DB_STREAM *stream,
                                                      int32_t rastercolumn_id,
                                                      int32_t rasterband_id, VL_RASBANDINFO *band)
{
  db_clear_vlm_error(instance);
  if (stream)
    db_stream_set_xerr(stream, VL_ERROR{});
  if (!band)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, rastercolumn_id, &names); status != 0)
    return status;
  band->band_id = rasterband_id;
  RasterStatement statement(instance);
  int16_t name_indicator = 0;
  int32_t status = statement.prepare(std::string("SELECT ") + DB_BAND_SELECT_LIST + " FROM " +
                                         names.band + " WHERE rasterband_id = :rasterband_id",
                                     1, DB_BAND_COLUMNS, stream);
  if (status == 0)
    status = statement.bind(":rasterband_id", &band->band_id);
  if (status == 0)
    status = db_band_define(statement, band, &name_indicator);
  if (status == 0)
    status = statement.execute_and_fetch();
  band->rastercolumn_id = rastercolumn_id;
  if (status == kNoData)
    return -233;
  if (status != 0) {
    const DB_ORA_ERROR error = statement.error();
    VLS_print_vlmerr(instance->log, 0, "db_rasterband_get_info: error (%d).\n", error.code);
    if (stream)
      db_stream_err(stream, error);
    else
      dberr(instance, error);
    return -51;
  }
  db_band_fetched(band, name_indicator);
  return 0;
}

extern "C" VL_ERROR_CODE DB_rasterband_get_max_id(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                                  uint32_t *rasterband_id)
{
  db_clear_vlm_error(instance);
  if (!rasterband_id)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, rastercolumn_id, &names); status != 0)
    return status;
  int32_t ora = 0;
  const int32_t status =
      db_raster_max_id(instance, "rasterband_id", names.band, rasterband_id, &ora);
  if (status == -51)
    VLS_print_vlmerr(instance->log, 0, "DB_rasterband_get_max_id: error (%d)\n", ora);
  return status;
}

extern "C" VL_ERROR_CODE DB_rasterband_get_count(void)
{
  return -1;
}

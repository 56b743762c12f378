// Raster rows: insert, the delete of a raster with all it owns, the read
// by id and the highest id.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/direct_insert.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "tables/raster_columns.h"
#include "tables/rasters/band_tiles.h"
#include "tables/rasters/raster_names.h"
#include "tables/rasters/raster_statement.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kUniqueKey = 1;
constexpr int32_t kNoData = 1403;

// Deletes the tiles of every band of the raster the caller may see.
int32_t delete_band_tiles(DB_INSTANCE *instance, int32_t rastercolumn_id, int32_t raster_id)
{
  VL_RASBANDINFO band{};
  for (int32_t status = DB_rasterband_first(instance, rastercolumn_id, raster_id, &band);
       status != -4; status = DB_rasterband_next(instance, rastercolumn_id, &band)) {
    if (status == -25)
      continue;
    if (status != 0)
      return status;
    if (int32_t deleted = db_rasterband_delete_data(instance, &band); deleted != 0) {
      DB_trans_def_rollback(instance);
      return deleted;
    }
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_raster_def_insert(DB_INSTANCE *instance, const VL_RASTERINFO *raster)
{
  db_clear_vlm_error(instance);
  if (!raster)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, raster->rastercolumn_id, &names);
      status != 0) {
    return status;
  }
  int32_t raster_id = raster->raster_id;
  char description[sizeof raster->description + 1];
  std::memcpy(description, raster->description, sizeof raster->description);
  description[sizeof raster->description] = '\0';
  RasterStatement statement(instance);
  if (int32_t status = statement.prepare("INSERT INTO " + names.raster +
                                             " (raster_id, description) VALUES "
                                             "(:raster_id,:description)",
                                         2, 0);
      status != 0) {
    return db_direct_insert_prepare_failed(instance, status,
                                           "DB_raster_def_insert OCI oparse error.\n");
  }
  if (statement.bind(":raster_id", &raster_id) != 0 ||
      statement.bind_text(":description", description) != 0) {
    return statement.fail();
  }
  if (statement.execute() != 0) {
    if (statement.error().code == kUniqueKey)
      return -234;
    return statement.fail("DB_raster_insert_def() OCI Execute error (%d).\n");
  }
  return DB_trans_def_commit(instance);
}

int32_t DB_raster_def_delete(DB_INSTANCE *instance, int32_t rastercolumn_id, int32_t raster_id)
{
  db_clear_vlm_error(instance);
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, rastercolumn_id, &names); status != 0)
    return status;
  if (int32_t status = delete_band_tiles(instance, rastercolumn_id, raster_id); status != 0)
    return status;
  const std::string statements[] = {
      "DELETE FROM " + names.auxiliary +
          " WHERE rasterband_id IN (SELECT rasterband_id FROM " + names.band +
          " WHERE raster_id = :raster_id)",
      "DELETE FROM " + names.band + " WHERE raster_id = :raster_id",
      "DELETE FROM " + names.raster + " WHERE raster_id = :raster_id"};
  RasterStatement statement(instance);
  for (const std::string &sql : statements) {
    int32_t status = statement.prepare(sql, 1, 0);
    if (status == 0)
      status = statement.bind(":raster_id", &raster_id);
    if (status == 0)
      status = statement.execute();
    if (status != 0) {
      dberr(instance, statement.error());
      VLS_print_vlmerr(instance->log, 0, "DB_raster_def_delete: error (%d).\n", status);
      DB_trans_def_rollback(instance);
      return -51;
    }
  }
  return DB_trans_def_commit(instance);
}

extern "C" VL_ERROR_CODE DB_raster_get_info_by_id(DB_INSTANCE *instance, DB_STREAM *stream,
                                                  int32_t rastercolumn_id, int32_t raster_id,
                                                  VL_RASTERINFO *raster)
{
  db_clear_vlm_error(instance);
  if (!raster)
    return -65;
  raster->rastercolumn_id = rastercolumn_id;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, rastercolumn_id, &names); status != 0)
    return status;
  int32_t id = raster_id;
  int16_t description_indicator = 0;
  RasterStatement statement(instance);
  int32_t status = statement.prepare(
      "SELECT raster_id, description FROM " + names.raster + " WHERE raster_id = :raster_id", 1, 2,
      stream);
  if (status == 0)
    status = statement.bind(":raster_id", &id);
  if (status == 0)
    status = statement.define(1, &raster->raster_id);
  if (status == 0)
    status = statement.define_text(2, raster->description, sizeof raster->description,
                                   &description_indicator);
  if (status == 0)
    status = statement.execute_and_fetch();
  if (status == kNoData)
    return -235;
  if (status != 0) {
    const DB_ORA_ERROR error = statement.error();
    VLS_print_vlmerr(instance->log, 0, "db_raster_get_info: error (%d).\n", error.code);
    if (stream)
      db_stream_err(stream, error);
    else
      dberr(instance, error);
    return -51;
  }
  if (description_indicator == -1)
    raster->description[0] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE DB_raster_get_max_id(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                              uint32_t *raster_id)
{
  db_clear_vlm_error(instance);
  if (!raster_id)
    return -65;
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, rastercolumn_id, &names); status != 0)
    return status;
  int32_t ora = 0;
  const int32_t status = db_raster_max_id(instance, "raster_id", names.raster, raster_id, &ora);
  if (status == -51) {
    VLS_print_vlmerr(instance->log, 0, "DB_raster_get_max_id(%d) OCI Exec/Fet Error(%d)\n",
                     rastercolumn_id, ora);
  }
  return status;
}

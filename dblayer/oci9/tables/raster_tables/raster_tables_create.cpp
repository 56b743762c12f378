// The four tables of a raster column: creation, locks, drops and emptying.
#include <strings.h>

#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/ddl/table_copy.h"
#include "tables/raster_tables/raster_tables.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_tables.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"

namespace
{

std::string unqualified(const std::string &name)
{
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// " USING INDEX clause" when the clause is set.
std::string using_index(const DB_TABLE_STORAGE &storage, const char *parameter)
{
  const char *clause = storage.clause(parameter);
  return clause ? std::string(" USING INDEX ") + clause : std::string();
}

std::string appended(const DB_TABLE_STORAGE &storage, const char *parameter)
{
  const char *clause = storage.clause(parameter);
  return clause ? clause : "";
}

struct RasterStatements {
  std::string raster, band, auxiliary, block;
};

RasterStatements statements(const DB_RASTER_TABLE_NAMES &names, const DB_TABLE_STORAGE &storage)
{
  const char *type = storage.clause("RASTER_BINARY_TYPE");
  const std::string binary = type && strcasecmp(type, "BLOB") == 0 ? "BLOB" : "LONG RAW";
  RasterStatements s;
  s.raster = "CREATE TABLE " + names.raster +
             "  (raster_id     INTEGER      NOT NULL,   raster_flags  INTEGER          NULL,   "
             "description   VARCHAR2(65)     NULL,   CONSTRAINT " +
             unqualified(names.raster) + "_uk UNIQUE (raster_id)" +
             using_index(storage, "RAS_INDEX_ID") + ") " + appended(storage, "RAS_STORAGE");
  s.band = "CREATE TABLE " + names.band +
           "  (rasterband_id  INTEGER      NOT NULL,   sequence_nbr   INTEGER      NOT NULL,   "
           "raster_id      INTEGER      NOT NULL,   name           VARCHAR2(65)     NULL,   "
           "band_flags     INTEGER      NOT NULL,   band_width     INTEGER      NOT NULL,   "
           "band_height    INTEGER      NOT NULL,   band_types     INTEGER      NOT NULL,   "
           "block_width    INTEGER      NOT NULL,   block_height   INTEGER      NOT NULL,   "
           "block_origin_x FLOAT(64)    NOT NULL,   block_origin_y FLOAT(64)    NOT NULL,   "
           "eminx          FLOAT(64)    NOT NULL,   eminy          FLOAT(64)    NOT NULL,   "
           "emaxx          FLOAT(64)    NOT NULL,   emaxy          FLOAT(64)    NOT NULL,   "
           "cdate          INTEGER      NOT NULL,   mdate          INTEGER      NOT NULL, "
           "CONSTRAINT " +
           unqualified(names.band) + "_uk1 UNIQUE (rasterband_id)" +
           using_index(storage, "BND_INDEX_ID") + ",  CONSTRAINT " + unqualified(names.band) +
           "_uk2 UNIQUE (raster_id, sequence_nbr)" + using_index(storage, "BND_INDEX_COMPOSITE") +
           ") " + appended(storage, "BND_STORAGE");
  s.auxiliary = "CREATE TABLE " + names.auxiliary +
                "  (rasterband_id   INTEGER   NOT NULL,   type            INTEGER   NOT NULL,   "
                "object          " +
                binary + " NOT NULL,   CONSTRAINT " + unqualified(names.auxiliary) +
                "_uk UNIQUE (rasterband_id, type)" + using_index(storage, "AUX_INDEX_COMPOSITE") +
                ") " + appended(storage, "AUX_STORAGE");
  s.block = "CREATE TABLE " + names.block +
            "  (rasterband_id   INTEGER   NOT NULL,   rrd_factor      INTEGER   NOT NULL,   "
            "row_nbr         INTEGER   NOT NULL,   col_nbr         INTEGER   NOT NULL,   "
            "block_data      " +
            binary + "  NOT NULL) " + appended(storage, "BLK_STORAGE");
  return s;
}

// Drops the tables made so far, keeping the connection's error record.
void drop_made(DB_INSTANCE *instance, const std::string *tables, int32_t count)
{
  const VL_ERROR kept = instance->error;
  for (int32_t i = 0; i < count; ++i)
    DB_table_drop(instance, tables[i].c_str());
  instance->error = kept;
}

int32_t read_record(DB_INSTANCE *instance, int32_t id, VL_RASCOLINFO &record)
{
  record = VL_RASCOLINFO{};
  const int32_t status = DB_rastercolumn_get_info_by_id(instance, nullptr, id, &record);
  if (status != 0 && status != -25)
    return status;
  return db_is_raster_record_safe(record) ? 0 : -66;
}

// LOCK TABLE of the four in exclusive mode without waiting. A missing
// table is no failure; -225 while another session holds one.
int32_t lock_tables(DB_INSTANCE *instance, const DB_RASTER_TABLE_NAMES &names)
{
  const std::string sql = "LOCK TABLE " + names.raster + ", " + names.band + ", " + names.block +
                          ", " + names.auxiliary + " IN EXCLUSIVE MODE NOWAIT";
  DB_ORA_ERROR error;
  const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_DEFAULT, &error);
  if (status != 1)
    return status;
  switch (error.code < 0 ? -error.code : error.code) {
  case 942:
  case 1403:
    return 0;
  case 54:
    return -225;
  default:
    VLS_print_vlmerr(instance->log, 0, "S_lock_raster_tables Error (%d).\n", error.code);
    dberr(instance, error);
    return -51;
  }
}

// Runs step on each of the four tables; -37 skipped, the first other
// failure kept.
template <typename Step> int32_t each_table(const DB_RASTER_TABLE_NAMES &names, Step step)
{
  int32_t first = 0;
  for (const std::string *table : {&names.raster, &names.band, &names.auxiliary, &names.block}) {
    const int32_t status = step(table->c_str());
    if (status != 0 && status != -37 && first == 0)
      first = status;
  }
  return first;
}

} // namespace

int32_t db_read_raster_storage(DB_INSTANCE *instance, const char *keyword,
                               DB_TABLE_STORAGE *storage)
{
  const int32_t status = db_read_table_storage(instance, keyword, storage);
  if (status != 0)
    return status;
  return keyword && keyword[0] && !storage->keyword_found ? -313 : 0;
}

bool db_is_raster_record_safe(const VL_RASCOLINFO &record)
{
  return (record.owner[0] == '\0' || db_is_ddl_identifier(record.owner)) &&
         db_is_ddl_identifier(record.table_name) && db_is_ddl_identifier(record.raster_column);
}

int32_t db_create_block_table_index(DB_INSTANCE *instance, const DB_RASTER_TABLE_NAMES &names,
                                    const DB_TABLE_STORAGE &storage)
{
  const std::string sql = "CREATE UNIQUE INDEX " + names.block_index + " ON " + names.block +
                          " (rasterband_id, rrd_factor, row_nbr, col_nbr) " +
                          appended(storage, "BLK_INDEX_COMPOSITE");
  DB_ORA_ERROR error;
  const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_RESET, &error);
  if (status != 1)
    return status;
  VLS_print_vlmerr(instance->log, 0, "S_create_block_table_index Error(%d).\n", error.code);
  dberr(instance, error);
  return error.code;
}

extern "C" VL_ERROR_CODE DB_rastercolumn_create_tables(DB_INSTANCE *instance,
                                                       int32_t rastercolumn_id,
                                                       const char *grant_source)
{
  try {
    VL_RASCOLINFO record;
    if (int32_t status = read_record(instance, rastercolumn_id, record); status != 0)
      return status;
    DB_TABLE_STORAGE storage;
    if (int32_t status = db_read_raster_storage(instance, record.config_keyword, &storage);
        status != 0) {
      return status;
    }
    const DB_RASTER_TABLE_NAMES names = db_raster_table_names(record);
    const RasterStatements sql = statements(names, storage);
    const std::string tables[] = {names.raster, names.band, names.auxiliary, names.block};
    const std::string *texts[] = {&sql.raster, &sql.band, &sql.auxiliary, &sql.block};
    for (int32_t i = 0; i < 4; ++i) {
      DB_ORA_ERROR error;
      const int32_t status = db_ddl_execute_once(instance, *texts[i], DB_EXEC_RESET, &error);
      if (status == 0)
        continue;
      VLS_print_vlmerr(instance->log, 0, "S_create_raster_tables Error(%d).\n",
                       status == 1 ? error.code : status);
      if (status == 1)
        dberr(instance, error);
      drop_made(instance, tables, i);
      return -51;
    }
    if (!(record.rastercolumn_mask & DB_RASTER_LOAD_ONLY)) {
      if (int32_t code = db_create_block_table_index(instance, names, storage); code != 0) {
        VLS_print_vlmerr(instance->log, 0, "S_create_raster_tables Error(%d).\n", code);
        drop_made(instance, tables, 4);
        return -51;
      }
    }
    if (grant_source && grant_source[0]) {
      for (const std::string *table :
           {&names.raster, &names.band, &names.block, &names.auxiliary}) {
        const int32_t status = db_table_duplicate_grants(instance, grant_source, table->c_str(), 0);
        if (status != 0) {
          VLS_print_vlmerr(instance->log, 0,
                           "S_create_raster_tables Error(%d), unable to duplicate %s's grants.\n",
                           status, grant_source);
          drop_made(instance, tables, 4);
          return status;
        }
      }
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_drop_tables(DB_INSTANCE *instance, int32_t rastercolumn_id)
{
  try {
    VL_RASCOLINFO record;
    if (int32_t status = read_record(instance, rastercolumn_id, record); status != 0)
      return status;
    const DB_RASTER_TABLE_NAMES names = db_raster_table_names(record);
    if (int32_t status = lock_tables(instance, names); status != 0)
      return status;
    return each_table(names, [&](const char *table) { return DB_table_drop(instance, table); });
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_truncate_tables(DB_INSTANCE *instance,
                                                         const VL_RASCOLINFO *record,
                                                         const VL_REGINFO *registration)
{
  db_clear_vlm_error(instance);
  if (!record || !db_is_raster_record_safe(*record))
    return -66;
  try {
    const DB_RASTER_TABLE_NAMES names = db_raster_table_names(*record);
    if (int32_t status = lock_tables(instance, names); status != 0)
      return status;
    if (int32_t status = each_table(
            names, [&](const char *table) { return DB_table_truncate(instance, table); });
        status != 0) {
      return status;
    }
    const bool plain = !db_is_multiversioned(registration);
    if (plain) {
      if (int32_t status = DB_rastercolumn_drop_user_trigger(instance, record->rastercolumn_id);
          status != 0) {
        return status;
      }
    }
    if (int32_t status = DB_rastercolumn_set_null(instance, record, registration); status != 0)
      return status;
    if (plain && !(record->rastercolumn_mask & DB_RASTER_LOAD_ONLY)) {
      if (int32_t status = DB_rastercolumn_create_user_trigger(instance, record); status != 0)
        return status;
    }
    return db_commit_ddlsql(instance) == 0 ? 0 : -51;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

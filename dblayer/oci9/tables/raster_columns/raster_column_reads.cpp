// Raster column records read by id and by table name: from the
// connection's cache, else from RASTER_COLUMNS, then with the privileges of
// the current user.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "tables/raster_columns/raster_column_access.h"
#include "tables/raster_columns/raster_column_cache.h"
#include "tables/raster_columns/raster_column_row.h"
#include "vlm_dbraster_columns.h"

namespace
{

// What a read looks for: an id, or an owner's table and perhaps a column.
struct Lookup {
  int32_t id = 0;
  char owner[DB_OWNER_NAME_SIZE] = "";
  char table[DB_TABLE_NAME_SIZE] = "";
  char column[DB_COLUMN_NAME_SIZE] = "";
  bool by_column = false;
};

std::string select_text(const Lookup &lookup)
{
  char columns[DB_QUALIFIED_NAME_SIZE], references[DB_QUALIFIED_NAME_SIZE];
  db_make_rascol_table_name(columns);
  db_make_srid_table_name(references);
  std::string sql = std::string(DB_RASTER_COLUMN_SELECT) + " FROM " + columns + " rc, " +
                    references + " sr WHERE";
  if (lookup.id >= 1)
    sql += " rastercolumn_id = :rastercolumn_id";
  else if (lookup.by_column)
    sql += " owner = :owner AND table_name = :table_name AND raster_column = :raster_column";
  else
    sql += " owner = :owner AND table_name = :table_name";
  return sql + " AND rc.srid = sr.srid (+)";
}

int32_t bind_lookup(DB_SDA *statement, Lookup *lookup)
{
  if (lookup->id >= 1)
    return db_sda_bind_by_name(statement, ":rastercolumn_id", &lookup->id, sizeof lookup->id,
                               SQLT_INT, nullptr, nullptr);
  struct Text {
    const char *name;
    char *value;
  } texts[] = {{":owner", lookup->owner},
               {":table_name", lookup->table},
               {":raster_column", lookup->column}};
  const int32_t count = lookup->by_column ? 3 : 2;
  int32_t status = 0;
  for (int32_t i = 0; i < count && status == 0; ++i) {
    status = db_sda_bind_by_name(statement, texts[i].name, texts[i].value,
                                 static_cast<int32_t>(std::strlen(texts[i].value)), SQLT_CHR,
                                 nullptr, nullptr);
  }
  return status;
}

// The statement's Oracle error, recorded on the stream when there is one,
// else on the connection: -51.
int32_t failed(DB_INSTANCE *instance, DB_STREAM *stream, DB_SDA *statement)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(instance->log, 0, "db_rastercolumn_get_info OCI Execute/Fetch error (%d).\n",
                   error.code);
  if (stream)
    db_stream_err(stream, error);
  else
    dberr(instance, error);
  return -51;
}

// Reads the row the lookup names into `read`. 0; -226 none; -247 a second
// row when no column is named; -51.
int32_t fetch(DB_INSTANCE *instance, DB_STREAM *stream, Lookup *lookup, RasterColumnRead *read)
{
  const std::string sql = select_text(*lookup);
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 3;
  statement.defines_requested = 20;
  if (int32_t status = db_sda_prepare_stmt(&statement, sql.c_str()); status != 0) {
    db_sda_free(&statement);
    return status;
  }
  RasterColumnRow row{};
  int32_t status = bind_lookup(&statement, lookup);
  if (status == 0)
    status = db_raster_column_row_define(&statement, &row);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  if (status == 0) {
    db_raster_column_row_copy(row, &read->record);
    const bool only_one = lookup->id >= 1 || lookup->by_column;
    status = only_one ? 1403 : db_sda_fetch(&statement, 1);
    status = status == 0 ? -247 : status == 1403 ? 0 : failed(instance, stream, &statement);
  } else {
    status = status == 1403 ? -226 : failed(instance, stream, &statement);
  }
  db_sda_free(&statement);
  return status;
}

int32_t read_raster_column(DB_INSTANCE *instance, DB_STREAM *stream, Lookup *lookup,
                           VL_RASCOLINFO *record)
{
  db_clear_vlm_error(instance);
  if (stream)
    stream->error = VL_ERROR{};
  uint32_t change_time = 0;
  if (db_rastercolumn_cache_check(instance, lookup->id, "", lookup->owner, lookup->table,
                                  lookup->by_column ? lookup->column : nullptr, record,
                                  &change_time) == 0) {
    return 0;
  }
  RasterColumnRead read;
  if (int32_t status = fetch(instance, stream, lookup, &read); status != 0)
    return status;
  int32_t status = db_rastercolumn_get_access(instance, instance->user_name, &read.record);
  db_raster_column_record_copy(read.record, record);
  if (status == 0)
    status = db_rastercolumn_cache_add(instance, &read.record, change_time);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_rastercolumn_get_info_by_id(DB_INSTANCE *instance, DB_STREAM *stream,
                                                        int32_t rastercolumn_id,
                                                        VL_RASCOLINFO *record)
{
  if (!record)
    return -65;
  if (rastercolumn_id < 1)
    return -226;
  Lookup lookup;
  lookup.id = rastercolumn_id;
  return read_raster_column(instance, stream, &lookup, record);
}

extern "C" VL_ERROR_CODE DB_rastercolumn_get_info_by_name(DB_INSTANCE *instance, DB_STREAM *stream,
                                                          const char *table, const char *column,
                                                          const char *default_owner,
                                                          VL_RASCOLINFO *record)
{
  if (!table || !*table || !default_owner || !*default_owner || !record)
    return -65;
  Lookup lookup;
  db_parse_table_name(instance, table, default_owner, nullptr, lookup.owner, lookup.table);
  if (column && *column) {
    std::snprintf(lookup.column, sizeof lookup.column, "%s", column);
    UPPERCASE(instance, lookup.column, sizeof lookup.column);
    lookup.by_column = true;
  }
  return read_raster_column(instance, stream, &lookup, record);
}

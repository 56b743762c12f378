// The raster column among a stream's columns.
#include "tables/raster_columns/stream_raster_column.h"

#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "core/table_equality.h"
#include "gk_coordref.h"
#include "tables/raster_columns.h"
#include "vlm_dbtiles.h"

namespace
{

constexpr int32_t kNoRasterColumn = -226;

// A raster column record read for the look-up; its coordinate reference
// goes with it.
struct RasterColumnRecord {
  VL_RASCOLINFO info{};
  ~RasterColumnRecord()
  {
    if (info.coordref)
      GkCoordRefFree(info.coordref);
  }
};

// The raster column record of a registered raster table: 0 with the record,
// 1 when the table is not a registered raster table or has no raster
// column, else the failure of a read.
int32_t read_raster_column(DB_STREAM *stream, const char *table, VL_RASCOLINFO *raster_column)
{
  DB_INSTANCE *instance = stream->instance;
  auto find = instance->init.registration_find_by_name;
  VL_REGINFO registration{};
  if (!find || find(instance->init.server_context, table, &registration) != 0 ||
      !(registration.flags & VL_REG_RASTER)) {
    return 1;
  }
  const int32_t status = DB_rastercolumn_get_info_by_name(instance, stream, table, nullptr,
                                                          instance->user_name, raster_column);
  return status == kNoRasterColumn ? 1 : status;
}

} // namespace

void db_raster_column_clear(DB_STREAM *stream)
{
  stream->raster_owner[0] = stream->raster_table[0] = stream->raster_column[0] = '\0';
  stream->raster_column_id = 0;
  stream->tiles.bytes_since_commit = 0;
  stream->tiles.commit_threshold = DB_TILE_COMMIT_BYTES;
}

bool db_raster_column_in_list(DB_STREAM *stream, const VL_RASCOLINFO *raster_column,
                              int16_t column_count, const char *const *columns)
{
  for (int16_t i = 0; i < column_count; ++i) {
    if (std::strcmp(columns[i], "*") == 0)
      return true;
    char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE],
        column[DB_COLUMN_NAME_SIZE];
    db_parse_column_name(stream->instance, columns[i], nullptr, database, owner, table, column);
    if (std::strcmp(column, raster_column->raster_column) != 0)
      continue;
    if (owner[0]) {
      if (db_are_tables_equal(owner, table, database, raster_column->owner,
                              raster_column->table_name, raster_column->database_name)) {
        return true;
      }
    } else if (table[0]) {
      if (std::strcmp(table, raster_column->table_name) == 0)
        return true;
    } else {
      return true;
    }
  }
  return false;
}

int32_t db_raster_column_init(DB_STREAM *stream, int16_t column_count, const char *const *columns,
                              int32_t table_count, const char *const *tables, int32_t access)
{
  db_raster_column_clear(stream);
  DB_INSTANCE *instance = stream->instance;
  bool found = false;
  for (int32_t t = 0; t < table_count; ++t) {
    RasterColumnRecord record;
    VL_RASCOLINFO &raster_column = record.info;
    if (int32_t status = read_raster_column(stream, tables[t], &raster_column); status != 0) {
      if (status == 1)
        continue;
      return status;
    }
    if (!db_raster_column_in_list(stream, &raster_column, column_count, columns))
      continue;
    if (found)
      return -247;
    if (int32_t status = db_rastercolumn_get_access(instance, instance->user_name, &raster_column);
        status != 0) {
      return status;
    }
    if (!(raster_column.privileges & access))
      return -25;
    std::snprintf(stream->raster_owner, sizeof stream->raster_owner, "%s", raster_column.owner);
    std::snprintf(stream->raster_table, sizeof stream->raster_table, "%s",
                  raster_column.table_name);
    std::snprintf(stream->raster_column, sizeof stream->raster_column, "%s",
                  raster_column.raster_column);
    stream->raster_column_id = raster_column.rastercolumn_id;
    found = true;
  }
  return 0;
}

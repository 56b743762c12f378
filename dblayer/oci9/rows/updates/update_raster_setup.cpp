#include "core/describe/describe.h"
#include "core/stream/stream.h"
#include "rows/raster_tiles/raster_tiles.h"
#include "rows/updates/update_setup.h"
#include "vlm_dbnames.h"

int32_t db_update_raster_setup(DB_STREAM *stream, const VL_REGINFO *registration,
                               int16_t column_count, const char *const *column_names)
{
  db_raster_column_clear(stream);
  if (!registration || registration->reg_id == 0 || !(registration->flags & DB_REG_RASTER))
    return 0;
  char table[DB_QUALIFIED_NAME_SIZE] = {};
  DB_get_qualify_table_name(registration, table);
  const char *tables[] = {table};
  if (int32_t status = db_raster_column_init(stream, column_count, column_names, 1, tables,
                                             DB_RASTER_ACCESS_UPDATE);
      status != 0 || stream->raster_column[0] == '\0') {
    return status;
  }
  if (int32_t status = db_init_insert_raster(stream); status != 0)
    return status;
  return db_bind_insert_raster(stream);
}

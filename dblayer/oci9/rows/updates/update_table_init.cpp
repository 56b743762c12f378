// The preparation of an update of the rows a where clause selects.
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "core/where_clause.h"
#include "layers/cache/stream_layers.h"
#include "layers/sdo_feature_buffers.h"
#include "query/input_binds.h"
#include "query/sdo_stream_columns.h"
#include "rows/raster_tiles/raster_tiles.h"
#include "rows/updates/update_setup.h"
#include "rows/updates/update_state.h"
#include "tables/table_describe.h"
#include "versions/row_locks.h"
#include "vlm_dbnames.h"
#include "vlm_dbupdates.h"

namespace
{

constexpr int32_t kInsertPrivilege = 8;
constexpr int32_t kLockModeOne = 1;

// The layer of the named columns, its spatial column and SDO state.
int32_t set_layer(DB_STREAM *stream, int16_t count, const char *const *names)
{
  VL_LAYERINFO *layer = stream->layer;
  if (!layer) {
    stream->spatial_column[0] = '\0';
    return 0;
  }
  if (!(layer->privileges & kInsertPrivilege))
    return -25;
  std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "%s", layer->spatial_column);
  if ((layer->eflags & DB_LAYER_STORAGE_SDO) == 0)
    return 0;
  stream->sdo.on = 1;
  if (int32_t status = db_sqltype_set_annocad_info(stream, const_cast<char **>(names), count);
      status != 0) {
    return status;
  }
  return db_sqltype_allocate_buffers(stream);
}

// The stream's copy of the condition, " ?" markers made ":i<n>".
int32_t keep_where(DB_STREAM *stream, char *where)
{
  std::free(stream->update_where);
  stream->update_where = nullptr;
  stream->input_bind_count = 0;
  const char *condition = db_leftjust_where_clause(where);
  int32_t status = 0;
  if (condition) {
    char *rewritten = nullptr;
    status = db_stream_check_input_binds(stream, condition, &rewritten);
    stream->update_where = rewritten ? rewritten : (status == 0 ? strdup(condition) : nullptr);
    if (status == 0 && !stream->update_where)
      status = -12;
  }
  std::free(where);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_init_update_table(DB_STREAM *stream,
                                                     const VL_REGINFO *registration,
                                                     const char *table, int16_t column_count,
                                                     const char *const *column_names, char *where)
{
  DB_stream_clear_xerr(stream);
  if (stream->row_locks.on && !stream->row_locks.initialised) {
    if (int32_t status =
            DB_row_lock_init(stream, nullptr, kLockModeOne, DB_STREAM_MODE_UPDATE, 0, 0);
        status != 0) {
      std::free(where);
      return status;
    }
  }
  char database[DB_OWNER_NAME_SIZE] = {};
  DB_table_parse_name(stream->instance, table, database, stream->layer_owner, stream->layer_table);
  int32_t status = db_construct_layers_cache(stream, column_count, column_names, 1, &table);
  if (status == 0 && !stream->blobs.described) {
    status = db_table_describe_by_column_names(stream, &stream->blobs, stream->layer_owner,
                                               stream->layer_table, column_count, column_names);
  }
  if (status == 0)
    status = set_layer(stream, column_count, column_names);
  if (status == 0)
    status = db_update_raster_setup(stream, registration, column_count, column_names);
  if (status != 0) {
    std::free(where);
    return status;
  }
  stream->row_values.column_count = column_count;
  if ((status = keep_where(stream, where)) != 0)
    return status;
  db_stream_update_release(stream);
  stream->row_values.columns = nullptr;
  return 0;
}

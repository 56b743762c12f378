// The preparation of an update of one row of a registered table by its row
// id: a fixed id, or the id each row brings as its last value.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/sdo_feature_buffers.h"
#include "query/sdo_stream_columns.h"
#include "rows/updates/update_setup.h"
#include "rows/updates/update_state.h"
#include "tables/table_describe.h"
#include "versions/row_locks.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbupdates.h"
#include "vlm_dbversions.h"

namespace
{

constexpr int32_t kRowIdBatch = 150;

// The layer of the registered table: its names, and the SDO state when one
// of the columns is its spatial column.
int32_t set_layer(DB_STREAM *stream, const char *table, int16_t count, char **names)
{
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info_by_table_name(stream->instance, stream, table, nullptr,
                                                       stream->instance->user_name, &layer);
      status != 0) {
    return status;
  }
  stream->layer = layer;
  std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", layer->owner);
  std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", layer->table);
  std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "%s", layer->spatial_column);
  if ((layer->eflags & DB_LAYER_STORAGE_SDO) == 0)
    return 0;
  for (int16_t k = 0; k < count; ++k) {
    if (strcasecmp(names[k], layer->spatial_column) != 0)
      continue;
    stream->sdo.on = 1;
    if (int32_t status = db_sqltype_allocate_buffers(stream); status != 0)
      return status;
  }
  return 0;
}

// "owner.table.column = :a<count>" or "owner.table.column = <row id>",
// as long as the names need.
int32_t keep_where(DB_STREAM *stream, const char *table, const char *column, int32_t row_id,
                   int16_t count)
{
  std::free(stream->update_where);
  stream->update_where = nullptr;
  stream->input_bind_count = 0;
  try {
    std::string text = std::string(table) + "." + column + " = ";
    text += row_id == -1 ? ":a" + std::to_string(count) : std::to_string(row_id);
    stream->update_where = strdup(text.c_str());
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return stream->update_where ? 0 : -12;
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_init_set_row(DB_STREAM *stream, const VL_REGINFO *registration,
                                                int32_t row_id, int16_t column_count,
                                                char **column_names)
{
  DB_stream_clear_xerr(stream);
  if (column_count < 1)
    return -66;
  char table[DB_QUALIFIED_NAME_SIZE] = {};
  DB_get_qualify_table_name(registration, table);
  if (registration->flags & DB_REG_LAYER) {
    if (int32_t status = set_layer(stream, table, column_count, column_names); status != 0)
      return status;
  } else {
    std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", registration->owner);
    std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", registration->table_name);
  }
  char row_id_column[DB_COLUMN_NAME_SIZE] = {};
  if (int32_t status =
          DB_registered_table_get_row_query_column(stream->instance, registration, row_id_column);
      status != 0) {
    return status;
  }
  const auto *names = const_cast<const char *const *>(column_names);
  if (int32_t status = db_update_raster_setup(stream, registration, column_count, names);
      status != 0) {
    return status;
  }
  if (stream->raster_column[0] != '\0' && row_id >= 1 &&
      strcasecmp(stream->raster_column, row_id_column) == 0) {
    stream->tiles.current_raster_id = row_id;
  }
  char *last = column_names[column_count - 1];
  if (row_id == -1 && strcasecmp(last, row_id_column) != 0)
    std::snprintf(last, DB_COLUMN_NAME_SIZE, "%s", row_id_column);
  // Row locking that is switched on is made ready for the registration;
  // switched off, there is nothing to make ready.
  if (registration->reg_id != 0 && stream->row_locks.on) {
    if (int32_t status =
            DB_row_lock_init(stream, registration, 0, DB_STREAM_MODE_UPDATE, kRowIdBatch, 0);
        status != 0) {
      return status;
    }
  }
  if (!stream->blobs.described) {
    if (int32_t status = db_table_describe_by_column_names(
            stream, &stream->blobs, stream->layer_owner, stream->layer_table, column_count, names);
        status != 0) {
      return status;
    }
  }
  if (stream->sdo.on) {
    if (int32_t status = db_sqltype_set_annocad_info(stream, column_names, column_count);
        status != 0) {
      return status;
    }
  }
  char target[DB_QUALIFIED_NAME_SIZE] = {};
  DB_table_make_name(stream->layer_owner, stream->layer_table, target);
  if (int32_t status = keep_where(stream, target, row_id_column, row_id, column_count);
      status != 0) {
    return status;
  }
  stream->row_values.column_count = column_count;
  db_stream_update_release(stream);
  stream->row_values.columns = nullptr;
  return 0;
}

// Creation, operation end and release of a stream, and its settings.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/stream/stream_parts.h"
#include "core/value_conversions.h"

namespace
{

// The stream's statements by role, each initialised at creation.
std::array<DB_SDA *, 18> role_statements(DB_STREAM *s)
{
  return {&s->feature,
          &s->business_row,
          &s->delete_rows,
          &s->spatial_index_write,
          &s->spatial_index_delete,
          &s->attribute,
          &s->attribute2,
          &s->describe,
          &s->points_only,
          &s->raster_tile,
          &s->pixel_data,
          &s->conflict_tile,
          &s->raster_id,
          &s->band,
          &s->row_lock,
          &s->row_lookup,
          &s->delete_table.statement,
          &s->insert};
}

void reset_extent_xy(DB_STREAM_EXTENT &extent)
{
  extent.xmin = extent.ymin = DB_EXTENT_XY_START;
  extent.xmax = extent.ymax = 0;
}

void free_long_fetches(DB_STREAM *stream)
{
  for (int32_t i = 0; i < stream->long_fetch_count; ++i) {
    DB_LONG_FETCH &fetch = stream->long_fetches[i];
    std::free(fetch.buffer);
    if (fetch.prepared)
      db_sda_free(&fetch.statement);
  }
  std::free(stream->long_fetches);
  stream->long_fetches = nullptr;
  stream->long_fetch_count = 0;
}

void free_raster_state(DB_STREAM *stream)
{
  for (DB_SDA *statement : {&stream->raster_tile, &stream->raster_id, &stream->conflict_tile,
                            &stream->pixel_data, &stream->band}) {
    db_sda_free(statement);
  }
  stream->raster_owner[0] = stream->raster_table[0] = stream->raster_column[0] = '\0';
  stream->raster_column_id = 0;
  db_free_integer_bind_array(stream->tiles.id_bind_values, stream->tiles.id_bind_names,
                             stream->tiles.id_bind_count);
  stream->tiles = DB_STREAM_TILES{};
  stream->raster_marker = DB_RASTER_MARKER_NONE;
}

// The delete table statement stays prepared from one operation to the next
// and goes only with the stream.
void free_delete_table(DB_STREAM *stream)
{
  db_held_cursor_close(stream->instance, &stream->delete_table);
  std::free(stream->delete_table.buffer);
  stream->delete_table.buffer = nullptr;
  db_stream_release_part(stream, DB_STREAM_PART_TABLE_DELETE, 1);
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_stream_init(DB_STREAM **out, DB_INSTANCE *instance, const char *default_owner,
                             const char *tag, VL_STREAM_SPEC spec)
{
  auto *stream = static_cast<DB_STREAM *>(std::calloc(1, sizeof(DB_STREAM)));
  *out = stream;
  if (!stream)
    return -12;
  stream->default_owner = default_owner;
  std::snprintf(stream->tag, sizeof stream->tag, "%s", tag ? tag : "");
  stream->query_plan = DB_PLAN_SEPARATE;
  stream->raster_marker = DB_RASTER_MARKER_NONE;
  stream->row_id_position = -1;
  stream->write_statement = &stream->insert;
  reset_extent_xy(stream->extent);
  stream->extent.zm = {DB_EXTENT_ZM_START, DB_EXTENT_ZM_START, -DB_EXTENT_ZM_START,
                       -DB_EXTENT_ZM_START};
  stream->spec = spec;
  if (stream->spec.max_array_size > DB_MAX_ARRAY_SIZE)
    stream->spec.max_array_size = DB_MAX_ARRAY_SIZE;
  for (DB_SDA *statement : role_statements(stream))
    db_sda_init(instance, statement);
  db_LOB_initialize(instance, &stream->feature_lob);
  db_reset_SQLstring_texts(instance);
  stream->instance = instance;
  db_stream_make_parts(stream);
  db_stream_misc_cursors_init(stream);
  return 0;
}

void DB_stream_close(DB_STREAM *stream, int32_t free_all, int32_t free_buffers)
{
  (void)free_buffers; // the fetch buffers it frees belong to the fetch code
  if (!stream)
    return;
  db_stream_release_part(stream, DB_STREAM_PART_ROW_LOCKS, free_all);
  stream->operation = 0;
  stream->operation_mode = DB_STREAM_MODE_NONE;
  stream->invalid_shape_mode = 0;
  db_stream_release_part(stream, DB_STREAM_PART_ROW_WRITE, free_all);
  db_stream_release_part(stream, DB_STREAM_PART_FEATURE_FETCH, free_all);

  for (DB_SDA *statement : {&stream->feature, &stream->business_row, &stream->delete_rows,
                            &stream->feature_lob.statement, &stream->insert, &stream->row_lookup}) {
    db_sda_free(statement);
  }
  db_stream_release_part(stream, DB_STREAM_PART_FEATURE_WRITE, free_all);
  db_stream_release_part(stream, DB_STREAM_PART_UPDATE, free_all);
  stream->row_lookup_prepared = 0;
  db_stream_release_part(stream, DB_STREAM_PART_ATTRIBUTE_ARRAYS, free_all);
  for (DB_SDA *statement :
       {&stream->points_only, &stream->attribute, &stream->attribute2, &stream->describe}) {
    db_sda_free(statement);
  }
  db_stream_release_part(stream, DB_STREAM_PART_QUERY_FETCH, free_all);

  if (int32_t status = db_stream_drain_long_fetches(stream); status != 0) {
    VLS_print_vlmerr(stream->instance->log, 1, "DB_stream_close: VLM Error (%d).\n", status);
  }
  if (stream->spatial_constraints == 0)
    db_BLOBTYPE_free(&stream->blobs);
  free_long_fetches(stream);
  db_LOB_free_bind_arrays(&stream->feature_lob, stream->feature_lob.rows);
  db_LOB_initialize(stream->instance, &stream->feature_lob);

  db_free_queryinfo(stream);
  db_stream_release_part(stream, DB_STREAM_PART_LAYER_QUERY, free_all);
  db_stream_release_part(stream, DB_STREAM_PART_PARAMETERS, free_all);
  db_sda_free(&stream->spatial_index_write);
  db_sda_free(&stream->spatial_index_delete);
  db_stream_release_part(stream, DB_STREAM_PART_SPATIAL_INDEX, free_all);
  db_stream_release_part(stream, DB_STREAM_PART_SEARCH, free_all);
  if (stream->sql) {
    db_release_SQLstring(stream->instance, stream->sql);
    stream->sql = nullptr;
  }
  stream->query_plan = DB_PLAN_SEPARATE;
  stream->describe_entry = nullptr;

  if (free_all) {
    db_BLOBTYPE_free(&stream->blobs);
    free_delete_table(stream);
  }

  stream->spatial_constraints = 0;
  db_stream_release_part(stream, DB_STREAM_PART_FILTERS, free_all);
  // A state update drops its temporary log file through the worker's state
  // filter, which then goes with the operation that borrowed it: it belongs
  // to its caller, which may free it.
  db_stream_release_part(stream, DB_STREAM_PART_STATE_UPDATE, free_all);
  db_stream_release_part(stream, DB_STREAM_PART_STATE_DELETE, free_all);
  // The next operation finds its own layer and brings its own state filter.
  stream->layer = nullptr;
  stream->state_filter = nullptr;
  stream->layer_owner[0] = stream->layer_table[0] = stream->spatial_column[0] = '\0';
  stream->feature_table[0] = '\0';
  db_stream_release_part(stream, DB_STREAM_PART_FEATURE_COLUMNS, free_all);
  stream->shape_selected = stream->direct = stream->extra_join = stream->attribute_query = 0;
  stream->buffered_rows[0] = stream->buffered_rows[1] = 0;
  stream->lineage_bind_requested = 0;

  db_sda_free(&stream->row_lock);
  reset_extent_xy(stream->extent);
  free_raster_state(stream);
  db_reset_SQLstring_texts(stream->instance);
  db_stream_release_part(stream, DB_STREAM_PART_XML_HANDLE, free_all);
  db_stream_misc_cursors_free(stream);
  db_stream_release_part(stream, DB_STREAM_PART_SDO, free_all);
}

void DB_stream_free(DB_STREAM *stream)
{
  DB_stream_close(stream, 1, 1);
}

void DB_stream_forget_state_filter(DB_STREAM *stream, const StateFilter *filter)
{
  if (stream && stream->state_filter == filter)
    stream->state_filter = nullptr;
}

VL_ERROR_CODE DB_stream_set_operation_mode(DB_STREAM *stream, int32_t mode)
{
  if (mode < DB_STREAM_MODE_NONE || mode > DB_STREAM_MODE_QUERY)
    return -66;
  stream->operation_mode = mode;
  return 0;
}

VL_ERROR_CODE DB_stream_set_invalidshape_mode(DB_STREAM *stream, int32_t mode)
{
  stream->invalid_shape_mode = mode;
  return 0;
}

VL_ERROR_CODE DB_stream_set_rastercolumn_id(DB_STREAM *stream, int32_t id)
{
  stream->raster_column_id = id;
  return 0;
}

VL_ERROR_CODE DB_stream_get_rastercolumn_id(const DB_STREAM *stream, int32_t *id)
{
  if (!id)
    return -65;
  *id = stream->raster_column_id;
  return 0;
}

} // extern "C"

void db_stream_destroy(DB_STREAM *stream)
{
  if (!stream)
    return;
  DB_stream_free(stream);
  std::free(stream);
}

void db_stream_misc_cursors_init(DB_STREAM *stream)
{
  for (DB_MISC_CURSOR *cursor : {&stream->misc, &stream->row_envelope}) {
    cursor->active = 0;
    cursor->text = nullptr;
    db_sda_init(stream->instance, &cursor->statement);
  }
  stream->current_shape = nullptr;
}

void db_stream_misc_cursors_free(DB_STREAM *stream)
{
  for (DB_MISC_CURSOR *cursor : {&stream->misc, &stream->row_envelope}) {
    db_sda_free(&cursor->statement);
    std::free(cursor->text);
    cursor->text = nullptr;
    cursor->active = 0;
  }
  stream->current_shape = nullptr;
}

int32_t db_stream_drain_long_fetches(DB_STREAM *stream)
{
  int32_t first_failure = 0;
  char *scratch = nullptr;
  for (int32_t i = 0; i < stream->long_fetch_count; ++i) {
    DB_LONG_FETCH &fetch = stream->long_fetches[i];
    while (fetch.status == 99) {
      if (!scratch && !(scratch = static_cast<char *>(std::malloc(DB_LONG_PIECE_SIZE))))
        return -12;
      int16_t indicator = 0;
      uint16_t return_code = 0;
      uint32_t length = 0;
      int32_t status = db_sda_set_piecewise_info(&fetch.statement, scratch, DB_LONG_PIECE_SIZE,
                                                 &indicator, &length, &return_code);
      if (status == 0)
        status = db_sda_fetch(&fetch.statement, 1);
      fetch.status = status;
      if (status != 0 && status != 99 && status != 1403) {
        if (first_failure == 0)
          first_failure = status;
        break;
      }
    }
  }
  std::free(scratch);
  return first_failure;
}

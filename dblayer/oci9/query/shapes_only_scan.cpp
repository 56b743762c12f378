#include "query/shapes_only_scan.h"

#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/filters/feature_fetch.h"
#include "query/layer_query/layer_query.h"
#include "query/query_fetch.h"
#include "vlm_shape.h"

namespace
{

constexpr int16_t kNull = 1;
constexpr int16_t kValue = 2;

bool plain_names(const VL_LAYERINFO &layer)
{
  return db_is_plain_identifier(layer.owner, sizeof layer.owner) &&
         db_is_plain_identifier(layer.table, sizeof layer.table) &&
         db_is_plain_identifier(layer.spatial_column, sizeof layer.spatial_column);
}

// The business rows whose spatial column is NULL.
int32_t count_null_shapes(DB_STREAM *stream, int32_t *count)
{
  const VL_LAYERINFO &layer = *stream->layer;
  const std::string sql = std::string("SELECT COUNT(*) FROM ") + layer.owner + "." + layer.table +
                          " WHERE " + layer.spatial_column + " IS NULL";
  DB_SDA sda;
  db_sda_init(stream->instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status =
        db_sda_define_by_pos(&sda, 1, count, sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status != 0)
    db_stream_err(stream, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  return status == 0 ? 0 : -51;
}

} // namespace

bool db_shapes_only_scan_applies(const DB_STREAM *stream, int32_t log_descriptor)
{
  const DB_LAYER_QUERY *query = stream->layer_query;
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  const VL_LAYERINFO *layer = stream->layer;
  if (!query || !fetch || !layer || !query->shapes_only || layer->eflags < 0)
    return false;
  const int32_t kind = db_layer_storage_kind_of(layer->eflags);
  if (kind != DB_LAYER_STORAGE_BINARY && kind != DB_LAYER_STORAGE_BLOB &&
      kind != DB_LAYER_STORAGE_WKB) {
    return false;
  }
  const char *by = stream->query_info ? stream->query_info->by_clause : nullptr;
  return stream->shape_selected && stream->query_plan == DB_PLAN_JFA && query->feature_join_done &&
         !query->hidden_shape && fetch->shape_position == 0 && fetch->visible == 1 &&
         fetch->attribute_columns == 1 && fetch->raster_position < 0 && log_descriptor <= 0 &&
         !stream->auto_log.on && !stream->row_locks.on && stream->parameter_count == 0 &&
         !(by && by[0]) && plain_names(*layer);
}

int32_t db_start_shapes_only_scan(DB_STREAM *stream, VL_SHAPE *shape)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  fetch->features_only = 1;
  fetch->shape_record = shape;
  db_set_query_plan(stream);
  // The rows come from the feature query: the set-up's statement is not
  // run.
  db_sda_free(&stream->attribute);
  db_sda_init(stream->instance, &stream->attribute);
  if (int32_t status = db_init_feature_array_by_storage_kind(stream); status != 0)
    return status;
  stream->feature_fetch->shape_only = true;
  db_restart_shapes_only_scan(stream);
  return 0;
}

void db_restart_shapes_only_scan(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  fetch->null_shapes_counted = fetch->null_shapes_left = 0;
  if (DB_FEATURE_FETCH *f = stream->feature_fetch) {
    // Prepared again at the next fetch.
    db_sda_free(&f->statement);
    db_sda_init(stream->instance, &f->statement);
    f->rows_in_batch = f->rows_left = f->rows_fetched = f->end_marker = 0;
    f->needs_define = 1;
  }
}

int32_t db_fetch_shapes_only_row(DB_STREAM *stream, void *const *values, int16_t *indicators,
                                 int16_t *shape_indicator, int32_t *row_id)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!fetch->null_shapes_counted) {
    int32_t fid = 0;
    int16_t indicator = 0;
    const int32_t status = db_fetch_features_only(stream, &fid, &indicator, nullptr);
    if (status == 0) {
      auto *target = fetch->shape_record ? fetch->shape_record : static_cast<VL_SHAPE *>(values[0]);
      if (int32_t delivered = db_deliver_fetched_shape(stream, target); delivered != 0)
        return delivered;
      indicators[0] = *shape_indicator = kValue;
      *row_id = fid;
      return 0;
    }
    if (status != -4)
      return status;
    int32_t nulls = 0;
    if (!stream->spatial_constraints) {
      if (int32_t counted = count_null_shapes(stream, &nulls); counted != 0)
        return counted;
    }
    fetch->null_shapes_counted = 1;
    fetch->null_shapes_left = nulls;
  }
  if (fetch->null_shapes_left < 1)
    return -4;
  --fetch->null_shapes_left;
  indicators[0] = *shape_indicator = kNull;
  *row_id = -1;
  return 0;
}

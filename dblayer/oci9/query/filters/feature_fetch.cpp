#include "query/filters/feature_fetch.h"

#include <algorithm>
#include <cstring>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/sdo/sdo_companion_read.h"
#include "layers/sdo/sdo_feature_read.h"
#include "layers/sdo/sdo_query_defines.h"
#include "layers/sdo/sdo_stream_section.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/query_fetch.h"
#include "vlm_compressed_feature.h"

int32_t db_init_feature_array_by_storage_kind(DB_STREAM *stream)
{
  if (!stream->layer)
    return -20;
  switch (db_layer_storage_kind_of(stream->layer->eflags)) {
  case DB_LAYER_STORAGE_BINARY:
  case DB_LAYER_STORAGE_WKB:
  case DB_LAYER_STORAGE_BLOB:
    return db_init_feature_array(stream, 0);
  case DB_LAYER_STORAGE_SDO:
  case DB_LAYER_STORAGE_TOPOLOGY:
    return 0;
  default:
    VLS_print_vlmerr(stream->instance->log, 0, "Invalid layer storage type.\n");
    return DB_LAYER_STORAGE_INVALID;
  }
}

bool db_query_reads_sdo_shapes(const DB_STREAM *stream)
{
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!stream->shape_selected || !fetch || fetch->shape_position < 0 || !stream->layer)
    return false;
  const int32_t kind = db_layer_storage_kind_of(stream->layer->eflags);
  return kind == DB_LAYER_STORAGE_SDO || kind == DB_LAYER_STORAGE_TOPOLOGY;
}

int32_t db_define_sdo_shapes(DB_STREAM *stream, DB_SDA *statement, int32_t position, int32_t *rows)
{
  if (int32_t status = db_sqltype_allocate_define_buffers(stream); status != 0)
    return status;
  if (int32_t status = db_sqltype_define_columns(stream, statement, position); status != 0)
    return status;
  const DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  *rows = std::min(*rows, static_cast<int32_t>(section->objects.size()));
  return 0;
}

int32_t db_fetch_sdo_shape(DB_STREAM *stream, int32_t row, VL_SHAPE *target, int16_t *indicator)
{
  constexpr int16_t kNoShape = 1, kShape = 2;
  if (int32_t status = db_sqltype_get_feature(stream, row); status != 0)
    return status;
  const DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (section->null_shape || !section->feature) {
    *indicator = kNoShape;
    return 0;
  }
  *indicator = kShape;
  if (int32_t status = db_sqltype_merge_cad_value(stream, row, section->feature); status != 0)
    return status;
  if (int32_t status = db_deliver_shape(stream, *section->feature, target); status != 0)
    return status;
  db_sqltype_copy_anno_text(stream, row, target);
  return 0;
}

int32_t db_fetch_feature_row(DB_STREAM *stream, int16_t *state)
{
  DB_FEATURE_FETCH *fetch = db_feature_fetch(stream);
  if (!fetch)
    return -66;
  if (stream->query_plan == DB_PLAN_SEPARATE && fetch->rows_left == 0) {
    if (fetch->end_marker == 1403) {
      fetch->end_marker = 0;
      return -4;
    }
    if (int32_t status = db_array_fetch_features(stream); status != 0) {
      *state = 1;
      return status == 1403 ? -4 : status;
    }
  }
  if (int32_t status = db_copy_feature_row(stream, -1); status != 0)
    return status;
  const int32_t row = fetch->rows_in_batch - fetch->rows_left - 1;
  const bool row_in_arrays =
      row >= 0 && row < static_cast<int32_t>(fetch->points_indicators.size());
  *state = row_in_arrays && fetch->points_indicators[row] == -1 ? 1 : 2;
  return 0;
}

int32_t db_fetch_stream_feature(DB_STREAM *stream, int16_t *state)
{
  if (!stream->layer)
    return -20;
  int32_t kind = 0;
  if (int32_t status =
          db_layer_get_storage_type(stream->instance, stream, stream->layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  if (kind == DB_LAYER_STORAGE_INVALID)
    return DB_LAYER_STORAGE_INVALID;
  return db_fetch_feature_row(stream, state);
}

int32_t db_copy_joined_feature(DB_STREAM *stream, int32_t row, int32_t rows, int16_t *state)
{
  DB_FEATURE_FETCH *fetch = db_feature_fetch(stream);
  if (!fetch || row < 0 || row >= rows || row >= static_cast<int32_t>(fetch->fids.size()))
    return -66;
  // The query's array is the batch: the copy takes its rows in order, so a
  // value longer than its slice is read again by its ROWID.
  fetch->rows_in_batch = rows;
  fetch->rows_left = rows - row;
  fetch->business_row = row;
  if (int32_t status = db_copy_feature_row(stream, -1); status != 0)
    return status;
  *state = fetch->fid_indicators[row] == -1 || fetch->points_indicators[row] == -1 ? 1 : 2;
  return 0;
}

int32_t db_deliver_fetched_shape(DB_STREAM *stream, VL_SHAPE *target)
{
  DB_FEATURE_FETCH *fetch = db_feature_fetch(stream);
  if (!fetch)
    return -66;
  return db_deliver_shape(stream, fetch->shape, target);
}

int32_t db_deliver_shape(DB_STREAM *stream, const VL_SHAPE &shape, VL_SHAPE *target)
{
  if (!target)
    return -66;
  const int32_t size = VLS_get_compressed_buffer_size(&shape);
  if (size > 0) {
    if (VLS_comp_feature_alloc_by_size(target, stream->layer->eflags, size) != 0)
      return -12;
    std::memcpy(target->compressed, shape.compressed, static_cast<size_t>(size));
  } else if (target->compressed_capacity >= VLS_COMP_HEADER_SIZE) {
    std::memset(target->compressed, 0, VLS_COMP_HEADER_SIZE);
  }
  target->geometry.reserved[1] = shape.geometry.reserved[1];
  target->geometry.numPoints = shape.geometry.numPoints;
  target->geometry.kind = shape.geometry.kind;
  // The caller's record carries an annotation when its layer has them: the
  // row's text, or none.
  if (target->anno) {
    char *text = target->anno->text;
    const size_t length = shape.anno ? strnlen(shape.anno->text, sizeof target->anno->text - 1) : 0;
    std::memcpy(text, shape.anno ? shape.anno->text : "", length);
    text[length] = '\0';
  }
  return 0;
}

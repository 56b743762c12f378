// One row buffered into a stream's insert arrays, and the rules that
// execute the arrays.
#include <cstring>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "layers/sdo_feature_buffers.h"
#include "rows/inserts/insert_array.h"
#include "rows/values/row_values.h"
#include "runtime/transaction.h"
#include "vlm_row.h"
#include "vlm_shape.h"

namespace
{

// A float cut toward zero; 0 for one no 32-bit id can hold.
int32_t truncated(double value)
{
  return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int32_t>(value) : 0;
}

// The shape goes to the layer's feature buffers, which give its id.
int32_t buffer_shape(DB_STREAM *stream, VL_SHAPE *shape, int32_t *feature_id)
{
  stream->sdo.current_shape = shape;
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(
          stream->instance, stream, stream->layer ? stream->layer->layer_id : 0, &kind);
      status != 0) {
    return status;
  }
  stream->layer_storage_kind = kind;
  switch (kind) {
  case DB_LAYER_STORAGE_BINARY:
  case DB_LAYER_STORAGE_WKB:
  case DB_LAYER_STORAGE_SQL_TYPE:
  case DB_LAYER_STORAGE_BLOB:
    return db_buffer_feature(stream, feature_id);
  case DB_LAYER_STORAGE_SDO:
    return db_sqltype_buffer_feature_row(stream, stream->insert_array.rows_buffered);
  default:
    return -196;
  }
}

} // namespace

int32_t db_row_id_of_row(const DB_STREAM *stream, const int16_t *indicators, void *const *values)
{
  const int32_t k = stream->row_values.row_id_column;
  if (k < 0 || indicators[k] == VL_IND_NULL)
    return 0;
  const void *value = values[k];
  switch (stream->row_values.columns[k].vlm_type) {
  case VL_INT16_TYPE:
    return *static_cast<const int16_t *>(value);
  case VL_INT32_TYPE:
    return *static_cast<const int32_t *>(value);
  case VL_FLOAT32_TYPE:
    return truncated(*static_cast<const float *>(value));
  case VL_FLOAT64_TYPE:
    return truncated(*static_cast<const double *>(value));
  default:
    return 0;
  }
}

int32_t db_buffer_insert_row(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                             int32_t *feature_id)
{
  *feature_id = 0;
  const int32_t shape = stream->row_values.shape_column;
  if (shape >= 0 && indicators[shape] != VL_IND_NULL) {
    if (int32_t status = buffer_shape(stream, static_cast<VL_SHAPE *>(values[shape]), feature_id);
        status != 0) {
      return status;
    }
  }
  return db_buffer_attributes(stream, indicators, values, *feature_id);
}

int32_t db_buffer_attributes(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                             int32_t feature_id)
{
  DB_INSERT_ARRAY &array = stream->insert_array;
  DB_INSTANCE *instance = stream->instance;
  if (array.executed && array.rows_buffered > 0) {
    if (int32_t status = db_execute_attributes(stream); status != 0)
      return status;
    if (db_auto_commit_buffers(instance) == 1) {
      if (int32_t status = db_commit_insert_array(stream); status != 0)
        return status;
    }
    array.executed = 0;
  }
  if (int32_t status = db_buffer_row_values(stream, indicators, values, feature_id); status != 0)
    return status;
  if (array.rows_buffered >= array.capacity) {
    int32_t status = db_execute_all_buffers(stream);
    if (status == 0 && db_auto_commit_buffers(instance) == 1)
      status = db_commit_insert_array(stream);
    return status;
  }
  if (db_auto_commit_buffers(instance) == 1) {
    int32_t status = db_execute_all_buffers(stream);
    if (status == 0)
      status = db_commit_insert_array(stream);
    return status;
  }
  return 0;
}

int32_t db_buffer_row_values(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                             int32_t feature_id)
{
  DB_INSERT_ARRAY &array = stream->insert_array;
  DB_ROW_VALUES &rv = stream->row_values;
  const int32_t row = array.rows_buffered;
  if (int32_t status = S_copy_row_data(stream, indicators, values, 1); status != 0)
    return status;
  for (int16_t k = 0; k < rv.column_count; ++k) {
    auto *element = static_cast<unsigned char *>(rv.slots[k]);
    const bool shape_value =
        rv.columns[k].vlm_type == VL_SHAPE_TYPE && indicators[k] != VL_IND_NULL;
    if (shape_value && stream->sdo.on) {
      ++array.sdo_rows_buffered;
      ++array.sdo_rows_since_commit;
      continue;
    }
    if (shape_value)
      std::memcpy(element, &feature_id, sizeof feature_id);
    rv.slots[k] = element + array.element_sizes[k];
  }
  array.feature_ids[row] = feature_id;
  array.row_ids[row] = db_row_id_of_row(stream, indicators, values);
  ++array.rows_buffered;
  ++array.rows_since_commit;
  return 0;
}

// The second preparation call of a stream's insert: the value slots of the
// columns, laid out for one row at a time or for array inserts, and their
// binds.
#include <vector>

#include "core/cache/buffer_pool_heads.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "query/sdo_stream_columns.h"
#include "rows/inserts/insert_array.h"
#include "rows/inserts/insert_prepare.h"
#include "rows/raster_tiles/raster_tiles.h"
#include "rows/state_updates/column_kinds.h"
#include "rows/values/row_values.h"
#include "vlm_dbinserts.h"
#include "vlm_row.h"
#include "xml/xml_documents.h"

namespace
{

// An array element of a shape holds its feature id.
constexpr int32_t kShapeElementBytes = 4;

int16_t shape_column_of(const DB_STREAM *stream, int16_t count, const VL_COLUMN_DEF *columns)
{
  if (stream->spatial_column[0] == '\0')
    return -1;
  for (int16_t k = 0; k < count; ++k) {
    if (columns[k].vlm_type == VL_SHAPE_TYPE)
      return k;
  }
  return -1;
}

bool sdo_storage(const DB_STREAM *stream)
{
  return stream->layer_storage_kind == DB_LAYER_STORAGE_SDO;
}

int32_t init_one_row(DB_STREAM *stream)
{
  if (stream->row_values.shape_column >= 0) {
    const int32_t status = sdo_storage(stream) ? db_sqltype_alloc_insert_feature_array(stream)
                                               : db_init_insert_feature(stream);
    if (status != 0)
      return status;
  }
  if (stream->raster_column[0] != '\0') {
    if (int32_t status = db_init_insert_raster(stream); status != 0)
      return status;
  }
  return db_bind_insert_columns(stream);
}

int32_t init_arrays(DB_STREAM *stream, int16_t count, const VL_COLUMN_DEF *columns)
{
  if (stream->row_values.shape_column >= 0) {
    if (!sdo_storage(stream)) {
      if (int32_t status = db_init_insert_feature(stream); status != 0)
        return status;
    }
    const int32_t status = sdo_storage(stream) ? db_sqltype_alloc_insert_feature_array(stream)
                                               : db_allocate_insert_feature_array(stream);
    if (status != 0)
      return status;
  }
  std::vector<int32_t> sizes(static_cast<size_t>(count));
  int32_t row_bytes = 0;
  for (int16_t k = 0; k < count; ++k) {
    sizes[k] = db_value_slot_size(&columns[k], 0);
    row_bytes += columns[k].vlm_type == VL_SHAPE_TYPE ? kShapeElementBytes : sizes[k];
  }
  return S_allocate_insert_array(stream, sizes.data(), columns, row_bytes);
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_init_array_insert(DB_STREAM *stream, int16_t column_count,
                                                     const VL_COLUMN_DEF *columns, int32_t buffered)
{
  if (!stream)
    return -66;
  DB_INSTANCE *instance = stream->instance;
  if (int32_t status = db_buffer_attr_initialize(instance, stream); status != 0)
    return status;
  DB_INSERT_STATE &inserts = stream->inserts;
  if (inserts.buffers_made)
    return 0;
  if (!stream->blobs.described || !columns || column_count != inserts.column_count)
    return -66;

  bool one_row = !buffered || stream->companions.on;
  bool xml = false;
  for (int16_t k = 0; k < column_count; ++k) {
    const int32_t type = columns[k].vlm_type;
    if (type < VL_INT16_TYPE || type > VL_NCLOB_TYPE) {
      VLS_print_vlmerr(instance->log, 0, "DB_init_array_insert::Invalid column data type (%d)\n",
                       type);
      return -114;
    }
    if (db_is_lob_column_type(type))
      inserts.has_lob = 1;
    xml = xml || type == VL_XML_TYPE;
    one_row = one_row || db_is_lob_column_type(type) || type == VL_RASTER_TYPE || xml;
  }
  if (stream->companions.on)
    inserts.has_lob = 1;

  if (int32_t status = db_row_values_allocate(stream, columns, column_count, one_row ? 1 : 0);
      status != 0) {
    return status;
  }
  stream->row_values.shape_column = shape_column_of(stream, column_count, columns);
  const int32_t status =
      one_row ? init_one_row(stream) : init_arrays(stream, column_count, columns);
  if (status != 0)
    return status;
  if (xml) {
    if (int32_t xml_status = db_xml_insert_init(stream, buffered); xml_status != 0)
      return xml_status;
  }
  inserts.buffers_made = 1;
  return 0;
}

// Rows of a stream's attribute query handed out one at a time from the
// fetched arrays, converted into the caller's values; large values read in
// pieces.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "layers/sdo/sdo_feature_read.h"
#include "layers/sdo/sdo_stream_section.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/blob_cursors/blob_cursors.h"
#include "query/filters/feature_fetch.h"
#include "query/layer_query/layer_query.h"
#include "query/query_execution.h"
#include "query/query_fetch.h"
#include "query/rasters/band_query.h"
#include "query/search/search_run.h"
#include "query/shapes_only_scan.h"
#include "versions/row_locks.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "xml/reads/document_reader.h"

namespace
{

constexpr int16_t kNull = 1;
constexpr int16_t kValue = 2;

// Moves to the next row, fetching the next array when the current one is
// used up. 0, -4 at the end, -42, -51.
int32_t next_row(DB_STREAM *stream, DB_QUERY_FETCH *fetch)
{
  if (fetch->execute_pending || fetch->next >= fetch->rows_in_array) {
    if (!fetch->execute_pending && (fetch->end_reached || !stream->attribute.stmt))
      return -4;
    if (int32_t status = db_array_fetch_attrs(stream); status != 0)
      return status == 1403 ? -4 : status;
  }
  const int32_t row = db_GetAttrRowPosition(stream);
  if (row < 0)
    return row;
  fetch->current = row;
  return 0;
}

void log_int64_overflow(DB_STREAM *stream, const VL_COLUMN_DEF &column)
{
  VLS_print_vlmerr(stream->instance->log, 0,
                   "Numeric overflow converting VL_INT64_TYPE column %s.%s.%s.\n",
                   stream->layer_owner, stream->layer_table, column.column_name);
}

// The blob cursor that reads the rest of the current row's LONG RAW value
// in column i when the fetch cut it at its first piece; null otherwise.
BlobCursor *long_value_cursor(DB_STREAM *stream, const DB_QUERY_FETCH *fetch, int16_t i)
{
  constexpr uint16_t kTruncated = 1406;
  if (!stream->layer_query || !fetch->return_codes[i] ||
      fetch->return_codes[i][fetch->current] != kTruncated) {
    return nullptr;
  }
  return db_blob_cursor_of_column(stream->layer_query->blobs, i);
}

// The current row's element of column i as a bind of the blob cursor.
DB_BLOB_IDENTITY identity_of(const DB_QUERY_FETCH *fetch, int32_t i)
{
  if (i < 0 || i >= fetch->attribute_columns)
    return {nullptr, 0, 0};
  const int32_t size = fetch->fetch_sizes[i];
  return {static_cast<const uint8_t *>(fetch->values[i]) + int64_t{fetch->current} * size, size,
          static_cast<uint16_t>(fetch->fetch_types[i])};
}

// The whole value of the current row through its blob cursor, read once a
// row.
int32_t read_long_value(DB_STREAM *stream, const DB_QUERY_FETCH *fetch, BlobCursor &cursor)
{
  const int64_t row = db_query_fetch_row_number(fetch);
  if (cursor.value_row == row)
    return 0;
  const DB_BLOB_IDENTITY identity =
      identity_of(fetch, cursor.versioned ? cursor.row_id_position : cursor.identity_position);
  const DB_BLOB_IDENTITY state = identity_of(fetch, cursor.state_position);
  if (!identity.value || (cursor.versioned && !state.value))
    return -66;
  if (int32_t status = db_blob_cursor_read(stream, cursor, identity, state); status != 0)
    return status;
  cursor.value_row = row;
  return 0;
}

// Copies the current row's value of column i into value.
int32_t deliver(DB_STREAM *stream, DB_QUERY_FETCH *fetch, int16_t i, void *value)
{
  const VL_COLUMN_DEF &column = fetch->columns[i];
  const int32_t type = fetch->fetch_types[i];
  const int32_t size = fetch->fetch_sizes[i];
  const int32_t row = fetch->current;
  const auto *element = fetch->values[i]
                            ? static_cast<const uint8_t *>(fetch->values[i]) + int64_t{row} * size
                            : nullptr;
  fetch->lob_offsets[i] = 0;
  switch (type) {
  case SQLT_INT:
    if (column.vlm_type == VL_RASTER_TYPE) {
      int32_t raster_id = 0;
      std::memcpy(&raster_id, element, sizeof raster_id);
      return db_row_raster_bands(stream, raster_id, static_cast<VL_ROW_RASTER *>(value));
    }
    if (column.vlm_type == VL_XML_TYPE) {
      int32_t doc_id = 0;
      std::memcpy(&doc_id, element, sizeof doc_id);
      return db_extract_xml_column(stream, i, doc_id, static_cast<VL_XMLDOC *>(value));
    }
    std::memcpy(value, element, static_cast<size_t>(size));
    return 0;
  case SQLT_FLT:
    std::memcpy(value, element, static_cast<size_t>(size));
    return 0;
  case SQLT_STR: {
    // Up to the terminator, which the row storage keeps: one byte, two for
    // UTF-16.
    const size_t unit = column.vlm_type == VL_NSTRING_TYPE ? 2 : 1;
    size_t length = 0;
    while (length + unit < static_cast<size_t>(size) &&
           (element[length] != 0 || (unit == 2 && element[length + 1] != 0))) {
      length += unit;
    }
    std::memcpy(value, element, length);
    std::memset(static_cast<uint8_t *>(value) + length, 0, unit);
    return 0;
  }
  case SQLT_VNU: {
    if (column.vlm_type != VL_INT64_TYPE) {
      std::memcpy(value, element, static_cast<size_t>(size));
      return 0;
    }
    // A value outside the 64-bit range is refused, never handed out as 0.
    int64_t number = 0;
    if (!db_varnumber_to_int64(element, &number)) {
      log_int64_overflow(stream, column);
      return -55;
    }
    std::memcpy(value, &number, sizeof number);
    return 0;
  }
  case SQLT_DAT:
    db_dbms_to_vlm_date(element, static_cast<struct tm *>(value));
    return 0;
  case SQLT_LBI: {
    auto *blob = static_cast<VL_BLOB_INFO *>(value);
    if (long_value_cursor(stream, fetch, i)) {
      blob->blob_length = -1; // longer than its first piece: read by segments
      return 0;
    }
    const int64_t whole = db_long_value_length(fetch, i);
    if (whole > DB_LONG_PIECE_SIZE) {
      blob->blob_length = -1; // read in pieces: handed out by segments
      return 0;
    }
    const auto length = static_cast<int32_t>(whole);
    if (blob->blob_buffer)
      std::memcpy(blob->blob_buffer, element, static_cast<size_t>(length));
    blob->blob_length = length;
    fetch->lob_offsets[i] = length;
    return 0;
  }
  case SQLT_BLOB:
  case SQLT_CLOB:
    static_cast<VL_BLOB_INFO *>(value)->blob_length = -1;
    return 0;
  default:
    VLS_print_vlmerr(stream->instance->log, 0,
                     "db_fetch_attr_row() Error in converting Oracle type = %d\n", type);
    return -55;
  }
}

int32_t fetch_attr_row(DB_STREAM *stream, DB_QUERY_FETCH *fetch, void *const *values,
                       int16_t *indicators)
{
  if (int32_t status = next_row(stream, fetch); status != 0)
    return status;
  // An Oracle Spatial geometry is no attribute value: its shape is read
  // from the row's object into the shape record.
  const int16_t sdo_shape = db_query_reads_sdo_shapes(stream) ? fetch->shape_position : -1;
  for (int16_t i = 0; i < fetch->visible; ++i) {
    if (i == sdo_shape) {
      indicators[i] = kValue;
      continue;
    }
    const bool null = fetch->indicators[i][fetch->current] == -1;
    indicators[i] = null ? kNull : kValue;
    if (null)
      continue;
    if (int32_t status = deliver(stream, fetch, i, values[i]); status != 0)
      return status;
  }
  return 0;
}

int32_t current_row_id(const DB_STREAM *stream, const DB_QUERY_FETCH *fetch)
{
  const int32_t position = stream->row_id_position;
  if (position < 0 || position >= fetch->count || fetch->fetch_types[position] != SQLT_INT ||
      fetch->fetch_sizes[position] != sizeof(int32_t) ||
      fetch->indicators[position][fetch->current] == -1) {
    return -1;
  }
  int32_t id;
  std::memcpy(&id,
              static_cast<const uint8_t *>(fetch->values[position]) +
                  int64_t{fetch->current} * sizeof(int32_t),
              sizeof id);
  return id;
}

int32_t lob_segment(DB_STREAM *stream, DB_QUERY_FETCH *fetch, int16_t column, int32_t piece_size,
                    int32_t *length, void *buffer)
{
  DB_SDA *sda = &stream->attribute;
  int32_t &offset = fetch->lob_offsets[column];
  uint32_t amount = static_cast<uint32_t>(piece_size);
  const int32_t type = fetch->columns[column].vlm_type;
  // CLOB amounts count UTF-16 units.
  const bool units = type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE;
  if (units)
    amount /= 2;
  const int32_t status = db_sda_LOB_read(sda, fetch->locators[column][fetch->current], buffer,
                                         static_cast<uint32_t>(piece_size),
                                         static_cast<uint32_t>(offset) + 1, &amount, type);
  if (status != 0 && status != 99) {
    std::memset(buffer, 0, static_cast<size_t>(piece_size)); // nothing of a failed read stays
    const DB_ORA_ERROR error = db_sda_oci_error(sda);
    VLS_print_vlmerr(stream->instance->log, 0, "db_stream_get_LOB_segment::OCILobRead error (%d)\n",
                     error.code);
    db_stream_err(stream, error);
    return -51;
  }
  const int32_t bytes = static_cast<int32_t>(units ? amount * 2 : amount);
  *length = bytes;
  offset = bytes < piece_size ? 0 : offset + static_cast<int32_t>(amount);
  return 0;
}

// The row's shape into the caller's shape record: from the feature
// columns the feature-join plan fetched beside the attributes, or from the
// geometry object fetched in an Oracle Spatial layer's row. Outside
// searches every other plan that selects shapes is one of a storage kind
// no fetch reads (-196, logged). A null shape column gives no shape; a row
// whose shape id joined no feature is skipped (*accepted 0).
int32_t fetch_shape(DB_STREAM *stream, const DB_QUERY_FETCH *fetch, void *const *values,
                    int16_t *shape_indicator, bool *accepted)
{
  *accepted = true;
  if (fetch->indicators[fetch->shape_position][fetch->current] == -1) {
    *shape_indicator = kNull;
    return 0;
  }
  auto *target = fetch->shape_record ? fetch->shape_record
                                     : static_cast<VL_SHAPE *>(values[fetch->shape_position]);
  if (db_query_reads_sdo_shapes(stream))
    return db_fetch_sdo_shape(stream, fetch->current, target, shape_indicator);
  if (stream->query_plan != DB_PLAN_JFA) {
    VLS_print_vlmerr(stream->instance->log, 0, "Invalid layer storage type.\n");
    return DB_LAYER_STORAGE_INVALID;
  }
  if (int32_t status =
          db_copy_joined_feature(stream, fetch->current, fetch->rows_in_array, shape_indicator);
      status != 0) {
    return status;
  }
  if (*shape_indicator == kNull) {
    *accepted = false;
    return 0;
  }
  return db_deliver_fetched_shape(stream, target);
}

// The shape of the current row that the caller did not select: the
// feature join's columns, or an Oracle Spatial row's geometry read into
// the stream's SDO section.
int32_t read_hidden_shape(DB_STREAM *stream, const DB_QUERY_FETCH *fetch, int16_t *shape_indicator)
{
  if (!db_query_reads_sdo_shapes(stream))
    return db_copy_joined_feature(stream, fetch->current, fetch->rows_in_array, shape_indicator);
  if (int32_t status = db_sqltype_get_feature(stream, fetch->current); status != 0)
    return status;
  const DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  *shape_indicator = section->null_shape || !section->feature ? kNull : kValue;
  return 0;
}

// Locks or unlocks the fetched row as the stream's row-locking mode asks.
int32_t lock_fetched_row(DB_STREAM *stream, int32_t row_id)
{
  constexpr int32_t kLockFetched = 0x01;
  constexpr int32_t kUnlockFetched = 0x08;
  const DB_ROW_LOCK_STATE &locks = stream->row_locks;
  if (!locks.initialised || stream->row_id_position < 0 || row_id < 1)
    return 0;
  const StateFilter *filter = stream->state_filter;
  const int32_t state_id = filter ? filter->state_id : -1;
  const char *lineage = filter ? filter->lineage_list : nullptr;
  int32_t failing = 0;
  if (locks.mode & kLockFetched)
    return DB_row_lock_add(stream, 1, &row_id, state_id, lineage, &failing);
  if (locks.mode & kUnlockFetched)
    return DB_row_lock_remove_by_ids(stream, 1, &row_id, state_id, lineage, &failing);
  return 0;
}

} // namespace

int32_t db_fetch_attr_row(DB_STREAM *stream, void *const *values, int16_t *indicators)
{
  return fetch_attr_row(stream, stream->query_fetch, values, indicators);
}

extern "C" VL_ERROR_CODE DB_stream_fetch_row(DB_STREAM *stream, int32_t log, void *const *values,
                                             int16_t *indicators, int16_t *shape_indicator,
                                             int32_t *row_id)
{
  *row_id = -1;
  db_clear_vlm_error(stream->instance);
  DB_stream_clear_xerr(stream);
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (fetch && fetch->features_only && !db_stream_searches(stream))
    return db_fetch_shapes_only_row(stream, values, indicators, shape_indicator, row_id);
  if (db_stream_searches(stream)) {
    if (int32_t status = db_fetch_search_row(stream, values, indicators, shape_indicator);
        status != 0) {
      return status;
    }
  } else {
    if (!fetch || !fetch->executed || fetch->count == 0)
      return -4;
    for (bool accepted = false; !accepted;) {
      if (int32_t status = fetch_attr_row(stream, fetch, values, indicators); status != 0)
        return status;
      accepted = true;
      if (stream->layer_query && stream->layer_query->hidden_shape) {
        // The shape the filters test, joined behind the caller's columns.
        if (int32_t status = read_hidden_shape(stream, fetch, shape_indicator); status != 0)
          return status;
      } else if (fetch->shape_position >= 0 && stream->shape_selected) {
        if (int32_t status = fetch_shape(stream, fetch, values, shape_indicator, &accepted);
            status != 0) {
          return status;
        }
        if (db_query_reads_sdo_shapes(stream) && fetch->shape_position < fetch->visible)
          indicators[fetch->shape_position] = *shape_indicator == kNull ? kNull : kValue;
      }
      if (accepted && stream->spatial_constraints) {
        const int32_t status = db_get_non_search_feature(stream, *shape_indicator);
        if (status != 0 && status != -1)
          return status;
        accepted = status == 0;
      }
    }
  }
  *row_id = current_row_id(stream, fetch);
  if (log && stream->auto_log.on && stream->auto_log.descriptor > 0 && *row_id > 0) {
    if (int32_t status =
            DB_log_add_id_list(stream->instance, stream->auto_log.descriptor, row_id, 1);
        status != 0) {
      return status;
    }
  }
  return lock_fetched_row(stream, *row_id);
}

extern "C" VL_ERROR_CODE DB_stream_get_blob_segment(DB_STREAM *stream, int16_t column,
                                                    int32_t piece_size, int32_t *length,
                                                    void *buffer)
{
  *length = 0;
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!fetch || column < 0 || column >= fetch->count || fetch->current < 0 || piece_size <= 0)
    return -66;
  const int32_t type = fetch->fetch_types[column];
  if (type == SQLT_BLOB || type == SQLT_CLOB)
    return lob_segment(stream, fetch, column, piece_size, length, buffer);
  if (type != SQLT_LBI)
    return -66;
  // A LONG RAW value: its fetched bytes, or the whole value its blob cursor
  // reads, from where the last piece ended.
  const int32_t size = fetch->fetch_sizes[column];
  const uint8_t *value =
      static_cast<const uint8_t *>(fetch->values[column]) + int64_t{fetch->current} * size;
  int64_t value_length = db_long_value_length(fetch, column);
  if (BlobCursor *cursor = long_value_cursor(stream, fetch, column)) {
    if (int32_t status = read_long_value(stream, fetch, *cursor); status != 0)
      return status;
    value = cursor->value.data();
    value_length = static_cast<int64_t>(cursor->value.size());
  }
  int32_t &offset = fetch->lob_offsets[column];
  const auto piece = static_cast<int32_t>(
      std::max<int64_t>(0, std::min<int64_t>(piece_size, value_length - offset)));
  std::memcpy(buffer, value + offset, static_cast<size_t>(piece));
  offset += piece;
  *length = piece;
  return 0;
}

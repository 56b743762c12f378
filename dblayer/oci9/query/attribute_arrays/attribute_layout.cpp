// The layout of a query's attribute arrays: define types settled, the array
// size from the attribute buffer and the row width, one array per column,
// every column defined at its position.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/cache/attribute_sets.h"
#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "query/attribute_arrays/array_rows.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/filters/feature_fetch.h"
#include "query/query_fetch.h"
#include "query/rasters/band_query.h"
#include "query/search/search_run.h"
#include "vlm_row.h"

namespace
{

// The attribute buffer of a stream that sets none.
constexpr int64_t kDefaultBufferBytes = 4 << 20;

template <typename T> T *zeroed(int32_t count)
{
  return static_cast<T *>(std::calloc(static_cast<size_t>(count), sizeof(T)));
}

// The rows of the attribute statement bring an Oracle Spatial geometry:
// a search's rows bring the constant 0 in its place instead, its shapes
// being read from the search's own rows.
bool rows_bring_sdo_shapes(const DB_STREAM *stream)
{
  return db_query_reads_sdo_shapes(stream) && !db_stream_searches(stream);
}

} // namespace

void db_settle_attr_fetch_types(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!fetch)
    return;
  const int16_t geometry_constant =
      db_query_reads_sdo_shapes(stream) && !rows_bring_sdo_shapes(stream) ? fetch->shape_position
                                                                          : -1;
  for (int16_t i = 0; i < fetch->attribute_columns; ++i) {
    const VL_COLUMN_DEF &column = fetch->columns[i];
    int32_t &type = fetch->fetch_types[i];
    int32_t &size = fetch->fetch_sizes[i];
    if (i == geometry_constant) {
      type = SQLT_INT;
      size = sizeof(int32_t);
    } else if (column.vlm_type == VL_FLOAT64_TYPE && (type == SQLT_VNU || type == SQLT_INT)) {
      type = SQLT_FLT;
      size = 8;
    } else if (column.vlm_type == VL_INT64_TYPE) {
      type = SQLT_VNU;
      size = DB_VARNUM_SIZE;
    } else if (column.vlm_type == VL_NSTRING_TYPE) {
      size = VLS_row_value_size(VL_NSTRING_TYPE, column.size); // UTF-16 with its terminator
    }
  }
}

namespace
{

bool is_lob(int32_t fetch_type)
{
  return fetch_type == SQLT_BLOB || fetch_type == SQLT_CLOB;
}

// Client SQL has no blob cursors to read long values again: its LONG RAW
// columns are read in pieces, one row at a time.
bool reads_long_pieces(const DB_STREAM *stream, const DB_QUERY_FETCH *fetch)
{
  if (stream->layer_query)
    return false;
  for (int16_t i = 0; i < fetch->attribute_columns; ++i) {
    if (fetch->fetch_types[i] == SQLT_LBI)
      return true;
  }
  return false;
}

// Rows an array fetch asks for: as many as the attribute buffer holds of
// the row's in-buffer columns (LOB locators live apart), within the
// stream's array size and the feature arrays the feature-join plan fills
// too.
int32_t array_size_of(DB_STREAM *stream, const DB_QUERY_FETCH *fetch)
{
  int32_t rows = stream->spec.max_array_size > 0 ? stream->spec.max_array_size : DB_MAX_ARRAY_SIZE;
  if (fetch->attribute_columns < fetch->count && stream->feature_fetch &&
      stream->feature_fetch->array_size > 0)
    rows = std::min(rows, stream->feature_fetch->array_size);
  int64_t width = 0;
  for (int16_t i = 0; i < fetch->attribute_columns; ++i) {
    if (!is_lob(fetch->fetch_types[i]))
      width += db_attr_row_width(&fetch->fetch_sizes[i], 1);
  }
  const int64_t buffer =
      stream->spec.attribute_bytes > 0 ? stream->spec.attribute_bytes : kDefaultBufferBytes;
  return reads_long_pieces(stream, fetch) ? 1 : db_attr_array_size(buffer, width, rows);
}

// Columns laid out in the attribute set: all but LOB locators, the LONG
// RAW values read in pieces (grown as they come) and columns of no size.
bool in_attribute_set(const DB_QUERY_FETCH *fetch, int32_t i, bool long_pieces)
{
  const int32_t type = fetch->fetch_types[i];
  return fetch->fetch_sizes[i] > 0 && !is_lob(type) && !(long_pieces && type == SQLT_LBI);
}

// Takes a set of the connection's attribute pool for the in-buffer columns
// (at least the stream's attribute bytes) and gives each its array there,
// zeroed, each a multiple of 8 bytes a row. A connection without pools
// leaves the columns to their own arrays.
int32_t lay_out_in_set(DB_STREAM *stream, DB_QUERY_FETCH *fetch, int32_t rows, bool long_pieces)
{
  DB_INSTANCE *instance = stream->instance;
  if (!instance->cursor_cache.attribute_pool)
    return 0;
  int64_t bytes = 0;
  for (int32_t i = 0; i < fetch->attribute_columns; ++i) {
    if (in_attribute_set(fetch, i, long_pieces))
      bytes += db_attr_row_width(&fetch->fetch_sizes[i], 1) * rows;
  }
  if (bytes == 0)
    return 0;
  if (bytes > INT32_MAX)
    return -12;
  const int32_t wanted =
      std::max(db_attribute_set_bytes(stream->spec.attribute_bytes), static_cast<int32_t>(bytes));
  AttributeBufferSet *set = nullptr;
  if (int32_t status = db_buffer_take_attribute_set(instance, wanted, &set); status != 0)
    return status;
  fetch->attribute_set = set;
  fetch->attribute_set_instance = instance;
  auto *position = static_cast<char *>(set->buffer);
  std::memset(position, 0, static_cast<size_t>(bytes));
  for (int32_t i = 0; i < fetch->attribute_columns; ++i) {
    if (!in_attribute_set(fetch, i, long_pieces))
      continue;
    fetch->values[i] = position;
    position += db_attr_row_width(&fetch->fetch_sizes[i], 1) * rows;
  }
  return 0;
}

int32_t allocate_arrays(DB_STREAM *stream, DB_QUERY_FETCH *fetch, int32_t rows, bool long_pieces)
{
  DB_INSTANCE *instance = stream->instance;
  fetch->array_size = rows;
  const int32_t count = fetch->count;
  const int32_t defined = fetch->attribute_columns;
  fetch->values = zeroed<void *>(count);
  fetch->indicators = zeroed<int16_t *>(count);
  fetch->lengths = zeroed<uint16_t *>(count);
  fetch->return_codes = zeroed<uint16_t *>(count);
  fetch->locators = zeroed<OCILobLocator **>(count);
  fetch->lob_offsets = zeroed<int32_t>(count);
  if (!fetch->values || !fetch->indicators || !fetch->lengths || !fetch->return_codes ||
      !fetch->locators || !fetch->lob_offsets) {
    return -12;
  }
  if (int32_t status = lay_out_in_set(stream, fetch, rows, long_pieces); status != 0)
    return status;
  if (long_pieces) {
    fetch->long_capacities = zeroed<int32_t>(count);
    fetch->long_lengths = zeroed<int32_t>(count);
    if (!fetch->long_capacities || !fetch->long_lengths)
      return -12;
  }
  for (int32_t i = 0; i < defined; ++i) {
    fetch->indicators[i] = zeroed<int16_t>(rows);
    fetch->lengths[i] = zeroed<uint16_t>(rows);
    if (!fetch->indicators[i] || !fetch->lengths[i])
      return -12;
    if (fetch->fetch_types[i] == SQLT_LBI && !(fetch->return_codes[i] = zeroed<uint16_t>(rows)))
      return -12;
    if (is_lob(fetch->fetch_types[i])) {
      ++fetch->lob_column_count;
      if (int32_t status = db_oci_LOB_alloc_descriptors(instance, &fetch->locators[i], rows);
          status != 0) {
        return status;
      }
    } else if (!fetch->values[i] &&
               !(fetch->values[i] = std::calloc(rows, fetch->fetch_sizes[i]))) {
      return -12;
    }
    if (long_pieces && fetch->fetch_types[i] == SQLT_LBI)
      fetch->long_capacities[i] = fetch->fetch_sizes[i];
  }
  return 0;
}

// -51 with its message when a define fails: the error recorded on the
// stream, the statement released.
int32_t define_failure(DB_STREAM *stream, DB_SDA *sda, const char *message)
{
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  VLS_print_vlmerr(stream->instance->log, 0, message, error.code);
  db_stream_err(stream, error);
  db_sda_free(sda);
  return -51;
}

int32_t define_arrays(DB_STREAM *stream, DB_QUERY_FETCH *fetch)
{
  DB_SDA *sda = &stream->attribute;
  const bool sdo_shapes = rows_bring_sdo_shapes(stream);
  for (int16_t i = 0; i < fetch->attribute_columns; ++i) {
    const int32_t position = i + 1;
    if (sdo_shapes && i == fetch->shape_position)
      continue; // defined as the SDO section's objects
    const bool lob = is_lob(fetch->fetch_types[i]);
    void *buffer = lob ? static_cast<void *>(fetch->locators[i]) : fetch->values[i];
    int32_t size = lob ? static_cast<int32_t>(sizeof(OCILobLocator *)) : fetch->fetch_sizes[i];
    if (fetch->long_lengths && fetch->fetch_types[i] == SQLT_LBI)
      size = 0; // read in pieces
    if (db_sda_define_array_by_pos(sda, position, buffer, size,
                                   static_cast<uint16_t>(fetch->fetch_types[i]),
                                   fetch->indicators[i], fetch->lengths[i],
                                   static_cast<uint32_t>(size), fetch->return_codes[i]) != 0)
      return define_failure(stream, sda, "db_init_attr_array OCI Define Error (%d).\n");
    if (fetch->columns[i].vlm_type == VL_NSTRING_TYPE &&
        db_sda_set_define_unicode_attrs(stream->instance, sda, position) != 0)
      return define_failure(stream, sda,
                            "db_init_attr_array set OCI Define attribute Error (%d).\n");
  }
  return 0;
}

// The feature-join plan's feature columns, behind the attribute columns,
// defined into the layer's feature fetch arrays.
int32_t define_feature_columns(DB_STREAM *stream, DB_QUERY_FETCH *fetch)
{
  if (fetch->attribute_columns == fetch->count || !stream->feature_fetch)
    return 0;
  stream->feature_fetch->column_offset = fetch->attribute_columns;
  stream->attribute.defines_requested =
      std::max<int32_t>(stream->attribute.defines_requested, fetch->count);
  return db_prepare_feature_query_by_storage_type(stream);
}

} // namespace

int32_t db_init_attr_array(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = db_query_fetch_of(stream);
  if (!fetch)
    return -12;
  DB_SDA *sda = &stream->attribute;
  db_settle_attr_fetch_types(stream);
  int32_t rows = array_size_of(stream, fetch);
  if (rows_bring_sdo_shapes(stream)) {
    if (int32_t status = db_define_sdo_shapes(stream, sda, fetch->shape_position + 1, &rows);
        status != 0) {
      if (status == -12)
        return status;
      return define_failure(stream, sda, "db_init_attr_array OCI Define Error (%d).\n");
    }
  }
  if (int32_t status = allocate_arrays(stream, fetch, rows, reads_long_pieces(stream, fetch));
      status != 0)
    return status;
  if (int32_t status = define_arrays(stream, fetch); status != 0)
    return status;
  if (int32_t status = define_feature_columns(stream, fetch); status != 0)
    return status;
  fetch->rows_in_array = fetch->rows_seen = fetch->next = 0;
  fetch->current = -1;
  fetch->end_reached = 0;
  return 0;
}

int32_t db_free_attribute_buffers(DB_STREAM *stream)
{
  if (DB_QUERY_FETCH *fetch = stream->query_fetch)
    db_query_fetch_free_arrays(fetch);
  if (DB_FEATURE_FETCH *features = stream->feature_fetch)
    features->sort_list.clear();
  return 0;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_ATTRIBUTE_ARRAYS, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_free_attribute_buffers(stream);
                        }});

} // namespace

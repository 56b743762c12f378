// The arrays of a stream's buffered inserts: capacity, column areas and
// their binds.
#include <cstdio>
#include <cstdlib>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/buffered_rows.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "rows/inserts/array_binds.h"
#include "rows/inserts/insert_array.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kAlignment = 8;
constexpr int32_t kRowOverhead = 4;

int64_t round_up(int64_t bytes)
{
  return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

// Element size and Oracle type of a column's array bind; false for a type
// that cannot be array-bound.
bool array_form(const DB_STREAM *stream, const VL_COLUMN_DEF &column, int32_t *size, uint16_t *type)
{
  switch (column.vlm_type) {
  case VL_INT16_TYPE:
    *size = 2, *type = SQLT_INT;
    return true;
  case VL_INT32_TYPE:
  case VL_XML_TYPE:
    *size = 4, *type = SQLT_INT;
    return true;
  case VL_FLOAT32_TYPE:
    *size = 4, *type = SQLT_FLT;
    return true;
  case VL_FLOAT64_TYPE:
    *size = 8, *type = SQLT_FLT;
    return true;
  case VL_STRING_TYPE:
    *size = column.size, *type = SQLT_CHR;
    return true;
  case VL_DATE_TYPE:
    *size = DB_DATE_SIZE, *type = SQLT_DAT;
    return true;
  case VL_SHAPE_TYPE:
    // A shape kept as SDO_GEOMETRY travels in the SDO buffers.
    *size = stream->sdo.on ? 0 : 4, *type = SQLT_INT;
    return true;
  case VL_INT64_TYPE:
    *size = DB_VARNUM_SIZE, *type = SQLT_VNU;
    return true;
  case VL_UUID_TYPE:
    *size = 38, *type = SQLT_CHR;
    return true;
  case VL_NSTRING_TYPE:
    *size = column.size * 4 + 2, *type = SQLT_CHR;
    return true;
  default:
    return false;
  }
}

template <typename T> T *zeroed(int64_t count)
{
  return static_cast<T *>(std::calloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(T)));
}

} // namespace

int32_t S_allocate_insert_array(DB_STREAM *stream, const int32_t *slot_sizes,
                                const VL_COLUMN_DEF *columns, int32_t row_bytes)
{
  db_insert_array_free(stream);
  DB_INSERT_ARRAY &array = stream->insert_array;
  DB_ROW_VALUES &values = stream->row_values;
  const int32_t count = values.column_count;
  const int64_t attribute_bytes =
      stream->spec.attribute_bytes > 0 ? stream->spec.attribute_bytes : 0;
  const int64_t q = attribute_bytes / (static_cast<int64_t>(row_bytes) + kRowOverhead);
  int64_t capacity = q < stream->spec.max_array_size ? q - 1 : stream->spec.max_array_size;
  if (capacity < 1)
    capacity = 1; // too small for two rows: each row is executed alone

  array.element_sizes = zeroed<int32_t>(count);
  array.oracle_types = zeroed<uint16_t>(count);
  array.areas = zeroed<void *>(count);
  array.indicators = zeroed<int16_t *>(count);
  array.lengths = zeroed<uint16_t *>(count);
  array.feature_ids = zeroed<int32_t>(capacity);
  array.row_ids = zeroed<int32_t>(capacity);
  if (!array.element_sizes || !array.oracle_types || !array.areas || !array.indicators ||
      !array.lengths || !array.feature_ids || !array.row_ids) {
    db_insert_array_free(stream);
    return -12;
  }
  int64_t needed = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (!array_form(stream, columns[k], &array.element_sizes[k], &array.oracle_types[k])) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "S_allocate_insert_array::Invalid column data type (%d)\n",
                       columns[k].vlm_type);
      db_insert_array_free(stream);
      return -114;
    }
    needed +=
        columns[k].vlm_type == VL_SHAPE_TYPE ? round_up(capacity * 4) : capacity * slot_sizes[k];
    array.indicators[k] = zeroed<int16_t>(capacity);
    array.lengths[k] = zeroed<uint16_t>(capacity);
    if (!array.indicators[k] || !array.lengths[k]) {
      db_insert_array_free(stream);
      return -12;
    }
  }
  const int64_t size = needed > attribute_bytes ? needed : attribute_bytes;
  if (size > INT32_MAX) {
    db_insert_array_free(stream);
    return -12;
  }
  array.buffer = std::calloc(static_cast<size_t>(size > 0 ? size : 1), 1);
  if (!array.buffer) {
    db_insert_array_free(stream);
    return -12;
  }
  array.buffer_size = static_cast<int32_t>(size);
  array.capacity = static_cast<int32_t>(capacity);
  auto *at = static_cast<unsigned char *>(array.buffer);
  for (int32_t k = 0; k < count; ++k) {
    array.areas[k] = at;
    values.slots[k] = at;
    at +=
        columns[k].vlm_type == VL_SHAPE_TYPE ? round_up(capacity * 4) : capacity * slot_sizes[k];
  }
  for (int32_t k = 0; k < count; ++k) {
    if (db_is_sdo_shape_column(stream, k))
      continue;
    bool attribute_failed = false;
    if (db_bind_insert_array_column(stream, k, &attribute_failed) != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(stream->write_statement);
      if (attribute_failed)
        VLS_print_debug(stderr, "S_allocate_insert_attr_array OCI Bind attribute Error (%d).\n",
                        error.code);
      db_stream_err(stream, error);
      db_sda_free(stream->write_statement);
      db_insert_array_free(stream);
      return -51;
    }
  }
  array.rows_buffered = 0;
  array.rows_since_commit = 0;
  array.executed = 0;
  return 0;
}

void db_insert_array_free(DB_STREAM *stream)
{
  DB_INSERT_ARRAY &array = stream->insert_array;
  const int32_t count = stream->row_values.column_count;
  for (int32_t k = 0; k < count; ++k) {
    if (array.indicators)
      std::free(array.indicators[k]);
    if (array.lengths)
      std::free(array.lengths[k]);
  }
  std::free(array.indicators);
  std::free(array.lengths);
  std::free(array.element_sizes);
  std::free(array.oracle_types);
  std::free(array.areas);
  std::free(array.feature_ids);
  std::free(array.row_ids);
  std::free(array.buffer);
  array = DB_INSERT_ARRAY{};
}

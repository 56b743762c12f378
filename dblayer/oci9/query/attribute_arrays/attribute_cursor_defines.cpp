#include "query/attribute_arrays/attribute_cursor_defines.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

#include "core/cache/attribute_sets.h"
#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/attribute_arrays/array_rows.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/query_fetch.h"
#include "vlm_row.h"

namespace
{

bool in_buffer(int32_t type)
{
  return type != SQLT_BLOB && type != SQLT_CLOB && type != SQLT_LBI && type != SQLT_LNG &&
         type != SQLT_NTY;
}

int32_t fetch_rows(const DB_STREAM *stream)
{
  return stream->spec.max_array_size > 0 ? std::min(stream->spec.max_array_size, DB_MAX_ARRAY_SIZE)
                                         : DB_MAX_ARRAY_SIZE;
}

bool same_columns(const AttributeDefines &defines, const DB_QUERY_FETCH &fetch)
{
  const auto n = static_cast<size_t>(fetch.attribute_columns);
  return defines.defined_columns == fetch.attribute_columns && defines.types.size() == n &&
         std::equal(defines.types.begin(), defines.types.end(), fetch.fetch_types) &&
         std::equal(defines.sizes.begin(), defines.sizes.end(), fetch.fetch_sizes);
}

// The columns side by side in the set: rows from its size and the row
// width, each column's array a multiple of 8 bytes a row.
int32_t lay_out(DB_STREAM *stream, AttributeDefines &defines, const DB_QUERY_FETCH &fetch)
{
  const auto n = static_cast<size_t>(fetch.attribute_columns);
  try {
    defines.types.assign(fetch.fetch_types, fetch.fetch_types + n);
    defines.sizes.assign(fetch.fetch_sizes, fetch.fetch_sizes + n);
    const int64_t width = db_attr_row_width(defines.sizes.data(), static_cast<int32_t>(n));
    defines.rows = db_attr_array_size(defines.set->size, width, fetch_rows(stream));
    defines.offsets.resize(n);
    defines.indicators.resize(n);
    defines.lengths.resize(n);
    int64_t position = 0;
    for (size_t i = 0; i < n; ++i) {
      defines.offsets[i] = position;
      position += db_attr_row_width(&defines.sizes[i], 1) * defines.rows;
      defines.indicators[i].assign(static_cast<size_t>(defines.rows), 0);
      defines.lengths[i].assign(static_cast<size_t>(defines.rows), 0);
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

template <typename T> T *zeroed(int32_t count)
{
  return static_cast<T *>(std::calloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(T)));
}

// The fetch's per-column arrays point into the state and its set.
int32_t attach(const AttributeDefines &defines, DB_QUERY_FETCH &fetch)
{
  db_query_fetch_free_arrays(&fetch);
  const int32_t count = fetch.count;
  fetch.values = zeroed<void *>(count);
  fetch.indicators = zeroed<int16_t *>(count);
  fetch.lengths = zeroed<uint16_t *>(count);
  fetch.return_codes = zeroed<uint16_t *>(count);
  fetch.locators = zeroed<OCILobLocator **>(count);
  fetch.lob_offsets = zeroed<int32_t>(count);
  fetch.arrays_borrowed = 1;
  if (!fetch.values || !fetch.indicators || !fetch.lengths || !fetch.return_codes ||
      !fetch.locators || !fetch.lob_offsets) {
    return -12;
  }
  auto *buffer = static_cast<char *>(defines.set->buffer);
  for (int32_t i = 0; i < defines.defined_columns; ++i) {
    const auto c = static_cast<size_t>(i);
    fetch.values[i] = buffer + defines.offsets[c];
    fetch.indicators[i] = const_cast<int16_t *>(defines.indicators[c].data());
    fetch.lengths[i] = const_cast<uint16_t *>(defines.lengths[c].data());
  }
  fetch.array_size = defines.rows;
  fetch.rows_in_array = fetch.rows_seen = fetch.next = 0;
  fetch.current = -1;
  fetch.end_reached = 0;
  return 0;
}

int32_t define_failure(DB_STREAM *stream, const char *message)
{
  DB_SDA *sda = &stream->attribute;
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  VLS_print_vlmerr(stream->instance->log, 0, message, error.code);
  db_stream_err(stream, error);
  db_sda_free(sda);
  db_sda_init(stream->instance, sda);
  return -51;
}

int32_t define_all(DB_STREAM *stream, AttributeDefines &defines, const DB_QUERY_FETCH &fetch)
{
  DB_SDA *sda = &stream->attribute;
  for (int32_t i = 0; i < defines.defined_columns; ++i) {
    const int32_t position = i + 1;
    const int32_t size = defines.sizes[static_cast<size_t>(i)];
    if (db_sda_define_array_by_pos(sda, position, fetch.values[i], size,
                                   static_cast<uint16_t>(defines.types[static_cast<size_t>(i)]),
                                   fetch.indicators[i], fetch.lengths[i],
                                   static_cast<uint32_t>(size), nullptr) != 0) {
      return define_failure(stream, "S_bind_attr_columns OCI Define Error (%d).\n");
    }
    if (fetch.columns[i].vlm_type == VL_NSTRING_TYPE &&
        db_sda_set_define_unicode_attrs(stream->instance, sda, position) != 0) {
      return define_failure(stream, "S_bind_attr_columns set OCI Define attribute Error (%d).\n");
    }
  }
  defines.statement = sda->stmt;
  return 0;
}

// A new set for the state, every column laid out and defined in it.
int32_t define_anew(DB_STREAM *stream, AttributeDefines &defines, DB_QUERY_FETCH &fetch)
{
  db_cache_attr_defines_clear(stream->instance, defines);
  // A set smaller than one row still takes one row.
  const int64_t width = db_attr_row_width(fetch.fetch_sizes, fetch.attribute_columns);
  if (width > INT32_MAX)
    return -12;
  const int32_t bytes = std::max(db_attribute_set_bytes(stream->spec.attribute_bytes),
                                 static_cast<int32_t>(width));
  if (int32_t status = db_buffer_take_attribute_set(stream->instance, bytes, &defines.set);
      status != 0) {
    return status;
  }
  defines.set_held = 1;
  defines.defined_columns = fetch.attribute_columns;
  if (int32_t status = lay_out(stream, defines, fetch); status != 0)
    return status;
  if (int32_t status = attach(defines, fetch); status != 0)
    return status;
  if (int32_t status = define_all(stream, defines, fetch); status != 0) {
    db_cache_detach_attr_arrays(stream);
    db_cache_attr_defines_clear(stream->instance, defines);
    return status;
  }
  return 0;
}

} // namespace

bool db_cache_attr_defines_keepable(const DB_STREAM *stream)
{
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!fetch || fetch->attribute_columns < 1 || fetch->attribute_columns != fetch->count)
    return false;
  for (int16_t i = 0; i < fetch->attribute_columns; ++i) {
    if (!in_buffer(fetch->fetch_types[i]))
      return false;
  }
  return true;
}

int32_t db_cache_init_attr_array(DB_STREAM *stream, AttributeDefines &defines)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!fetch)
    return -12;
  return define_anew(stream, defines, *fetch);
}

int32_t db_cache_set_attr_handle(DB_STREAM *stream, AttributeDefines &defines)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!fetch)
    return -12;
  const bool same = same_columns(defines, *fetch) && defines.statement == stream->attribute.stmt;
  const bool retaken =
      !defines.set_held && db_buffer_retake_attribute_set(stream->instance, defines.set);
  if (retaken)
    defines.set_held = 1;
  if (same && retaken) {
    defines.buffers_replaced = 0;
    return attach(defines, *fetch);
  }
  // A set another holder has (or one gone with its pool) is not given back.
  if (!retaken) {
    defines.set = nullptr;
    defines.set_held = 0;
  }
  const int32_t status = define_anew(stream, defines, *fetch);
  defines.buffers_replaced = 1;
  return status;
}

void db_cache_detach_attr_arrays(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (fetch && fetch->arrays_borrowed)
    db_query_fetch_free_arrays(fetch);
}

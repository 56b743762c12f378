// The life of a stream's attribute fetch record.
#include "query/query_fetch.h"

#include <algorithm>
#include <cstdlib>

#include "core/cache/attribute_sets.h"
#include "core/cache/cursor_cache.h"
#include "core/oci_lobs.h"
#include "core/stream/stream.h"
#include "query/rasters/band_query.h"

DB_QUERY_FETCH *db_query_fetch_of(DB_STREAM *stream)
{
  if (!stream->query_fetch) {
    stream->query_fetch = static_cast<DB_QUERY_FETCH *>(std::calloc(1, sizeof(DB_QUERY_FETCH)));
    if (stream->query_fetch)
      stream->query_fetch->current = -1;
  }
  return stream->query_fetch;
}

int64_t db_query_fetch_row_number(const DB_QUERY_FETCH *fetch)
{
  return int64_t{fetch->rows_seen} - fetch->rows_in_array + fetch->current;
}

int64_t db_long_value_length(const DB_QUERY_FETCH *fetch, int16_t i)
{
  if (fetch->long_lengths)
    return fetch->long_lengths[i];
  return std::min<int32_t>(fetch->lengths[i][fetch->current], DB_LONG_PIECE_SIZE);
}

void db_query_fetch_free_arrays(DB_QUERY_FETCH *fetch)
{
  const char *pooled =
      fetch->attribute_set ? static_cast<const char *>(fetch->attribute_set->buffer) : nullptr;
  const char *pooled_end = pooled ? pooled + fetch->attribute_set->size : nullptr;
  for (int16_t i = 0; i < fetch->count && !fetch->arrays_borrowed; ++i) {
    const auto *value = fetch->values ? static_cast<const char *>(fetch->values[i]) : nullptr;
    // Values laid out in the pooled set go back with it.
    if (value && !(pooled && value >= pooled && value < pooled_end))
      std::free(fetch->values[i]);
    if (fetch->indicators)
      std::free(fetch->indicators[i]);
    if (fetch->lengths)
      std::free(fetch->lengths[i]);
    if (fetch->return_codes)
      std::free(fetch->return_codes[i]);
    if (fetch->locators && fetch->locators[i])
      db_oci_LOB_free_descriptors(fetch->locators[i], fetch->array_size);
  }
  std::free(fetch->values);
  std::free(fetch->indicators);
  std::free(fetch->lengths);
  std::free(fetch->return_codes);
  std::free(fetch->locators);
  std::free(fetch->lob_offsets);
  std::free(fetch->long_capacities);
  std::free(fetch->long_lengths);
  fetch->long_capacities = fetch->long_lengths = nullptr;
  fetch->values = nullptr;
  fetch->indicators = nullptr;
  fetch->lengths = nullptr;
  fetch->return_codes = nullptr;
  fetch->locators = nullptr;
  fetch->lob_offsets = nullptr;
  fetch->array_size = 0;
  fetch->arrays_borrowed = 0;
  if (fetch->attribute_set)
    db_buffer_give_back_attribute_set(fetch->attribute_set_instance, fetch->attribute_set);
  fetch->attribute_set = nullptr;
  fetch->attribute_set_instance = nullptr;
  fetch->lob_column_count = 0;
  fetch->rows_in_array = fetch->rows_seen = fetch->next = 0;
  fetch->current = -1;
  fetch->end_reached = 0;
  db_band_query_forget(fetch->band_query);
}

int32_t db_query_fetch_set_columns(DB_STREAM *stream, int16_t count, VL_COLUMN_DEF *columns,
                                   int32_t *fetch_sizes, int32_t *fetch_types)
{
  DB_QUERY_FETCH *fetch = db_query_fetch_of(stream);
  if (!fetch) {
    std::free(columns);
    std::free(fetch_sizes);
    std::free(fetch_types);
    return -12;
  }
  // Room for the row-id column an execution may add behind the list.
  const size_t room = static_cast<size_t>(count) + 1;
  auto *grown_columns =
      static_cast<VL_COLUMN_DEF *>(std::realloc(columns, room * sizeof(VL_COLUMN_DEF)));
  if (grown_columns)
    columns = grown_columns;
  auto *grown_sizes = static_cast<int32_t *>(std::realloc(fetch_sizes, room * sizeof(int32_t)));
  if (grown_sizes)
    fetch_sizes = grown_sizes;
  auto *grown_types = static_cast<int32_t *>(std::realloc(fetch_types, room * sizeof(int32_t)));
  if (grown_types)
    fetch_types = grown_types;
  if (!grown_columns || !grown_sizes || !grown_types) {
    std::free(columns);
    std::free(fetch_sizes);
    std::free(fetch_types);
    return -12;
  }
  db_query_fetch_free_arrays(fetch);
  std::free(fetch->columns);
  std::free(fetch->fetch_sizes);
  std::free(fetch->fetch_types);
  fetch->executed = fetch->execute_pending = 0; // a new query
  fetch->features_only = fetch->null_shapes_counted = fetch->null_shapes_left = 0;
  fetch->count = fetch->visible = fetch->attribute_columns = count;
  fetch->shape_record = nullptr;
  fetch->shape_position = fetch->raster_position = -1;
  fetch->columns = columns;
  fetch->fetch_sizes = fetch_sizes;
  fetch->fetch_types = fetch_types;
  return 0;
}

void db_query_fetch_free(DB_STREAM *stream)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!fetch)
    return;
  db_query_fetch_free_arrays(fetch);
  std::free(fetch->columns);
  std::free(fetch->fetch_sizes);
  std::free(fetch->fetch_types);
  db_band_query_free(fetch->band_query);
  std::free(fetch);
  stream->query_fetch = nullptr;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_QUERY_FETCH, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_query_fetch_free(stream);
                        }});

} // namespace

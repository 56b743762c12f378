// The feature fetch state of a stream: its sizes, the column arrays of one
// batch, and their release between queries and at the stream's close.
#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "core/cache/buffer_pool_heads.h"
#include "core/cache/buffer_pools.h"
#include "core/instance.h"
#include "core/oci_lobs.h"
#include "core/stream/stream.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "vlm_anno.h"
#include "core/layer_storage.h"
#include "vlm_compressed_feature.h"

namespace
{

bool point_plan(const DB_STREAM *stream)
{
  return stream->query_plan == DB_PLAN_INDEX_ONLY || stream->query_plan == DB_PLAN_INDEX_ATTRIBUTES;
}

bool locator_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_BLOB || kind == DB_LAYER_STORAGE_WKB;
}

int32_t make_state(DB_STREAM *stream)
{
  if (stream->feature_fetch)
    return 0;
  stream->feature_fetch = new (std::nothrow) DB_FEATURE_FETCH;
  if (!stream->feature_fetch)
    return -12;
  db_sda_init(stream->instance, &stream->feature_fetch->statement);
  return 0;
}

// Rows of the arrays: the array size and the one more row a fetch asks
// for to see the end, which a joined query can fill.
size_t array_rows(const DB_FEATURE_FETCH &f)
{
  return static_cast<size_t>(f.array_size) + 1;
}

void lay_out_columns(DB_FEATURE_FETCH &f)
{
  const size_t n = array_rows(f);
  f.fids.assign(n, 0);
  f.numofpts.assign(n, 0);
  f.entities.assign(n, 0);
  f.rowids.assign(n * DB_FETCH_ROWID_SIZE, ' ');
  f.anno_text.assign(f.anno_wanted ? n * DB_FETCH_ANNO_TEXT_SIZE : 0, '\0');
  f.anno_indicators.assign(n, -1);
  f.anno_lengths.assign(n, 0);
  for (auto *indicators : {&f.fid_indicators, &f.numofpts_indicators, &f.entity_indicators,
                           &f.rowid_indicators, &f.points_indicators}) {
    indicators->assign(n, -1);
  }
  f.points.assign(std::max(static_cast<size_t>(f.points_size), n * f.slice_size), 0);
  f.points_lengths.assign(n, 0);
  f.points_codes.assign(n, 0);
  f.fid_list.assign(static_cast<size_t>(f.array_size), 0);
  f.row_order.assign(n, 0);
}

// The column arrays and a pooled set's exchange places: the stream fetches
// into the set's storage while it holds the set.
void swap_with_set(DB_FEATURE_FETCH &f, FeatureBufferSet &set)
{
  std::vector<int32_t> *int32_arrays[] = {&f.fids, &f.numofpts, &f.fid_list, &f.row_order};
  std::vector<int16_t> *int16_arrays[] = {&f.entities,          &f.fid_indicators,
                                          &f.numofpts_indicators, &f.entity_indicators,
                                          &f.rowid_indicators,  &f.anno_indicators,
                                          &f.points_indicators};
  std::vector<uint16_t> *uint16_arrays[] = {&f.anno_lengths, &f.points_lengths, &f.points_codes};
  std::vector<char> *char_arrays[] = {&f.rowids, &f.anno_text};
  static_assert(std::size(int32_arrays) == std::size(FeatureBufferSet{}.int32_arrays));
  static_assert(std::size(int16_arrays) == std::size(FeatureBufferSet{}.int16_arrays));
  static_assert(std::size(uint16_arrays) == std::size(FeatureBufferSet{}.uint16_arrays));
  static_assert(std::size(char_arrays) == std::size(FeatureBufferSet{}.char_arrays));
  for (size_t i = 0; i < std::size(int32_arrays); ++i)
    int32_arrays[i]->swap(set.int32_arrays[i]);
  for (size_t i = 0; i < std::size(int16_arrays); ++i)
    int16_arrays[i]->swap(set.int16_arrays[i]);
  for (size_t i = 0; i < std::size(uint16_arrays); ++i)
    uint16_arrays[i]->swap(set.uint16_arrays[i]);
  for (size_t i = 0; i < std::size(char_arrays); ++i)
    char_arrays[i]->swap(set.char_arrays[i]);
  f.points.swap(set.points);
}

bool binary_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
         kind == DB_LAYER_STORAGE_BLOB;
}

// Takes the arrays from a set of the connection's feature pool that covers
// the rows and points the stream needs (a set it holds already stays). A
// connection without pools leaves the stream its own arrays.
int32_t take_pooled_arrays(DB_STREAM *stream, DB_FEATURE_FETCH &f)
{
  DB_INSTANCE *instance = stream->instance;
  CursorCache &cache = instance->cursor_cache;
  // Layers of other kinds than the binary ones keep their own arrays.
  if (!cache.feature_pool || !binary_kind(f.kind))
    return 0;
  if (cache.pool_pending & DB_POOL_FEATURE_PENDING) {
    if (int32_t status = db_buffer_spatial_initialize(instance, stream); status != 0)
      return status;
  }
  if (db_buffer_feature_set_of(instance, &f))
    return 0;
  const auto rows = static_cast<int32_t>(array_rows(f));
  const int32_t points = std::max(f.points_size, rows * f.slice_size);
  FeatureBufferSet *set = db_buffer_take_feature_set(instance, &f, rows, points);
  if (!set)
    return -12;
  swap_with_set(f, *set);
  return 0;
}

// Gives the pooled set back with the arrays the stream used.
void give_back_pooled_arrays(DB_STREAM *stream, DB_FEATURE_FETCH &f)
{
  FeatureBufferSet *set = db_buffer_feature_set_of(stream->instance, &f);
  if (!set)
    return;
  swap_with_set(f, *set);
  set->rows = static_cast<int32_t>(std::min(set->int32_arrays[0].size(), set->int16_arrays[0].size()));
  set->points_size = static_cast<int32_t>(set->points.size());
  db_buffer_give_back_feature_set(set);
}

void reset_counters(DB_FEATURE_FETCH &f)
{
  f.rows_in_batch = f.rows_left = f.rows_fetched = 0;
  f.end_marker = 0;
  f.statement_array_size = 0;
  f.needs_define = 1;
}

// The re-fetched values and the stream's own re-fetch statement when it
// served.
void free_refetch(DB_STREAM *stream, DB_FEATURE_FETCH &f)
{
  f.refetch.cached.clear();
  f.refetch.buffer.clear();
  f.refetch.buffer.shrink_to_fit();
  f.refetch.cache_slot = -1;
  if (f.refetch.own_prepared) {
    db_sda_free(&stream->points_only);
    db_sda_init(stream->instance, &stream->points_only);
  }
  f.refetch.own_prepared = 0;
}

} // namespace

DB_FEATURE_FETCH *db_feature_fetch(DB_STREAM *stream)
{
  return stream->feature_fetch;
}

int32_t db_get_feature_array_params(DB_STREAM *stream)
{
  const int32_t n = std::clamp(stream->spec.max_array_size, 1, DB_MAX_ARRAY_SIZE);
  const int32_t points_size = stream->spec.shape_point_bytes;
  if (n * DB_FETCH_MIN_SLICE > points_size)
    return -57;
  if (int32_t status = make_state(stream); status != 0)
    return status;
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  f.array_size = n;
  f.points_size = points_size;
  f.slice_size = points_size / n;
  f.fixed_bytes = n * DB_FETCH_FIXED_BYTES_PER_ROW;
  return 0;
}

int32_t db_init_feature_array(DB_STREAM *stream, int32_t)
{
  if (!stream->layer)
    return -20;
  if (int32_t status = make_state(stream); status != 0)
    return status;
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  // The point plans lay out no column arrays.
  if (f.fixed_bytes == -1 && !point_plan(stream)) {
    if (int32_t status = db_get_feature_array_params(stream); status != 0)
      return status;
  }
  f.kind = db_layer_storage_kind_of(stream->layer->eflags);
  f.anno_wanted = (stream->layer->eflags & DB_LAYER_ANNOTATION) && !f.own_shape_column;
  // The record that receives each row's annotation text.
  if (f.anno_wanted && !f.shape.anno && VLS_anno_create(&f.shape.anno) != 0)
    return -12;
  if (!point_plan(stream)) {
    if (int32_t status = take_pooled_arrays(stream, f); status != 0)
      return status;
    try {
      lay_out_columns(f);
    } catch (const std::bad_alloc &) {
      return -12;
    }
    if (locator_kind(f.kind) && !f.locators) {
      const auto rows = static_cast<int32_t>(array_rows(f));
      if (int32_t status = db_oci_LOB_alloc_descriptors(stream->instance, &f.locators, rows);
          status != 0) {
        return status;
      }
      f.locator_count = rows;
    }
  }
  reset_counters(f);
  return 0;
}

void db_free_feature_array(DB_STREAM *stream, int32_t all)
{
  DB_FEATURE_FETCH *state = stream->feature_fetch;
  if (!state)
    return;
  DB_FEATURE_FETCH &f = *state;
  db_sda_free(&f.statement);
  db_sda_init(stream->instance, &f.statement);
  free_refetch(stream, f);
  f.query_text.clear();
  f.search_fid_count = f.fid_list_position = 0;
  reset_counters(f);
  if (!all)
    return;
  give_back_pooled_arrays(stream, f);
  db_oci_LOB_free_descriptors(f.locators, f.locator_count);
  VLS_comp_feature_free(&f.shape);
  delete state;
  stream->feature_fetch = nullptr;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_FEATURE_FETCH, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_free_feature_array(stream, 1);
                        }});

} // namespace

// The connection's pools of fetch buffer sets: a stream takes a free set
// that covers the sizes it needs (or a new one appended to the pool) and
// gives it back when it is done, so that later streams of the connection
// fetch into buffers already made. A set is lent to one stream at a time
// and freed with the cursor cache at the connection's close.
#pragma once

#include <stdint.h>

#include <vector>

#include "vlm_dbinstance.h"

// The arrays of the feature-table fetch of binary-kind layers: per row
// (rows of them) ids, counts, entity words, row ids, annotation text,
// indicators and lengths, and the points buffer of points_size bytes.
// Their use is the feature fetch's (query/fetch), which swaps them with
// its own while it holds the set.
struct FeatureBufferSet {
  int32_t rows = 0;        // rows the per-row arrays hold; 0 in an empty head
  int32_t points_size = 0; // bytes of the points buffer
  std::vector<int32_t> int32_arrays[4];
  std::vector<int16_t> int16_arrays[7];
  std::vector<uint16_t> uint16_arrays[3];
  std::vector<char> char_arrays[2];
  std::vector<uint8_t> points;
  const void *holder = nullptr; // the fetch state holding the set
  int32_t in_use = 0;
  FeatureBufferSet *next = nullptr;
};

// The row buffer of the grid index fetch: the stream's array size times
// DB_SPATIAL_INDEX_ROW_BYTES, rounded up to a multiple of 8.
struct SpatialIndexBufferSet {
  int32_t size = 0; // 0 in an empty head
  uint8_t *buffer = nullptr;
  int32_t in_use = 0;
  SpatialIndexBufferSet *next = nullptr;
};

constexpr int32_t DB_SPATIAL_INDEX_ROW_BYTES = 148;

// The bytes of a spatial-index set for `rows` rows.
int32_t db_spatial_index_set_size(int32_t rows);

// A free spatial-index set of at least the size `rows` need, marked in
// use: the first in the pool that is large enough, else a new one. 0 with
// its zeroed buffer; -12.
int32_t db_buffer_take_spatial_index_set(DB_INSTANCE *instance, int32_t rows, uint8_t **buffer);
// Gives the set whose buffer this is back to the pool; a buffer of no set
// (the pool already freed) is left alone.
void db_buffer_give_back_spatial_index_set(DB_INSTANCE *instance, const void *buffer);

// The set `holder` holds, or null.
FeatureBufferSet *db_buffer_feature_set_of(DB_INSTANCE *instance, const void *holder);
// The set `holder` holds, else the first free set whose rows and points
// cover the ones asked for, else a new one appended; marked in use by
// `holder`. Null without memory.
FeatureBufferSet *db_buffer_take_feature_set(DB_INSTANCE *instance, const void *holder,
                                             int32_t rows, int32_t points_size);
// Marks the set free again.
void db_buffer_give_back_feature_set(FeatureBufferSet *set);

// The points bytes the feature fetch of a stream lays out: its shape point
// bytes, or a slice of them per row for the array size and the one more
// row a fetch asks for.
int32_t db_feature_set_points(int32_t array_size, int32_t point_bytes);

// Fills the empty heads of the feature and spatial-index pools for a
// stream's array size and shape point bytes, as its fetch will ask for
// them, and clears their pending bit; filled heads are left alone. 0; -12.
int32_t db_buffer_fill_grid_heads(DB_INSTANCE *instance, int32_t array_size, int32_t point_bytes);

// Frees a pool (at the cursor cache's close): the sets that had buffers.
int32_t db_buffer_free_feature_pool(FeatureBufferSet *&head);
int32_t db_buffer_free_spatial_index_pool(SpatialIndexBufferSet *&head);
// The empty heads made with the cache. 0; -12.
int32_t db_buffer_make_grid_heads(DB_INSTANCE *instance);

// The per-connection cursor cache: the cursor budget derived from the
// database's open_cursors, the held cursors of statements that recur within
// a connection, the points-only cursors and the heads of the fetch buffer
// pools.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

constexpr int32_t DB_HELD_CURSOR_COUNT = 53;
constexpr int32_t DB_POINTS_ONLY_CAPACITY = 50;

// Bits of CursorCache::spatial_state and CursorCache::pool_pending.
constexpr int32_t DB_SPATIAL_SET_UP = 2;
constexpr int32_t DB_SPATIAL_NOT_SET_UP = 4;
constexpr int32_t DB_POOL_ATTRIBUTE_PENDING = 2;
constexpr int32_t DB_POOL_FEATURE_PENDING = 4;
constexpr int32_t DB_POOL_OBJECT_PENDING = 16;

struct HeldCursor {
  int32_t active;
  int32_t hits; // uses since the last prepare
  DB_SDA statement;
  void *buffer; // bind and define buffer of the using code, kept until close
};

// Slots of CursorCache::held, by the statement each keeps.
enum : int32_t {
  DB_HELD_LOG_DELETE_BY_NAME = 0,
  DB_HELD_LOG_INSERT_ROW = 2,
  DB_HELD_LOG_SELECT_BY_NAME = 3,
  DB_HELD_ALL_CATALOG_COUNT = 5,
  DB_HELD_LOG_SHARED_INSERT = 6,
  DB_HELD_LOG_SESSION_INSERT = 7,
  DB_HELD_LOG_SHARED_COUNT = 8,
  DB_HELD_LOG_SESSION_COUNT = 9,
  DB_HELD_LOG_RENAME_ROW = 13,
  DB_HELD_LOG_NEXT_ID = 14,
  DB_HELD_SEQUENCE_INCREMENT = 16,
  DB_HELD_ROW_STATE_BASE = 17,
  DB_HELD_REGISTRATION_SCAN = 18,
  DB_HELD_REGISTRY_BY_ID = 19,
  DB_HELD_REGISTRY_BY_NAME = 20,
  DB_HELD_VERSION_BY_NAME = 22,
  DB_HELD_VERSION_BY_ID = 23,
  DB_HELD_ADD_TABLE_LOCK = 26,
  DB_HELD_DELETE_TABLE_LOCK = 27,
  DB_HELD_NEW_EDIT_STATE = 28,
  DB_HELD_TRIM_STATE = 29,
  DB_HELD_CHANGE_VERSION_STATE = 30,
  DB_HELD_ADD_STATE_LOCK = 31,
  DB_HELD_DELETE_STATE_LOCK = 32,
  DB_HELD_ROWID_FROM_PIPE = 33,
  DB_HELD_ROWID_TO_PIPE = 34,
  DB_HELD_ADD_OBJECT_LOCK = 35,
  DB_HELD_DELETE_OBJECT_LOCK = 36,
  DB_HELD_LOG_DELETE_SHARED_IDS = 37,
  DB_HELD_OPEN_STATE = 38,
  DB_HELD_CLOSE_STATE = 39,
  DB_HELD_TOUCH_LINEAGE = 40,
  DB_HELD_STAMP_TIME_LAST_MODIFIED = 41,
  DB_HELD_DELETE_STATE_LIST = 42,
  DB_HELD_MAX_REGISTRATION_ID = 43,
  DB_HELD_MODIFIED_REGISTRATIONS = 44,
  DB_HELD_SERVER_STATUS = 46,
  DB_HELD_MAX_LAYER_ID = 47,
  DB_HELD_PINFO_BY_SERVER_ID = 48,
  DB_HELD_READ_SERVER_CONFIG = 49,
  DB_HELD_DELETE_ALL_LOCKS = 50,
  DB_HELD_DELETE_PINFO = 51,
  DB_HELD_TRIM_STATE_CHECK = 52,
};

// The buffer of the held cursors 30, 43 and 53 (indexes 29, 42 and 52): a
// record of four buffers of the using code, each freed at close with the
// record.
struct HeldSideBuffers {
  void *buffers[4];
};
constexpr int32_t DB_HELD_SIDE_BUFFER_SLOTS[] = {29, 42, 52};

// The kept row count of one table (its statement defines into count).
struct RowCountStatement {
  char *table_name;
  HeldCursor cursor; // no buffer
  uint32_t count;
  RowCountStatement *next;
};

struct PointsOnlyCursor {
  int32_t active;
  int32_t layer_id; // 0: free slot
  int32_t hits;
  DB_SDA statement;
};

// Buffer sets of the fetch buffer pools; the head of each pool is an empty
// set made with the cache.
struct AttributeBufferSet {
  int32_t size;
  void *buffer;
  int32_t in_use;
  AttributeBufferSet *next;
};

// The feature and spatial-index sets (buffer_pools.h).
struct FeatureBufferSet;
struct SpatialIndexBufferSet;

struct EditCacheEntry;    // core/edit_cache.h
struct SpatialIndexEntry; // an entry of the spatial query cursor cache

struct ObjectBufferSet; // object_buffer_sets.h

struct CursorCache {
  int32_t max_cursors; // 80 per cent of open_cursors
  int32_t cursors_used;
  int32_t spatial_index_count;
  int32_t spatial_state;
  int32_t pool_pending;
  AttributeBufferSet *attribute_pool;
  FeatureBufferSet *feature_pool;
  SpatialIndexBufferSet *spatial_index_pool;
  ObjectBufferSet *object_pool;
  int32_t spatial_hits;
  int32_t spatial_misses;
  int32_t spatial_cursors_made;
  int32_t spatial_entries_in_use;
  SpatialIndexEntry *spatial_index; // spatial_index_count entries once set up
  HeldCursor held[DB_HELD_CURSOR_COUNT];
  RowCountStatement *row_counts;
  EditCacheEntry *edit_cache; // in creation order
  int32_t points_only_hits;
  int32_t points_only_misses;
  int32_t points_only_used;
  int32_t points_only_capacity;
  int32_t points_only_taken;
  PointsOnlyCursor *points_only;
};

// Creates the cache of an open connection: 0, the status of reading
// open_cursors, or -12.
int32_t db_cache_init(DB_INSTANCE **instance);
// An integer database parameter: 0, -51 (recorded) or a failed prepare's status.
int32_t db_get_sga_parameter(DB_INSTANCE *instance, const char *name, int32_t *value);
// The budget of a value of open_cursors.
int32_t db_cache_max_cursors(int32_t open_cursors);
// Closes every statement the cache keeps and frees the cache.
void db_cache_free(DB_INSTANCE *instance);

struct DB_STREAM;
// The points-only slot of a layer: 0 with the index of a prepared slot
// (a hit), or -1. Taken slots are scanned from the highest down, so the
// lowest slot of the layer decides.
int32_t db_cache_ptsonly_scan_by_id(DB_STREAM *stream, int32_t layer_id, int32_t *index);
// Takes the first free slot for a layer: 0 with its index, or -1 (index -1)
// when all are taken. The caller prepares the slot's statement, sets it
// active and after the fetch runs the budget check on it.
int32_t db_cache_ptsonly_add_by_id(DB_STREAM *stream, int32_t layer_id, int32_t *index);

// The edit cache: per registered table, the held cursors of the statements
// that edits repeat (inserts into the adds and deletes tables and, for a
// layer of binary storage, the writes of its feature and grid index tables).
#pragma once

#include <stdint.h>

#include "core/cache/cursor_cache.h"

// The held cursors of a layer's feature and grid index tables. The buffers
// of the two deletes by log file belong to the cache; the others to the code
// that sets them.
struct EditBinaryCursors {
  HeldCursor feature_insert;
  HeldCursor spatial_index_insert;
  HeldCursor feature_delete_by_logfile;
  HeldCursor spatial_index_delete_by_logfile;
};

// One registered table, found by its registration id. The buffers of the
// adds and deletes inserts belong to the code that sets them.
struct EditCacheEntry {
  int32_t registration_id;
  HeldCursor adds_insert;
  HeldCursor deletes_insert;
  // The columns the adds insert was prepared for, which a later stream's
  // insert must name alike to reuse it.
  int16_t adds_column_count;
  char **adds_column_names;  // owned
  EditBinaryCursors *binary; // null until asked for
  EditCacheEntry *next;
};

// The entry of a registration, made (and appended) when missing: 0 or -12.
int32_t db_cache_edit_get_by_id(DB_INSTANCE *instance, int32_t registration_id,
                                EditCacheEntry **entry);
// Gives the entry its binary cursors, zeroed: 0 or -12.
int32_t db_cache_edit_alloc_binary(EditCacheEntry **entry);
// Keeps a copy of the column names of the adds insert: 0 or -12 (none kept).
int32_t db_cache_edit_set_adds_columns(EditCacheEntry *entry, int16_t count,
                                       const char *const *names);
// Closes every statement, writes the statistics and frees the cache.
void db_cache_edit_free(DB_INSTANCE *instance);

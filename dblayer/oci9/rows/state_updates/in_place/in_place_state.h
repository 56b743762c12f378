// What the in-place updates of one operation keep from row to row: the
// adds-update stream with the row it writes, and the feature streams and
// statements, each made for the first row that needs it.
#pragma once

#include <stdint.h>

#include <array>
#include <vector>

#include "core/db_sda.h"
#include "rows/state_updates/in_place/in_place_update.h"
#include "vlm_dbnames.h"
#include "vlm_table_records.h"

struct StateUpdateInPlace {
  // The one-row UPDATE of the adds table: its stream, column definitions
  // and names (kept by pointer by the stream), and the row handed to it:
  // the caller's pointers with the spatial, raster and row-id columns
  // pointing at the words below.
  DB_STREAM *adds_update = nullptr;
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<std::array<char, DB_COLUMN_NAME_SIZE>> names;
  std::vector<void *> values;
  std::vector<int16_t> indicators;
  int32_t row_id = 0;     // the row the UPDATE names
  int32_t state_id = 0;   // and its state, bound by address
  int32_t raster_id = 0;  // the raster column's value
  int32_t feature_id = 0; // the spatial column's value (feature tables)

  // Features: the insert and the in-place update of one feature, prepared
  // on their own streams; the shared-feature count and the feature delete.
  DB_STREAM *feature_insert = nullptr;
  DB_STREAM *feature_update = nullptr;
  const void *updated_shape = nullptr; // the shape the update is bound to
  int32_t old_feature_id = 0;          // the feature the update writes
  DB_SDA count_statement{};
  int32_t count_prepared = 0;
  DB_SDA feature_delete{};
  DB_SDA spatial_index_delete{};
  int32_t delete_prepared = 0;
  int32_t flush_due = 0; // a feature was updated in place
};

// Prepares the adds-update stream for the row's update columns on the
// first row: 0, or the failure (the stream's error copied to the caller's;
// nothing kept).
int32_t db_in_place_prepare_adds_update(DB_STREAM *stream, StateUpdateInPlace &kept,
                                        const StateUpdateInPlaceRow &row);

// The row's feature when its shape is updated: kept by a shared feature,
// inserted, updated in place or deleted (shape_action.h), the spatial
// column's value (kept.values) pointed at the new feature id, or at the
// new shape of an SDO_GEOMETRY column; the caller's extent, the logged
// feature id and the flush of grid index rows reported. 0, or the failure
// (the failing stream's error copied to the caller's).
int32_t db_in_place_shape_step(DB_STREAM *stream, StateUpdateInPlace &kept,
                               const StateUpdateInPlaceRow &row, StateUpdateInPlaceResult &result);

// Updates the adds row named by the last value and *state_id in place
// through the stream's one-row UPDATE, prepared on its first call: 0; -1005
// when no such row exists; -37 when the adds table does not; -51 (recorded
// on the stream); the failures of the value copy, binds and LOB writes.
int32_t S_execute_update_state_row(DB_STREAM *stream, const int16_t *indicators,
                                   void *const *values, int32_t *state_id,
                                   const char *row_id_column);

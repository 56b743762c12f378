// The in-place update of an adds row: a row that a versioned update fetched
// whose visible version already lives in the current state is changed in
// the adds table by its row id and state id, with its feature, raster
// value, XML documents and LOB columns kept right. A feature that other
// versions still reference is never changed or deleted; a new one is
// written instead.
#pragma once

#include <stdint.h>

#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// The statements and streams of the in-place updates of one operation,
// made for the first row that needs each and kept until the operation ends.
struct StateUpdateInPlace;

// One fetched row to update in place, with what the versioned update set up.
struct StateUpdateInPlaceRow {
  // The operation: the same on every row.
  const VL_REGINFO *registration;
  const char *table_name;      // "owner.table"
  const char *adds_table_name; // "owner.A<registration id>"
  // The caller's update columns; in row mode the last is the row-id column.
  const VL_COLUMN_DEF *update_columns;
  int16_t update_column_count;
  int32_t row_mode;
  int32_t expected_row_id;  // row mode: the row the caller's values name
  int16_t spatial_index;    // of the shape among the update columns; -1 none
  int32_t shape_updated;    // the layer's spatial column is an update column
  int32_t raster_updated;   // the raster column is an update column
  VL_LAYERINFO *layer;      // layers only, else null

  // The caller's values of the update columns (indicators 1 NULL, 2 set).
  int16_t *indicators;
  void **values;

  // The fetched row: the select list's values and indicators, the
  // positions of the row-id and spatial columns in it (-1 none), and the
  // row's id and state id.
  int16_t *fetched_indicators;
  void **fetched_values;
  int32_t row_id_position;
  int32_t spatial_position;
  int32_t row_id;
  int32_t state_id;
};

// What the in-place update of one row reports back.
struct StateUpdateInPlaceResult {
  int32_t logged_feature_id; // the feature id given to a layer log; 0 none
  int32_t feature_updated;   // a feature was updated in place: its grid
                             // index rows are flushed at the end
};

// Updates one row in place; *kept is made on the first call (null before)
// and reused on later rows and calls. 0, or the failure of a step (-1005
// when the adds row no longer exists, -37 when the adds table does not,
// -22 for a missing feature, -12, -51), with the failing stream's error
// copied into the caller's stream.
int32_t db_state_update_in_place(DB_STREAM *stream, StateUpdateInPlace **kept,
                                 const StateUpdateInPlaceRow *row,
                                 StateUpdateInPlaceResult *result);

// Writes the grid index rows of the features updated in place (nothing
// when none was): 0 or the failure.
int32_t db_state_update_in_place_flush_spatial_index(StateUpdateInPlace *kept);

// Releases everything the in-place updates of an operation kept (null: nothing).
void db_state_update_in_place_free(StateUpdateInPlace *kept);

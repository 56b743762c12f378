// The update-state context of a stream that updates a versioned table under
// a state: made by each preparation, filled by the execution on its first
// call and kept for every later call, released when the stream's operation
// ends.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "vlm_dbnames.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"
#include "vlm_row.h"
#include "vlm_table_records.h"

struct DB_STREAM;
struct StateUpdateInPlace;

struct DB_STATE_UPDATE {
  // What the preparation decided.
  int32_t ids_in_temporary_logfile = 0; // the ordered ids went into a temporary log file
  int32_t ordered = 0;                  // one row per execution, in ascending row id
  int32_t select_executed = 0;          // the select ran at least once
  int32_t row_mode = 0;                 // the last update column is the row-id column
  int32_t expected_row_id = 0;          // the row the caller's values name (row mode)
  int16_t spatial_index = -1;           // the first shape among the update columns

  // The names of the operation: "owner.table", its adds and deletes tables.
  int32_t names_made = 0;
  char table[DB_QUALIFIED_NAME_SIZE] = {};
  char adds_table[DB_QUALIFIED_NAME_SIZE] = {};
  char deletes_table[DB_QUALIFIED_NAME_SIZE] = {};

  // Set up by the first execution.
  int32_t set_up = 0;
  int32_t executed_once = 0; // a where-clause update completed an execution
  std::vector<VL_COLUMN_DEF> table_columns;
  const VL_COLUMN_DEF *update_columns = nullptr; // the caller's, taken from the stream
  int16_t update_column_count = 0;
  int16_t compared_count = 0;    // update columns matched by name (row mode: not the row id)
  VL_LAYERINFO *layer = nullptr; // of the connection's layers cache; null for a table
  int32_t shape_updated = 0;
  int32_t raster_updated = 0;

  // The select: list A (what it fetches), list B (what the state's view
  // carries), the positions in list A, the integer binds made of an IN list
  // on the row-id column, the stream it runs on and the row it fetches.
  std::vector<std::string> select_list;
  std::vector<std::string> inner_list;
  int32_t row_id_position = -1;
  int32_t spatial_position = -1;
  int32_t id_bind_count = 0;
  int32_t *id_bind_values = nullptr;
  char **id_bind_names = nullptr;
  int32_t lineage_name = 0; // bound to ":lineage_name"
  int32_t state_id = 0;     // bound to ":state_id1"
  int32_t lf_data_id = 0;   // bound to ":lf_data_id"
  DB_STREAM *select = nullptr;
  Row_Pointers fetch_row{};

  // The copy of rows seen through the lineage: the value and indicator of
  // every table column, where each comes from (an update column, else
  // -1 - its place in list A), the deletes stream and its row.
  int32_t copy_prepared = 0;
  std::vector<void *> copy_values;
  std::vector<int16_t> copy_indicators;
  std::vector<int32_t> copy_sources;
  std::vector<VL_BLOB_INFO> lob_values;              // fetched large values read whole,
  std::vector<std::vector<unsigned char>> lob_bytes; // per table column
  DB_STREAM *deletes = nullptr;
  VL_COLUMN_DEF deletes_columns[3] = {}; // kept by the deletes stream
  int32_t deleted_row_id = 0;
  int32_t deleted_state_id = 0;
  int32_t deleted_at = 0;

  // The in-place updates of rows of the current state.
  StateUpdateInPlace *in_place = nullptr;
  int32_t feature_updated = 0; // a feature was updated in place
};

// Ends the stream's versioned update: frees the context with every stream
// and statement it holds, the where text, and the temporary log file of the
// ordered ids with its record.
void db_stream_state_update_free(DB_STREAM *stream);

// The update-state context of a stream that updates a versioned table under
// a state: made zero-filled by each preparation, filled by the execution on
// its first call, released when the stream's operation ends.
#pragma once

#include <stdint.h>

struct DB_STREAM;

struct DB_STATE_UPDATE {
  int32_t ids_in_temporary_logfile; // the ordered ids went into a temporary log file
  int32_t ordered;                  // one row per execution, in ascending row id
  int32_t select_executed;          // the select ran at least once
  int32_t row_mode;                 // the last update column is the row-id column
  int32_t expected_row_id;          // the row the caller's values name (row mode)
  int16_t spatial_index;            // the first shape among the update columns
};

// Ends the stream's versioned update: frees the context and the where text,
// and deletes the temporary log file of the ordered ids with its record.
void db_stream_state_update_free(DB_STREAM *stream);

// The UPDATE of a stream prepared, bound and executed, and the LOB values
// written into the rows it updated.
#pragma once

#include <stdint.h>

#include "core/oci_lobs.h"

struct DB_STREAM;

// The working buffer of a LOB transfer record that holds the ROWIDs of the
// update's rows, DB_UPDATE_ROW_ID_SLOT bytes apart (18 characters and the
// terminator).
constexpr int32_t DB_UPDATE_ROW_ID_BUFFER = 1;
constexpr int32_t DB_UPDATE_ROW_ID_SLOT = 20;
// Rows of a where-clause update's batches of LOB writes.
constexpr int32_t DB_UPDATE_BATCH = 100;

char *db_update_row_id_slots(DB_LOB_TRANSFER *lob);
// The column whose record carries the row-id pre-selection: the last LOB
// column of the description; -1 without one.
int32_t db_update_preselection_column(const DB_STREAM *stream);

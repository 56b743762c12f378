// The row-id column a log file of the stream's table needs, added to a
// layer query's select list at its first execution when the list lacks it.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Takes the select list's column that is the auto-log's row-id column as
// the stream's row-id position; without one, prepares the layer query
// again with that column behind the user's columns (before the
// feature-join plan's feature columns), hidden from the caller and fetched
// as a 32-bit integer. 0; -1 for a stream without a layer query's texts;
// -12; the prepare's failure.
int32_t db_maybe_add_rowid_column(DB_STREAM *stream);

// Blob cursors: each LONG RAW column of a query's select list is read by a
// statement of its own that selects the column of one row, found by the
// row's identity that the query carries as hidden columns (its rowid, or
// for a versioned table its row id and state through the base table and
// the adds table).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/blob_cursor_records.h"
#include "vlm_query_records.h"
#include "vlm_table_records.h"

struct DB_STREAM;
struct StateFilter;

// The cursor's statement: "SELECT col  FROM [owner.]table WHERE
// [owner.]table.rowid = :rowid0", or for a versioned cursor the base row
// by its row id UNION ALL the adds row by row id and ":state_id0".
std::string db_blob_cursor_statement(const BlobCursor &cursor);

// The column names "t.*" or "*" stand for: " t.column" for each column of
// t (as written, with its owner when it has one), or the bare columns of
// every table of the construct. 0; -12; the describe's failure.
int32_t db_expand_star_column(DB_INSTANCE *instance, const char *column,
                              const VL_SQL_CONSTRUCT *construct, std::vector<std::string> &names);

// Makes a cursor for each LONG RAW column among the described ones (Oracle
// types; positions follow columns, whose "*" items are expanded first) and
// appends each cursor's hidden identity columns to columns, every cursor at
// positions of its own. Unless deferred, prepares the statements. 0 with
// nothing changed when there is no LONG RAW column; -12; -51 for a cursor
// that does not prepare (recorded on the stream); the look-ups' failures.
int32_t db_prepare_blob_cursors(DB_STREAM *stream, DB_BLOB_CURSORS &blobs,
                                std::vector<std::string> &columns, const int32_t *oracle_types,
                                const VL_COLUMN_DEF *described, int32_t described_count,
                                const VL_SQL_CONSTRUCT *construct, const StateFilter *filter);
// The cursor of the select-list column; null when none reads it.
BlobCursor *db_blob_cursor_of_column(DB_BLOB_CURSORS &blobs, int32_t column);
// Reads the whole value of the cursor's column for the query's current row
// into cursor.value, the statement prepared first when it is not: bound to
// the row's identity values (`identity`, `row_id`, `state` point at the
// current row's elements of those hidden columns, of the given OCI types
// and sizes), executed and fetched piece by piece. 0; -4 when the row is
// gone; -12; -51 (logged, recorded on the stream, the statement freed).
struct DB_BLOB_IDENTITY {
  const void *value;
  int32_t size;
  uint16_t type;
};
int32_t db_blob_cursor_read(DB_STREAM *stream, BlobCursor &cursor, const DB_BLOB_IDENTITY &identity,
                            const DB_BLOB_IDENTITY &state);
// Frees the statements of the prepared cursors.
void db_free_blob_cursors(DB_BLOB_CURSORS &blobs);

// Buffered array inserts: a stream's rows gathered in column-wise arrays
// inside one buffer of its attribute size and written with one array
// execution of the INSERT when the buffer is full, when the autocommit rule
// asks for it, or when the caller flushes. Shapes of such rows are buffered
// by the layer's feature storage and written before the rows.
//
// The ids of buffered rows wait with their rows and reach the automatic log
// and the row locks once their batch has executed; the row id is read from
// the column at row_values.row_id_column (none while it is -1), so the
// caller finds that column before it buffers a row.
#pragma once

#include <stdint.h>

#include "core/stream/parts/insert_array.h"
#include "vlm_dbstream.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// Makes the arrays of the stream's write statement for its columns and
// binds them. The capacity is q - 1 for q = attribute_bytes / (row_bytes +
// 4) below max_array_size, else max_array_size; a buffer too small for two
// rows holds one row, executed as soon as it is buffered. 0; -114 for a
// column that cannot be array-bound (logged); -12; -51 (recorded, the
// statement released).
int32_t S_allocate_insert_array(DB_STREAM *stream, const int32_t *slot_sizes,
                                const VL_COLUMN_DEF *columns, int32_t row_bytes);
// Buffers one row (its shape first buffered by the layer's storage, which
// gives *feature_id) and executes the arrays when they are full or the
// autocommit rule asks. 0; -196 for a layer of no storage kind; the
// failures of the executions and commits.
int32_t db_buffer_insert_row(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                             int32_t *feature_id);
int32_t db_buffer_attributes(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                             int32_t feature_id);
// The row id of a caller's row, read from its column at
// row_values.row_id_column: int16 and int32 as they are, floats cut toward
// zero (0 beyond the 32-bit range); 0 for NULL, another type or no column.
int32_t db_row_id_of_row(const DB_STREAM *stream, const int16_t *indicators, void *const *values);
int32_t db_buffer_row_values(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                             int32_t feature_id);
// One array execution of the buffered rows; their ids then reach the
// automatic log and the row locks. A failure rolls the transaction back and
// drops the buffered rows: -51 (recorded).
int32_t db_execute_attributes(DB_STREAM *stream);
// Buffered features, then buffered rows, then pending row locks; the first
// failure.
int32_t db_execute_all_buffers(DB_STREAM *stream);
// Commits; the counts since the last commit restart. 0 or -51.
int32_t db_commit_insert_array(DB_STREAM *stream);
// Frees the arrays.
void db_insert_array_free(DB_STREAM *stream);

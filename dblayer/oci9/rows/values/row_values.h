// The values of a stream's row writes: one slot per column in one block
// the stream owns, the indicator and length of each column, and, in array
// mode, the element of the next buffered row. Every insert, update and
// versioned edit copies the caller's row into the slots and binds them.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "core/stream/parts/row_values.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// Slot sizes are multiples of this many bytes.
constexpr int32_t DB_SLOT_ALIGNMENT = 8;
// The "VL_ANNO_TEXT" companion's slot: 255 characters and the terminator.
constexpr int32_t DB_ANNO_TEXT_SLOT_SIZE = 256;
// The word that follows the first varLONG of a CAD block.
constexpr uint32_t DB_CAD_MARK = 0x3A91DBAC;

// Bytes of the slot of a column, a multiple of 8; a shape slot of the
// one-row layout has room for its annotation after it. 0 for a type
// outside 1 to 15.
int32_t db_value_slot_size(const VL_COLUMN_DEF *column, int32_t one_row);
// Makes the stream's slots for the columns (kept by pointer) in one zeroed
// block, each column's slot after the previous one, the "VL_ANNO_TEXT"
// companion's last when the stream has companions; a one-row shape slot's
// annotation pointer points at the room after it when the layer carries
// annotation. 0; -114 for a type outside 1 to 15; -12.
int32_t db_row_values_allocate(DB_STREAM *stream, const VL_COLUMN_DEF *columns, int16_t count,
                               int32_t one_row);
void db_row_values_free(DB_STREAM *stream);

// Copies a caller row (indicator 1 NULL) into the slots (array_mode 0) or
// into the buffered row of the insert arrays (1). A string is cut to its
// column, a national string to its column's size in characters (a
// surrogate pair never split). 0; -114
// for a type outside 1 to 15 (logged; the row is left half copied); the
// failures of the companion look-ups; -12.
int32_t S_copy_row_data(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                        int32_t array_mode);
// Binds one column by name from its slot (value), with its indicator and
// length (null: none): by type, a LOB as an empty locator of the table
// column's Oracle type (a LONG RAW BLOB as its bytes), a national string or
// NCLOB with the national character set. 0; -114 (logged); -51 (the
// statement released, the error recorded on the stream).
int32_t S_bind_column(DB_STREAM *stream, DB_SDA *statement, const char *name,
                      const VL_COLUMN_DEF *column, void *value, int16_t *indicator,
                      uint16_t *length, int32_t oracle_type, OCILobLocator **locator);
// Binds ":row_id" of a statement that ends in " RETURNING ROWID INTO
// :row_id"; the statement's returned-values record receives one ROWID per
// iteration (its rows_expected set by the caller before each execution),
// and every LOB column gets one-row locator arrays. 0; -12; -51.
int32_t db_bind_returned_rowid(DB_STREAM *stream, DB_SDA *statement);

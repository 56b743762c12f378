// The UPDATE of a stream prepared, bound and executed, and the LOB values
// written into the rows it updated.
#pragma once

#include <stdint.h>

#include "core/oci_lobs.h"
#include "vlm_row.h"

struct DB_STREAM;

// The working buffer of a LOB transfer record that holds the ROWIDs of the
// update's rows, DB_UPDATE_ROW_ID_SLOT bytes apart (18 characters and the
// terminator).
constexpr int32_t DB_UPDATE_ROW_ID_BUFFER = 1;
constexpr int32_t DB_UPDATE_ROW_ID_SLOT = 20;
// Rows of a where-clause update's batches of LOB writes.
constexpr int32_t DB_UPDATE_BATCH = 100;

// A LOB column by its column type, and by its database type (CLOB or BLOB,
// written through locators).
inline bool db_update_is_lob_type(int32_t type)
{
  return type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE;
}
inline bool db_update_is_lob_oracle_type(int32_t type)
{
  return type == DB_ORACLE_CLOB || type == DB_ORACLE_BLOB;
}

char *db_update_row_id_slots(DB_LOB_TRANSFER *lob);
// The column whose record carries the row-id pre-selection: the last LOB
// column of the description; -1 without one.
int32_t db_update_preselection_column(const DB_STREAM *stream);
// Prepares the where-clause UPDATE (join 0) or the UPDATE joined with the
// feature table (join 1) and binds its values. A join without a layer or
// without a where clause prepares nothing (0: the first statement stays).
int32_t S_init_update_table(DB_STREAM *stream, int32_t join);
// Prepares and binds the one-row UPDATE; with `state` the row is also
// chosen by VLM_STATE_ID (":a<n + 1>", bound by the caller, as is the
// pre-selection's ":s1"). -37 for a missing table.
int32_t S_init_update_row(DB_STREAM *stream, const char *row_id_column, int32_t include_shape,
                          const int32_t *xml_flags, int32_t state = 0);
// Prepares the UPDATE of count ROWIDs, taken 18 bytes apart from rowids,
// and binds its values and ROWIDs. first_time 0 releases the statement
// first. -37 for a missing table.
int32_t S_init_update_table_by_rowid(DB_STREAM *stream, int32_t count, const char *rowids,
                                     int32_t include_shape, const int32_t *xml_flags,
                                     int32_t first_time);
// Binds the column values as ":a1", ":a2"... (LOB columns are bound at
// execution), the shape (as its feature id) with include_shape on a layer
// not kept as SDO geometries, an XML column when xml_flags choose it.
int32_t S_bind_update_values(DB_STREAM *stream, int32_t include_shape, const int32_t *xml_flags);
// The same for the where-clause forms, which write every column.
int32_t db_bind_update_values_all(DB_STREAM *stream);
// Whether the one-row and ROWID-list forms write update column k, an XML
// column: the stream has XML columns, flags are given, and k's flag is set
// or k is none of the stream's XML columns.
bool db_update_writes_xml(const DB_STREAM *stream, const int32_t *xml_flags, int32_t k);
// Binds the LOB columns, runs the row-id pre-selection when a LOB value is
// to be written, executes the UPDATE and writes the LOB values. 0; -1005
// when no row was updated; -38 (not logged, the statement kept) for a
// column the table lacks; -51 (logged, recorded, the statement released).
int32_t S_execute_update_table(DB_STREAM *stream);
// Writes the LOB values into the rows the UPDATE wrote, in batches. 0;
// -22 when the rows' locators are not found; -12; -51.
int32_t S_update_attr_LOBS(DB_STREAM *stream, void *const *values);

// The attribute fetch arrays of a stream's query (query/query_fetch.h):
// laid out and defined once per query, fetched array by array, with the
// sort list that pairs each fetched row with its shape's feature id, the
// raster sort list and the band records of every fetched raster row, and
// the array row of the stream's next row.
//
// Statuses: 0; 1403 no more rows; -4 "Stream finished"; -12; -42 (ORA-920
// at a fetch); -51 (logged, recorded on the stream, the statement freed).
#pragma once

#include <stdint.h>

struct DB_STREAM;
struct DB_SDA;

// Settles the define type and size of every attribute column as the fetch
// delivers it (floats as 8-byte doubles, 64-bit integers as VARNUM, national
// strings as UTF-16); the same on every call.
void db_settle_attr_fetch_types(DB_STREAM *stream);
// Lays out, allocates and defines the arrays of every column of the
// stream's described query; the counters restart.
int32_t db_init_attr_array(DB_STREAM *stream);
// Releases the arrays and the sort lists (the select list stays); always 0.
int32_t db_free_attribute_buffers(DB_STREAM *stream);
// Executes the query when an execution is pending, else fetches the next
// array; builds the sort list and, with a raster column, the band lists.
// 0 with rows; 1403; -42; -51; -12.
int32_t db_array_fetch_attrs(DB_STREAM *stream);
// Executes `statement` and fetches its first `rows` rows; the statement's
// status (0, 1403 or an Oracle error).
int32_t db_execute_and_fetch_data(DB_STREAM *stream, DB_SDA *statement, int32_t rows);
// Fetches the next `rows` rows of `statement`; its status.
int32_t db_fetch_data(DB_STREAM *stream, DB_SDA *statement, int32_t rows);
// Reads the pieces a one-row fetch that answered `status` 99 asks for into
// the LONG RAW columns' buffers (grown as needed), fetching again after
// each: the last fetch's status (0 or 1403); -12; -51.
int32_t db_fetch_long_pieces(DB_STREAM *stream, int32_t status);
// The sort list of the batch: {fid, row}, fid 0 for rows without shape,
// ascending by fid. 0.
int32_t db_buildSortSpColList(DB_STREAM *stream);
// The raster sort list of the batch: {raster id, row}, 0 for a NULL or
// negative id, ascending by id. 0.
int32_t db_build_raster_sortlist(DB_STREAM *stream);
// Executes or continues the band query of the batch's raster ids: 0;
// 1403; -42; -51.
int32_t db_array_fetch_bands(DB_STREAM *stream);
// Fills the band list of every fetched raster row (cleared first): 0; -12;
// a fetch status.
int32_t db_get_bands(DB_STREAM *stream);
// The array row of the stream's next row, counted as used; -4 when none is
// left.
int32_t db_GetAttrRowPosition(DB_STREAM *stream);

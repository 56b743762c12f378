// The pieces of a spatial search statement over a layer whose shapes live
// in an Oracle Spatial column: that column's own index answers the window
// test, so the statement reads the layer's table through sdo_filter (or
// SDO_ANYINTERACT for topology columns) with the window bound as a
// geometry.
#pragma once

#include <stdint.h>

#include <string>

#include "core/sql_string.h"

struct DB_STREAM;

// The bound window of filter 1 or 2; a geodetic window is transformed to
// the layer's srid (":srid3", ":srid4").
std::string db_sdo_window_text(int32_t filter_number, bool geodetic);

// The bound window of filter 1 or 2 for the stream's layer: transformed
// when the layer is geodetic and the server's release (read on first use)
// is 10 or later. 0; -12; the release read's status.
int32_t db_sdo_search_window(DB_STREAM *stream, int32_t filter_number, std::string &window);

// The table list of the search: the layer's table (" tg" behind it for a
// topology column), then the query's other tables with their versioned
// aliases. A query table is left out only when it is the layer's table.
int32_t db_make_sdo_search_table_list(DB_STREAM *stream, std::string &list);

// Appends the table list and the window condition of filter 1 or 2. The
// first use reads the server's release code (a geodetic window needs 10 or
// later). 0; -12; -250; the release read's status.
int32_t db_add_spatialtype_spatial_query(DB_STREAM *stream, SQLstring *sql,
                                         int32_t filter_number);

// Appends the spatial column and the registered row-id column of the
// layer's table, qualified "owner.table.", a comma first when asked, and
// sets the stream's row-id position behind the select list's count
// columns. 0; -196 for a layer without an Oracle Spatial column; -186 for
// a table without a row-id column; the registration read's status.
int32_t db_add_spatialtype_search_columns(DB_STREAM *stream, SQLstring *sql, int32_t comma,
                                          int32_t count);

// The by-clause with ".fid" behind each whole-word occurrence of the
// spatial column that is not already followed by a "."; the case of the
// text is kept, literals and quoted names stay as they are.
std::string db_qualify_spatial_column_fids(const std::string &by, const std::string &column);
